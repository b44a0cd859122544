// A list report of any content: processed, it keeps its lines up to the
// end mark, each ending with CR LF, with the card columns of the detail
// lines masked, and a second pass changes nothing.
#include <cstdint>

#include "protect/ListFileProtection.h"
#include "tests/fuzz/FuzzDrive.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    kovtest::TempDrive& drive = kovfuzz::Drive();
    const std::string original = kovfuzz::Text(data, size);
    drive.Write("Deposit.lst", original);
    kovfuzz::Require(kov::ProtectListFile(drive.Platform(), "c:\\Deposit.lst").Done(), "processed");
    const std::string once = drive.Read("Deposit.lst");

    // The input's lines as the processor reads them: up to 0x1A, split at
    // LF, a CR before the LF dropped, the last one without an LF too.
    const std::string text = original.substr(0, original.find('\x1a'));
    std::string expected;
    for (std::size_t start = 0; start < text.size();) {
        std::size_t end = text.find('\n', start);
        std::string line = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (end != std::string::npos && !line.empty() && line.back() == '\r') line.pop_back();
        if (line.size() > 65 && line[0] >= '0' && line[0] <= '9') line.replace(53, 7, "xxxxxxx");
        expected += line + "\r\n";
        start = end == std::string::npos ? text.size() : end + 1;
    }
    kovfuzz::Require(once == expected, "lines kept, detail lines masked, CR LF line ends");

    kovfuzz::Require(kov::ProtectListFile(drive.Platform(), "c:\\Deposit.lst").Done(), "processed again");
    kovfuzz::Require(drive.Read("Deposit.lst") == once, "a second pass changes nothing");
    return 0;
}
