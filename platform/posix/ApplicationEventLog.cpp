#include "platform/ApplicationEventLog.h"

namespace kov {

// The journal keeps what the program writes on standard error, with its
// priority: it needs no second copy.
bool WriteApplicationEvent(const std::string&, Priority, int) { return false; }

}  // namespace kov
