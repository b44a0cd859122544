#include <cstdio>

#include "app/CardCleanDlg.h"
#include "platform/FileError.h"

// A person who starts the auto-run at a terminal sees each entry as it is
// written; a scheduled run, with no terminal, prints nothing.
void CCardCleanDlg::EchoToTerminal(const std::string& entry) {
    if (!m_pCmdInfo || !m_pCmdInfo->IsAutoRun() || !m_platform.ErrorOutputIsTerminal()) return;
    std::string line = entry;
    if (line.size() >= 2 && line.compare(line.size() - 2, 2, "\r\n") == 0) line.erase(line.size() - 2, 1);
    m_platform.WriteErrorOutput(line);
}

// Appends one entry, the local time stamp and the caller's text, to the
// activity log. The file is held without sharing only for this one write; a
// log that cannot be opened loses the entry silently.
bool CCardCleanDlg::AppendLog(std::string path, std::string text) {
    const kov::LocalTime now = m_platform.Now();
    char stamp[32];
    std::snprintf(stamp, sizeof stamp, "%04d%02d%02d %02d:%02d:%02d ", now.year, now.month, now.day, now.hour,
                  now.minute, now.second);
    const std::string entry = stamp + text;
    EchoToTerminal(entry);

    const auto file = m_platform.OpenAppend(path);
    if (!file) return false;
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
