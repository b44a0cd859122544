#pragma once

#include <string>
#include <vector>

// The parsed command line: which of the help, auto-run and interactive
// switches were given, and those of the verification scan and the dry run.
// Only the first ten counted arguments take effect.
class CCardCleanCommandLineInfo {
public:
    // One argument, its switch marker ("-" or "/") already removed when
    // bFlag is set. bLast marks the last argument and is not used.
    void ParseParam(const std::string& param, bool bFlag, bool bLast);

    bool IsHelp() const { return m_bHelp; }
    bool IsAutoRun() const { return m_bAutoRun; }
    bool IsGUI() const { return m_bGUI; }
    bool IsVerify() const { return m_bVerify; }
    bool IsAllDrives() const { return m_bAllDrives; }
    bool IsDryRun() const { return m_bDryRun; }

    bool m_bHelp = false;
    bool m_bAutoRun = false;
    bool m_bGUI = false;
    int m_nParamCount = 0;
    bool m_bVerify = false;
    std::string m_strReportPath;  // "VERIFY:path": where the machine-readable report goes
    bool m_bAllDrives = false;
    bool m_bDryRun = false;
};

// Hands each argument after the program's name to ParseParam, in order. The
// marker is looked for in the first character, before any trimming.
void ParseCommandLine(const std::vector<std::string>& arguments, CCardCleanCommandLineInfo& info);
