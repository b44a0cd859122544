#pragma once

#include <string>

#include "platform/Platform.h"

namespace kov {

// The activity log every entry goes to.
inline constexpr const char* kActivityLog = "c:\\pos\\KOV_PCI.LOG";

// The append-only activity log: each entry is the local time stamp followed
// by the caller's text, which carries its own line end. Names from the drive
// go into a text through EscapedName.
class ActivityLog {
public:
    explicit ActivityLog(Platform& platform, std::string path = kActivityLog);

    const std::string& Path() const { return path_; }
    // A person who starts a run at a terminal sees each entry as it is
    // written, on standard error; a scheduled run, with no terminal, does not.
    void EchoToTerminal(bool echo) { echo_ = echo; }

    // The file is held without sharing only for this one write. A log that
    // cannot be opened loses the entry; the first loss is told on standard
    // error, once. False when it was not written.
    bool Append(const std::string& text);
    // How many entries were lost so far.
    int LostEntries() const { return lostEntries_; }

private:
    Platform& platform_;
    std::string path_;
    bool echo_ = false;
    int lostEntries_ = 0;
};

}  // namespace kov
