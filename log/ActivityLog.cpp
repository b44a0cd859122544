#include "log/ActivityLog.h"

#include "util/FileError.h"
#include "util/StringFormat.h"

namespace kov {

ActivityLog::ActivityLog(Platform& platform, std::string path) : platform_(platform), path_(std::move(path)) {}

bool ActivityLog::Append(const std::string& text) {
    const LocalTime now = platform_.Now();
    const std::string entry = StringFormat("%04d%02d%02d %02d:%02d:%02d ", now.year, now.month, now.day, now.hour,
                                           now.minute, now.second) +
                              text;
    if (echo_ && platform_.ErrorOutputIsTerminal()) {
        std::string line = entry;
        if (line.size() >= 2 && line.compare(line.size() - 2, 2, "\r\n") == 0) line.erase(line.size() - 2, 1);
        platform_.WriteErrorOutput(line);
    }

    const auto file = platform_.OpenAppend(path_);
    if (!file) return false;
    try {
        file->Write(entry.data(), entry.size());
        file->Close();
    } catch (const FileError& error) {
        platform_.WriteErrorOutput(std::string("kov_pci_util: the activity log could not be written: ") + error.what() +
                                   "\n");
        return false;
    }
    return true;
}

}  // namespace kov
