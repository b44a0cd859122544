/*
 * Turns the argument list into flags and either an optional report path or a usage error.
 * ParseCommandLine takes one marker character off each argument and passes the rest to ParseParam,
 * which finds the matching flag by name or report prefix and sets it through a member pointer. The
 * first argument it rejects is kept in m_strRefusal. UsageError is meant to be asked after the
 * whole line is parsed, since it also checks which switches were given together.
 */
#include "app/CommandLineInfo.h"

#include <optional>
#include <string_view>

#include "util/NameCompare.h"

namespace {

using Flag = bool CCardCleanCommandLineInfo::*;

struct Switch {
    const char* name;
    Flag flag;
};

// The documented names, then the conventional long forms: the second "-" of
// "--autorun" is left after the marker is removed.
constexpr Switch kSwitches[] = {
    {"HELP", &CCardCleanCommandLineInfo::m_bHelp},
    {"H", &CCardCleanCommandLineInfo::m_bHelp},
    {"?", &CCardCleanCommandLineInfo::m_bHelp},
    {"AUTORUN", &CCardCleanCommandLineInfo::m_bAutoRun},
    {"GUI", &CCardCleanCommandLineInfo::m_bGUI},
    {"VERIFY", &CCardCleanCommandLineInfo::m_bVerify},
    {"ALLDRIVES", &CCardCleanCommandLineInfo::m_bAllDrives},
    {"DRYRUN", &CCardCleanCommandLineInfo::m_bDryRun},
    {"VERSION", &CCardCleanCommandLineInfo::m_bVersion},
    {"-help", &CCardCleanCommandLineInfo::m_bHelp},
    {"-autorun", &CCardCleanCommandLineInfo::m_bAutoRun},
    {"-gui", &CCardCleanCommandLineInfo::m_bGUI},
    {"-verify", &CCardCleanCommandLineInfo::m_bVerify},
    {"-all-drives", &CCardCleanCommandLineInfo::m_bAllDrives},
    {"-dry-run", &CCardCleanCommandLineInfo::m_bDryRun},
    {"-version", &CCardCleanCommandLineInfo::m_bVersion},
};

// "VERIFY:FILE" and "--verify=FILE" name the scan's report file.
constexpr std::string_view kReportPathPrefixes[] = {"VERIFY:", "-verify="};

std::string TrimWhiteSpace(const std::string& text) {
    constexpr const char* kWhite = " \t\r\n\v\f";
    const auto first = text.find_first_not_of(kWhite);
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(kWhite) - first + 1);
}

// The prefix matches in any case, but the path keeps its own: "verify:C:\Out.txt" gives
// "C:\Out.txt". A bare "VERIFY:" gives an empty path, which still differs from nullopt and so
// still selects the scan.
std::optional<std::string> ReportPathOf(const std::string& text) {
    for (const std::string_view prefix : kReportPathPrefixes)
        if (kov::StartsWithIgnoreCase(text, prefix)) return text.substr(prefix.size());
    return std::nullopt;
}

Flag FlagNamed(const std::string& text) {
    for (const Switch& known : kSwitches)
        if (kov::EqualsIgnoreCase(text, known.name)) return known.flag;
    return nullptr;
}

}  // namespace

bool CCardCleanCommandLineInfo::ParseParam(const std::string& param, bool bFlag, bool /*bLast*/) {
    if (!bFlag) return false;
    const std::string text = TrimWhiteSpace(param);
    if (kov::EqualsIgnoreCase(text, "DIR")) return true;  // accepted, and not counted
    const std::optional<std::string> reportPath = ReportPathOf(text);
    const Flag flag = reportPath ? &CCardCleanCommandLineInfo::m_bVerify : FlagNamed(text);
    if (!flag) return false;
    // Tested after the lookup, so an eleventh known switch is accepted without effect, while an
    // unknown one is still refused.
    if (m_nParamCount >= 10) return true;
    this->*flag = true;
    if (reportPath) m_strReportPath = *reportPath;
    ++m_nParamCount;
    return true;
}

// A refused argument is reported before a bad combination. The switches may come in any order, as
// "-DRYRUN -AUTORUN" and "-AUTORUN -DRYRUN" set the same flags.
std::string CCardCleanCommandLineInfo::UsageError() const {
    if (!m_strRefusal.empty()) return m_strRefusal;
    if (m_bDryRun && !m_bAutoRun) return "-DRYRUN needs -AUTORUN";
    if (m_bAllDrives && !m_bVerify) return "-ALLDRIVES needs -VERIFY";
    return {};
}

void ParseCommandLine(const std::vector<std::string>& arguments, CCardCleanCommandLineInfo& info) {
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        const bool isSwitch = !argument.empty() && (argument[0] == '-' || argument[0] == '/');
        const bool last = i + 1 == arguments.size();
        const bool known = info.ParseParam(isSwitch ? argument.substr(1) : argument, isSwitch, last);
        // Only the first refusal is kept, but parsing goes on. An empty argument counts as a plain
        // word and is refused too.
        if (!known && info.m_strRefusal.empty())
            info.m_strRefusal = (isSwitch ? "unknown switch " : "unexpected argument ") + argument;
    }
}
