/*
 * Builds a file failure's message from its cause, path and optional detail, and hands it to the
 * runtime_error base as the what() text.
 */
#include "util/FileError.h"

namespace kov {
namespace {

std::string Describe(FileError::Cause cause, const std::string& path, const std::string& detail) {
    std::string text;
    // There is no default case: a cause added to the enum needs its own sentence here, or its
    // message starts out empty.
    switch (cause) {
    case FileError::Cause::NotFound: text = path + " was not found."; break;
    case FileError::Cause::AccessDenied: text = "Access to " + path + " was denied."; break;
    case FileError::Cause::SharingViolation:
        text = "A sharing violation occurred while accessing " + path + ".";
        break;
    case FileError::Cause::DiskFull: text = "Disk full while accessing " + path + "."; break;
    case FileError::Cause::HardIO:
        text = "A hardware I/O error was reported while accessing " + path + ".";
        break;
    case FileError::Cause::EndOfFile:
        text = "An attempt was made to access " + path + " past its end.";
        break;
    case FileError::Cause::Generic:
        text = "An unknown error occurred while accessing " + path + ".";
        break;
    }
    if (!detail.empty()) text += " (" + detail + ")";
    return text;
}

}  // namespace

// The base is initialised before the members, so Describe still reads the full path; only
// afterwards is it moved into path_.
FileError::FileError(Cause cause, std::string path, std::string detail)
    : std::runtime_error(Describe(cause, path, detail)), cause_(cause), path_(std::move(path)) {}

}  // namespace kov
