#include "tests/support/ZipTool.h"

#include <sstream>
#include <stdexcept>

#include "tests/support/RunProgram.h"

namespace kovtest {
namespace {

std::string ToHex(const std::string& bytes) {
    static const char* digits = "0123456789abcdef";
    std::string hex;
    for (const unsigned char c : bytes) {
        hex += digits[c >> 4];
        hex += digits[c & 15];
    }
    return hex;
}

std::string FromHex(const std::string& hex) {
    std::string bytes;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
        bytes += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
    return bytes;
}

const char* kMakeZip = R"(
import os, sys, zipfile
path = sys.argv[1]
os.makedirs(os.path.dirname(path), exist_ok=True)
with zipfile.ZipFile(path, 'w') as z:
    for line in sys.stdin.read().splitlines():
        name, stored, zip64, data = line.split('\t')
        info = zipfile.ZipInfo(bytes.fromhex(name).decode('ascii'), date_time=(2009, 10, 30, 15, 57, 6))
        info.compress_type = zipfile.ZIP_STORED if stored == '1' else zipfile.ZIP_DEFLATED
        info.external_attr = 0o100644 << 16
        with z.open(info, 'w', force_zip64=(zip64 == '1')) as member:
            member.write(bytes.fromhex(data))
)";

const char* kReadZip = R"(
import sys, zipfile
try:
    with zipfile.ZipFile(sys.argv[1]) as z:
        bad = z.testzip()
        if bad is not None:
            print('ERROR bad CRC in ' + bad)
            sys.exit(0)
        for info in z.infolist():
            stored = '1' if info.compress_type == zipfile.ZIP_STORED else '0'
            print(info.filename.encode('ascii').hex(), stored, z.read(info).hex(), sep='\t')
except Exception as e:
    print('ERROR ' + str(e))
)";

}  // namespace

void MakeZip(const std::string& hostPath, const std::vector<ZipMember>& members) {
    std::string input;
    for (const ZipMember& m : members)
        input += ToHex(m.name) + "\t" + (m.stored ? "1" : "0") + "\t" + (m.zip64 ? "1" : "0") + "\t" +
                 ToHex(m.content) + "\n";
    const ProgramResult result = RunProgram("/usr/bin/env", {"python3", "-c", kMakeZip, hostPath}, {}, input);
    if (result.exitStatus != 0)
        throw std::runtime_error("python3 zipfile could not write " + hostPath + ": " + result.err);
}

ZipContent ReadZip(const std::string& hostPath) {
    const ProgramResult result = RunProgram("/usr/bin/env", {"python3", "-c", kReadZip, hostPath});
    ZipContent content;
    if (result.exitStatus != 0) {
        content.error = result.err;
        return content;
    }
    std::istringstream lines(result.out);
    std::string line;
    while (std::getline(lines, line)) {
        if (line.rfind("ERROR ", 0) == 0) {
            content.error = line.substr(6);
            return content;
        }
        const auto tab1 = line.find('\t');
        const auto tab2 = line.find('\t', tab1 + 1);
        content.members.push_back(
            {FromHex(line.substr(0, tab1)), FromHex(line.substr(tab2 + 1)), line.substr(tab1 + 1, 1) == "1"});
    }
    content.ok = true;
    return content;
}

std::string UnzipTestFailure(const std::string& hostPath) {
    const ProgramResult result = RunProgram("/usr/bin/env", {"unzip", "-t", hostPath});
    return result.exitStatus == 0 ? "" : result.out + result.err;
}

std::vector<std::string> MemberNames(const ZipContent& content) {
    std::vector<std::string> names;
    for (const ZipMember& m : content.members) names.push_back(m.name);
    return names;
}

}  // namespace kovtest
