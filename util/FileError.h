#pragma once

#include <stdexcept>
#include <string>

namespace kov {

// A failure of the file layer while reading, writing, closing or renaming a
// file. It carries the kind of failure and the file's name, and its message is
// the text the standard error box shows to the operator.
class FileError : public std::runtime_error {
public:
    enum class Cause {
        Generic,
        NotFound,
        AccessDenied,
        SharingViolation,
        DiskFull,
        HardIO,
        EndOfFile,
    };

    FileError(Cause cause, std::string path, std::string detail = {});

    Cause cause() const { return cause_; }
    const std::string& path() const { return path_; }

private:
    Cause cause_;
    std::string path_;
};

}  // namespace kov
