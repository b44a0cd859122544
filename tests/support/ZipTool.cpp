/*
 * Builds, reads and tests zip archives by running outside tools as child processes. Small Python
 * programs do the zip work; names and contents travel as hex text in tab-separated lines, so that
 * no byte in them can be taken for a tab or a line end. MakeZip starts one python3 for each
 * archive, while a ZipReader keeps one running and gets, for each path it writes, member or error
 * lines closed by END. ReadZip is a ZipReader used once.
 */
#include "tests/support/ZipTool.h"

#include <stdexcept>
#include <string_view>

#include "tests/support/RunProgram.h"

namespace kovtest {
namespace {

// The loop variable is unsigned, since a negative char would give a negative index into digits.
// Byte 0x4b becomes "4b".
std::string ToHex(const std::string& bytes) {
    static const char* digits = "0123456789abcdef";
    std::string hex;
    for (const unsigned char c : bytes) {
        hex += digits[c >> 4];
        hex += digits[c & 15];
    }
    return hex;
}

// Takes only the lower-case digits that ToHex and Python's hex() write: 'b' gives 98 - 97 + 10 =
// 11.
int HexDigit(char c) { return c <= '9' ? c - '0' : c - 'a' + 10; }

// Members of some megabytes come through here.
std::string FromHex(std::string_view hex) {
    // Sized once at the start, so that a large member fills it without regrowing.
    std::string bytes(hex.size() / 2, '\0');
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<char>(HexDigit(hex[2 * i]) << 4 | HexDigit(hex[2 * i + 1]));
    return bytes;
}

// The four fields must come in the order MakeZip writes them. Names must be ASCII, and the path
// needs a folder part, because makedirs refuses an empty name. The fixed date keeps the clock out
// of the archive.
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

// Reads the archive named on each input line; answers with its members, or
// an error line, then END.
const char* kReadZips = R"(
import sys, zipfile
for path in sys.stdin:
    try:
        with zipfile.ZipFile(path.rstrip('\n')) as z:
            bad = z.testzip()
            if bad is not None:
                print('ERROR bad CRC in ' + bad)
            else:
                for info in z.infolist():
                    stored = '1' if info.compress_type == zipfile.ZIP_STORED else '0'
                    print(info.filename.encode('ascii').hex(), stored, z.read(info).hex(), sep='\t')
    except Exception as e:
        print('ERROR ' + str(e))
    print('END', flush=True)
)";

}  // namespace

void MakeZip(const std::string& hostPath, const std::vector<ZipMember>& members) {
    std::string input;
    // Member "a" holding "hi", deflated and without zip64, becomes 61, 0, 0, 6869 with tabs
    // between. Empty content still leaves its tab, so the Python side finds four fields.
    for (const ZipMember& m : members)
        input += ToHex(m.name) + "\t" + (m.stored ? "1" : "0") + "\t" + (m.zip64 ? "1" : "0") + "\t" +
                 ToHex(m.content) + "\n";
    // env looks python3 up on PATH, which execv would not do.
    const ProgramResult result = RunProgram("/usr/bin/env", {"python3", "-c", kMakeZip, hostPath}, {}, input);
    if (result.exitStatus != 0)
        throw std::runtime_error("python3 zipfile could not write " + hostPath + ": " + result.err);
}

ZipContent ReadZip(const std::string& hostPath) { return ZipReader().Read(hostPath); }

ZipReader::ZipReader() : python_("/usr/bin/env", {"python3", "-c", kReadZips}) {}

ZipContent ZipReader::Read(const std::string& hostPath) {
    python_.WriteLine(hostPath);
    ZipContent content;
    content.ok = true;
    std::string line;
    while (true) {
        // Python ended before its END line; the members read so far stay in content.
        if (!python_.ReadLine(line)) {
            content.ok = false;
            content.error = "python3 zipfile ended";
            return content;
        }
        if (line == "END") return content;
        // Member lines begin with lower-case hex digits or a tab, so they cannot be mistaken for
        // ERROR or END.
        if (line.rfind("ERROR ", 0) == 0) {
            content.ok = false;
            content.error = line.substr(6);
            // Reads on to END: left unread, it would be taken for the answer to the next path.
            continue;
        }
        const auto tab1 = line.find('\t');
        const auto tab2 = line.find('\t', tab1 + 1);
        const std::string_view fields(line);
        // For the fields 612e74, 1 and 6869 tab1 is 6 and tab2 is 8: the name is the first 6
        // characters, the stored flag is at 7 and the content starts at 9. zip64 keeps its
        // default.
        content.members.push_back(
            {FromHex(fields.substr(0, tab1)), FromHex(fields.substr(tab2 + 1)), fields.substr(tab1 + 1, 1) == "1"});
    }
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
