#pragma once

#include <string>
#include <vector>

// The parsed command line: which of the help, version, auto-run and
// interactive switches were given, and those of the verification scan and
// the dry run. Only the first ten counted switches take effect; an unknown
// switch or a plain word anywhere makes the line a usage error, so that a
// typo never runs the job.
class CCardCleanCommandLineInfo {
public:
    // One argument, its switch marker ("-" or "/") already removed when
    // bFlag is set. bLast marks the last argument and is not used. Returns
    // false for an argument that is no switch of this program.
    bool ParseParam(const std::string& param, bool bFlag, bool bLast);

    bool IsHelp() const { return m_bHelp; }
    bool IsVersion() const { return m_bVersion; }
    bool IsAutoRun() const { return m_bAutoRun; }
    bool IsGUI() const { return m_bGUI; }
    bool IsVerify() const { return m_bVerify; }
    bool IsAllDrives() const { return m_bAllDrives; }
    bool IsDryRun() const { return m_bDryRun; }

    // What is wrong with the line, for the user; empty when nothing is.
    std::string UsageError() const;

    bool m_bHelp = false;
    bool m_bVersion = false;
    bool m_bAutoRun = false;
    bool m_bGUI = false;
    int m_nParamCount = 0;
    bool m_bVerify = false;
    std::string m_strReportPath;  // "VERIFY:path": where the machine-readable report goes
    bool m_bAllDrives = false;
    bool m_bDryRun = false;
    std::string m_strRefusal;  // names the first argument that is no switch of ours
};

// Hands each argument after the program's name to ParseParam, in order. The
// marker is looked for in the first character, before any trimming.
void ParseCommandLine(const std::vector<std::string>& arguments, CCardCleanCommandLineInfo& info);
