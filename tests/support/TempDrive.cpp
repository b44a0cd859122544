/*
 * Sets up and clears away the host folders behind a test's drive C:, and gives tests direct access
 * to the files in them. A drive either owns its root, a fresh temporary folder removed whole, or
 * borrows the machine's C:\, where only the POS folders are cleared. Either way the state folder
 * lies in a second temporary folder, outside the drive, which is removed too.
 */
#include "tests/support/TempDrive.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>

#include "platform/HostPlatform.h"

namespace kovtest {
namespace {

namespace fs = std::filesystem;

// A new folder of the user's own, as mkdtemp makes one.
std::string MakeTempFolder() {
    std::random_device random;
    for (;;) {
        const fs::path folder = fs::temp_directory_path() / ("kovtest-" + std::to_string(random()));
        // A name already taken gives false and another number is tried; other failures throw, so
        // the loop does not spin on a folder that cannot be written.
        if (fs::create_directory(folder)) {
            fs::permissions(folder, fs::perms::owner_all);
            return folder.string();
        }
    }
}

// Windows deletes no read-only file, and POSIX empties no folder it may not
// write: everything is made writable first.
void RemoveTree(const std::string& root) {
    // Destructors call this, and an exception there would end the test program, so errors are
    // dropped. A root that does not exist is no trouble either.
    std::error_code ignored;
    fs::permissions(root, fs::perms::owner_all, fs::perm_options::add, ignored);
    // A folder gets its rights in the loop body, before increment descends into it. Links are
    // passed over because permissions follows them and would change a target that may lie outside
    // the tree.
    for (auto entry = fs::recursive_directory_iterator(root, ignored); entry != fs::recursive_directory_iterator();
         entry.increment(ignored))
        if (!entry->is_symlink()) fs::permissions(entry->path(), fs::perms::owner_all, fs::perm_options::add, ignored);
    fs::remove_all(root, ignored);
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

// The state folder is left to the caller: TempDrive sets its own, and WriteSettingsFile writes one
// under the folder it is given.
kov::Settings TestSettings(const std::string& driveCFolder) {
    kov::Settings settings;
    settings.drives = DriveC(driveCFolder);
    settings.cardFieldKeys = {"12345", "23456", "34567", "45678", "56789"};
    settings.logonPasswordHashes = {kHashOfSecret1, kHashOfOther2};
    return settings;
}

TempDrive::TempDrive() : TempDrive(MakeTempFolder(), true) {}

// The initialisers use root_, not root, which has been moved from by then. This relies on root_
// being declared before settings_ and platform_.
TempDrive::TempDrive(std::string root, bool ownsRoot)
    : root_(std::move(root)),
      ownsRoot_(ownsRoot),
      stateParent_(MakeTempFolder()),
      settings_(TestSettings(root_)),
      platform_(DriveC(root_)) {
    // The program makes its state folder, private, on first use.
    settings_.stateFolder = stateParent_ + "/state";
    // A run that was cut short may have left its folders on the borrowed drive.
    if (!ownsRoot_) RemovePosFolders();
}

// The class cannot be copied; the returned object is built in place in the caller's variable, so
// its clean-up runs once.
TempDrive TempDrive::ProgramDriveC() {
    if (kov::HostHasDriveLetters()) return TempDrive("C:\\", false);
    return TempDrive();
}

// On a borrowed root only these folders are cleared, so a test that makes another one there has to
// remove it itself.
void TempDrive::RemovePosFolders() const {
    for (const char* folder : {"bdrive", "ddrive", "pos", "rundir", "Report", "PCITEMP"}) RemoveTree(Host(folder));
}

TempDrive::~TempDrive() {
    if (ownsRoot_) RemoveTree(root_);
    else RemovePosFolders();
    RemoveTree(stateParent_);
}

void TempDrive::MakeFolder(const std::string& relative) const { fs::create_directories(Host(relative)); }

void TempDrive::Write(const std::string& relative, const std::string& content) const {
    const auto path = fs::path(Host(relative));
    fs::create_directories(path.parent_path());
    // Binary mode keeps line ends as given; text mode on Windows would turn each \n into \r\n and
    // spoil offsets and record sizes.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(content.data(), static_cast<std::streamsize>(content.size()));
    if (!out) throw std::runtime_error("cannot write " + path.string());
}

std::string TempDrive::Read(const std::string& relative) const {
    std::ifstream in(Host(relative), std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + Host(relative));
    std::ostringstream content;
    // An empty file sets the fail bit on content, but str() still gives the empty string, so only
    // a file that cannot be opened throws.
    content << in.rdbuf();
    return content.str();
}

bool TempDrive::Exists(const std::string& relative) const { return fs::exists(Host(relative)); }

// Windows keeps only the owner's write bit, as its read-only attribute.
void TempDrive::SetReadOnly(const std::string& relative, bool readOnly) const {
    using fs::perms;
    // The mode is replaced, not added to: 0444 when read-only, 0644 otherwise. Execute rights go
    // too, so this suits files and not folders.
    const perms read = perms::owner_read | perms::group_read | perms::others_read;
    fs::permissions(Host(relative), readOnly ? read : read | perms::owner_write);
}

bool RemoveHeldLocksName(const std::string& hostPath) {
    std::error_code removal;
    // A name that was already missing sets no error and so counts as removed.
    fs::remove(hostPath, removal);
#ifdef _WIN32
    EXPECT_TRUE(removal) << "a lock held without FILE_SHARE_DELETE lost its name";
#else
    EXPECT_FALSE(removal) << removal.message();
#endif
    return !removal;
}

std::vector<std::string> ActivityLogLines(const TempDrive& drive) {
    std::vector<std::string> lines;
    // A log not yet written gives no lines instead of the exception Read would throw.
    const std::string log = drive.Exists("pos/KOV_PCI.LOG") ? drive.Read("pos/KOV_PCI.LOG") : "";
    std::size_t start = 0;
    while (start < log.size()) {
        std::size_t end = log.find("\r\n", start);
        if (end == std::string::npos) end = log.size();
        // Each line must hold at least the 18 stamp characters. A 30-character line at 0 gives
        // characters 18 to 29, and the next starts at 32, past the \r\n.
        lines.push_back(log.substr(start + 18, end - start - 18));
        start = end + 2;
    }
    return lines;
}

}  // namespace kovtest
