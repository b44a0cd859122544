#include "platform/Environment.h"

#include <cstdlib>

namespace kov {

// An unset variable and an empty one both come back empty.
std::string EnvironmentVariable(const std::string& name) {
    const char* value = std::getenv(name.c_str());
    return value ? value : "";
}

}  // namespace kov
