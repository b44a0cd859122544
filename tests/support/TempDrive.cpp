#include "tests/support/TempDrive.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>


namespace kovtest {
namespace {

std::string MakeTempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "kovtest-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    return pattern;
}

kov::DriveMap DriveC(const std::string& folder) {
    kov::DriveMap map;
    map.Map('C', folder);
    return map;
}

// Made once with kov_pci_settings set-password, so that no test pays for
// two argon2id hashes (about a second) before it starts.
constexpr const char* kHashOfSecret1 =
    "$argon2id$v=19$m=65536,t=2,p=1$q43w+kUwJ564JaJOUkeyTA$ssO9Ui9ttilm9ByWc8ZHOtAzxGTXKFuRrl3q/PAwCHg";
constexpr const char* kHashOfOther2 =
    "$argon2id$v=19$m=65536,t=2,p=1$lEvMG3UQ9pxEOnV/21Gceg$Fgvtf7amAvYt1DMuaBdzhfZIOj1ytvwgEhwcYOZ/t2E";

}  // namespace

kov::Settings TestSettings(const std::string& driveCFolder) {
    kov::Settings settings;
    settings.drives = DriveC(driveCFolder);
    settings.cardFieldKeys = {"12345", "23456", "34567", "45678", "56789"};
    settings.logonPasswordHashes = {kHashOfSecret1, kHashOfOther2};
    return settings;
}

TempDrive::TempDrive()
    : root_(MakeTempFolder()), settings_(TestSettings(root_)), platform_(DriveC(root_)) {}

TempDrive::~TempDrive() {
    std::error_code ignored;
    std::filesystem::permissions(root_, std::filesystem::perms::owner_all, std::filesystem::perm_options::add, ignored);
    std::filesystem::remove_all(root_, ignored);
}

void TempDrive::MakeFolder(const std::string& relative) const { std::filesystem::create_directories(Host(relative)); }

void TempDrive::Write(const std::string& relative, const std::string& content) const {
    const auto path = std::filesystem::path(Host(relative));
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(content.data(), static_cast<std::streamsize>(content.size()));
    if (!out) throw std::runtime_error("cannot write " + path.string());
}

std::string TempDrive::Read(const std::string& relative) const {
    std::ifstream in(Host(relative), std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + Host(relative));
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

bool TempDrive::Exists(const std::string& relative) const { return std::filesystem::exists(Host(relative)); }

void TempDrive::SetReadOnly(const std::string& relative, bool readOnly) const {
    ::chmod(Host(relative).c_str(), readOnly ? 0444 : 0644);
}

FileLock::FileLock(const std::string& hostPath) : fd_(::open(hostPath.c_str(), O_RDONLY | O_CLOEXEC)) {
    if (fd_ < 0 || ::flock(fd_, LOCK_EX | LOCK_NB) != 0) throw std::runtime_error("cannot lock " + hostPath);
}

FileLock::~FileLock() { ::close(fd_); }

std::vector<std::string> ActivityLogLines(const TempDrive& drive) {
    std::vector<std::string> lines;
    const std::string log = drive.Exists("pos/KOV_PCI.LOG") ? drive.Read("pos/KOV_PCI.LOG") : "";
    std::size_t start = 0;
    while (start < log.size()) {
        std::size_t end = log.find("\r\n", start);
        if (end == std::string::npos) end = log.size();
        lines.push_back(log.substr(start + 18, end - start - 18));
        start = end + 2;
    }
    return lines;
}

}  // namespace kovtest
