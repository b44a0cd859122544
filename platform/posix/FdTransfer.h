#pragma once

#include <string>

namespace kov {

// Writes all of text to fd, going on after an interrupted call. False, with
// errno set, when a write fails.
bool WriteAllTo(int fd, const std::string& text);
// Appends what fd holds, to its end, to content. False, with errno set,
// when a read fails.
bool ReadAllFrom(int fd, std::string& content);

}  // namespace kov
