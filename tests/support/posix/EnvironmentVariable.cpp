/*
 * Sets a variable of this process, replacing an old value; an empty value removes it.
 */
#include "tests/support/EnvironmentVariable.h"

#include <cstdlib>

namespace kovtest {

void PutEnvironmentVariable(const std::string& name, const std::string& value) {
    if (value.empty())
        ::unsetenv(name.c_str());
    else
        ::setenv(name.c_str(), value.c_str(), 1);
}

}  // namespace kovtest
