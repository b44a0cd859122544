#pragma once

#include <string>
#include <vector>

#include "tests/support/RunProgram.h"

namespace kovtest {

// Archives made and read by tools nobody here wrote: Python's zipfile module
// and Info-ZIP's unzip.

struct ZipMember {
    std::string name;
    std::string content;
    bool stored = false;  // no compression
    bool zip64 = false;   // written with zip64 sizes
};

// Writes a new archive, and its folder, with the members in order and a
// fixed time stamp.
void MakeZip(const std::string& hostPath, const std::vector<ZipMember>& members);

struct ZipContent {
    bool ok = false;           // zipfile read it and every CRC matched
    std::string error;         // what zipfile said when it did not
    std::vector<ZipMember> members;  // in directory order; stored = not deflated
};

// Every member as Python's zipfile reads it.
ZipContent ReadZip(const std::string& hostPath);

// Python's zipfile started once, for a test that reads many archives.
class ZipReader {
public:
    ZipReader();
    ZipContent Read(const std::string& hostPath);

private:
    Coprocess python_;
};

// Info-ZIP's verdict: an empty string when `unzip -t` passes the archive,
// else what it printed.
std::string UnzipTestFailure(const std::string& hostPath);

std::vector<std::string> MemberNames(const ZipContent& content);

}  // namespace kovtest
