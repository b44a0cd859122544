#include <cstdio>

#include "app/CardCleanDlg.h"
#include "platform/FileError.h"

// Appends one entry, the local time stamp and the caller's text, to the
// activity log. The file is held without sharing only for this one write; a
// log that cannot be opened loses the entry silently.
bool CCardCleanDlg::AppendLog(std::string path, std::string text) {
    const auto file = m_platform.OpenAppend(path);
    if (!file) return false;

    const kov::LocalTime now = m_platform.Now();
    char stamp[32];
    std::snprintf(stamp, sizeof stamp, "%04d%02d%02d %02d:%02d:%02d ", now.year, now.month, now.day, now.hour,
                  now.minute, now.second);
    const std::string entry = stamp + text;
    try {
        file->SeekToEnd();
        file->Write(entry.data(), entry.size());
        file->Close();
    } catch (const kov::FileError& error) {
        m_platform.WriteErrorOutput(std::string("kov_pci_util: the activity log could not be written: ") + error.what() +
                                    "\n");
        return false;
    }
    return true;
}
