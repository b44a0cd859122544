#include "log/ActivityLog.h"

#include "util/FileError.h"
#include "util/StringFormat.h"

namespace kov {
namespace {

// What ends the line a full disk left unfinished at the end of the log:
// nothing when the log ends with a whole line.
std::string LineEndMissingFrom(File& file) {
    const std::int64_t size = file.Size();
    if (size == 0) return {};
    char last = 0;
    file.Seek(size - 1);
    if (file.Read(&last, 1) != 1 || last == '\n') return {};
    return last == '\r' ? "\n" : "\r\n";
}

}  // namespace

ActivityLog::ActivityLog(Platform& platform, std::string path) : platform_(platform), path_(std::move(path)) {}

bool ActivityLog::Append(const std::string& text) {
    const LocalTime now = platform_.Now();
    const std::string entry = StringFormat("%04d%02d%02d %02d:%02d:%02d ", now.year, now.month, now.day, now.hour,
                                           now.minute, now.second) +
                              text;
    if (echo_ && platform_.ErrorOutputIsTerminal()) {
        std::string line = entry;
        if (line.size() >= 2 && line.compare(line.size() - 2, 2, "\r\n") == 0) line.erase(line.size() - 2, 1);
        platform_.WriteErrorOutput(line, Priority::Info);
    }

    const Opened opened = platform_.OpenAppend(path_);
    if (!opened.file) {
        if (lostEntries_++ == 0)
            platform_.WriteErrorOutput("kov_pci_util: the activity log " + path_ + " cannot be opened (" +
                                       opened.status.Text() + "); its entries are lost.\n",
                                       Priority::Warning);
        return false;
    }
    try {
        // A log that a full disk cut off inside an entry gets that line
        // ended first, in the same single write as the new entry, so the
        // new entry starts a line of its own.
        const std::string line = LineEndMissingFrom(*opened.file) + entry;
        opened.file->Write(line.data(), line.size());
        opened.file->Close();
    } catch (const FileError& error) {
        platform_.WriteErrorOutput(
            std::string("kov_pci_util: the activity log could not be written: ") + error.what() + "\n",
            Priority::Warning);
        ++lostEntries_;
        return false;
    }
    return true;
}

}  // namespace kov
