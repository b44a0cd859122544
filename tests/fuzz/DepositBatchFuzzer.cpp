// A deposit batch of any content: ripped, it holds at most three of its
// non-blank lines, each ending with CR LF, and a second rip changes nothing.
#include <cstdint>

#include "protect/DepositBatchRip.h"
#include "tests/fuzz/FuzzDrive.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    kovtest::TempDrive& drive = kovfuzz::Drive();
    const std::string original = kovfuzz::Text(data, size);
    drive.Write("C0001.001", original);
    const auto noReadError = [](const kov::FileError&) { kovfuzz::Require(false, "no read error"); };
    kovfuzz::Require(kov::RipDepositBatch(drive.Platform(), "c:\\C0001.001", noReadError).Done(), "ripped");
    const std::string once = drive.Read("C0001.001");

    int lines = 0;
    for (std::size_t start = 0; start < once.size(); ++lines) {
        const std::size_t end = once.find("\r\n", start);
        kovfuzz::Require(end != std::string::npos, "every line ends with CR LF");
        const std::string line = once.substr(start, end - start);
        kovfuzz::Require(line.find_first_not_of(" \t\r\n\v\f") != std::string::npos, "no blank line");
        kovfuzz::Require(original.find(line) != std::string::npos, "lines of the batch only");
        start = end + 2;
    }
    kovfuzz::Require(lines <= 3, "at most three lines");

    kovfuzz::Require(kov::RipDepositBatch(drive.Platform(), "c:\\C0001.001", noReadError).Done(), "ripped again");
    kovfuzz::Require(drive.Read("C0001.001") == once, "a second rip changes nothing");
    return 0;
}
