// Arguments of any content, split at each 0 byte: at most ten are counted,
// with no switch marker no mode is chosen, and a word without a marker is
// always refused.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "app/CommandLineInfo.h"
#include "tests/fuzz/FuzzDrive.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text = kovfuzz::Text(data, size);
    std::vector<std::string> arguments;
    bool anySwitch = false;
    bool anyPlainWord = false;
    for (std::size_t start = 0; start <= text.size();) {
        const std::size_t end = std::min(text.find('\0', start), text.size());
        arguments.push_back(text.substr(start, end - start));
        const bool isSwitch = end > start && (text[start] == '-' || text[start] == '/');
        anySwitch = anySwitch || isSwitch;
        anyPlainWord = anyPlainWord || !isSwitch;
        start = end + 1;
    }
    CCardCleanCommandLineInfo info;
    ParseCommandLine(arguments, info);
    kovfuzz::Require(info.m_nParamCount <= 10, "at most ten arguments counted");
    kovfuzz::Require(anySwitch || !(info.m_bHelp || info.m_bAutoRun || info.m_bGUI), "no switch, no mode");
    kovfuzz::Require(!anyPlainWord || !info.UsageError().empty(), "a plain word is refused");
    return 0;
}
