#include "app/CommandLineInfo.h"

#include "util/NameCompare.h"

namespace {

std::string TrimWhiteSpace(const std::string& text) {
    constexpr const char* kWhite = " \t\r\n\v\f";
    const auto first = text.find_first_not_of(kWhite);
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(kWhite) - first + 1);
}

}  // namespace

void CCardCleanCommandLineInfo::ParseParam(const std::string& param, bool bFlag, bool /*bLast*/) {
    const std::string text = TrimWhiteSpace(param);
    if (m_nParamCount >= 10) return;
    if (bFlag) {
        using kov::EqualsIgnoreCase;
        using kov::StartsWithIgnoreCase;
        if (EqualsIgnoreCase(text, "HELP") || EqualsIgnoreCase(text, "H") || EqualsIgnoreCase(text, "?")) {
            m_bHelp = true;
        } else if (EqualsIgnoreCase(text, "DIR")) {
            return;  // accepted, and not counted
        }
        if (EqualsIgnoreCase(text, "AUTORUN")) m_bAutoRun = true;
        if (EqualsIgnoreCase(text, "GUI")) m_bGUI = true;
        if (EqualsIgnoreCase(text, "VERIFY")) m_bVerify = true;
        if (StartsWithIgnoreCase(text, "VERIFY:")) {
            m_bVerify = true;
            m_strReportPath = text.substr(7);
        }
        if (EqualsIgnoreCase(text, "ALLDRIVES")) m_bAllDrives = true;
        if (EqualsIgnoreCase(text, "DRYRUN")) m_bDryRun = true;
    }
    ++m_nParamCount;
}

void ParseCommandLine(const std::vector<std::string>& arguments, CCardCleanCommandLineInfo& info) {
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        const bool isSwitch = !argument.empty() && (argument[0] == '-' || argument[0] == '/');
        info.ParseParam(isSwitch ? argument.substr(1) : argument, isSwitch, i + 1 == arguments.size());
    }
}
