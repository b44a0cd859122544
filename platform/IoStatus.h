#pragma once

#include <memory>
#include <string>

#include "platform/File.h"

namespace kov {

// Why the platform could not open, delete or replace a file, as LevelDB's
// Status says it: a kind the program can act on and report, and for a
// failure of no known kind the system's own words.
class IoStatus {
public:
    enum class Code {
        Ok,
        Missing,
        Held,            // another program holds the file
        Link,            // a link where a file is expected, never followed
        NotAFile,        // a folder, a device or a pipe
        NoPermission,
        ReadOnly,
        OpenForWriting,  // another program has it open for writing
        Changed,         // another program changed it meanwhile
        NoSpace,
        Exists,          // another entry has the name a file was to take
        // The replace took place, but another program wrote to the file
        // between the last check and the rename: what it added went onto the
        // new file as written.
        WrittenWhileReplaced,
        // The replace took place, but another program opened the file for
        // writing between the last check and the rename: it still has the
        // old file open, or changed it without adding to it, and what it
        // writes there is not seen again.
        OpenedWhileReplaced,
        Other,
    };

    IoStatus() = default;
    IoStatus(Code code, std::string message = {}) : code_(code), message_(std::move(message)) {}

    bool ok() const { return code_ == Code::Ok; }
    // Whether a replace took place all the same (WrittenWhileReplaced,
    // OpenedWhileReplaced).
    bool Replaced() const { return ok() || code_ == Code::WrittenWhileReplaced || code_ == Code::OpenedWhileReplaced; }
    Code code() const { return code_; }
    // In words a POS administrator knows ("held by another program"); for
    // Other the system's message, for NoSpace what was needed when told.
    std::string Text() const;

private:
    Code code_ = Code::Ok;
    std::string message_;
};

// What an open gives: the file, or why there is none.
struct Opened {
    std::unique_ptr<File> file;
    IoStatus status;
};

}  // namespace kov
