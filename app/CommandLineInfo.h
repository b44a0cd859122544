#pragma once

#include <string>
#include <vector>

// The parsed command line: which of the help, auto-run and interactive
// switches were given. Only the first ten counted arguments take effect.
class CCardCleanCommandLineInfo {
public:
    // One argument, its switch marker ("-" or "/") already removed when
    // bFlag is set. bLast marks the last argument and is not used.
    void ParseParam(const std::string& param, bool bFlag, bool bLast);

    bool IsHelp() const { return m_bHelp; }
    bool IsAutoRun() const { return m_bAutoRun; }
    bool IsGUI() const { return m_bGUI; }

    bool m_bHelp = false;
    bool m_bAutoRun = false;
    bool m_bGUI = false;
    int m_nParamCount = 0;
};

// Hands each argument after the program's name to ParseParam, in order. The
// marker is looked for in the first character, before any trimming.
void ParseCommandLine(const std::vector<std::string>& arguments, CCardCleanCommandLineInfo& info);
