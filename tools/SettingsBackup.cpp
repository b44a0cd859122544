/*
 * Reads the whole settings file before creating its dated copy, so a file that cannot be read
 * leaves no backup behind.
 */
#include "tools/SettingsBackup.h"

#include <stdexcept>

#include "platform/HostFiles.h"
#include "util/StringFormat.h"

namespace kovtool {

std::string KeepSettingsBackup(const std::string& path, const kov::LocalTime& now) {
    const std::string content = kov::ReadPrivateFile(path);
    const std::string backup = path + kov::StringFormat(".%04d-%02d-%02dT%02d%02d%02d.bak", now.year, now.month,
                                                        now.day, now.hour, now.minute, now.second);
    std::string failure;
    const auto file = kov::CreateNewPrivateFile(backup, failure);
    if (!file) throw std::runtime_error("cannot keep the old file as " + backup + ": " + failure);
    file->Write(content.data(), content.size());
    // Synced and closed before returning, because the caller overwrites the original next.
    file->Sync();
    file->Close();
    return backup;
}

}  // namespace kovtool
