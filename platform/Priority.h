#pragma once

namespace kov {

// How urgent a message is, in syslog's numbers, which the journal and the
// event log's types follow.
enum class Priority { Error = 3, Warning = 4, Info = 6 };

}  // namespace kov
