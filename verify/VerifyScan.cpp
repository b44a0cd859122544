#include "verify/VerifyScan.h"

#include <algorithm>
#include <optional>
#include <set>
#include <string_view>
#include <vector>

#include "jobs/ArchiveJobs.h"
#include "jobs/PlainFolderJobs.h"
#include "platform/HostPlatform.h"
#include "zip/ZipReader.h"
#include "util/FileError.h"
#include "util/NameCompare.h"
#include "verify/ContentScanner.h"

namespace kov {
namespace {

constexpr std::size_t kPieceSize = 1 << 20;

bool EndsWithIgnoreCase(std::string_view text, std::string_view suffix) {
    return text.size() >= suffix.size() && EqualsIgnoreCase(text.substr(text.size() - suffix.size()), suffix);
}

std::string_view NameOf(std::string_view path) {
    const auto slash = path.find_last_of("\\/");
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

// Queue files carry the record layout whose card fields are judged as fields.
bool IsQueueName(std::string_view name) { return EndsWithIgnoreCase(name, ".que"); }

class VerifyScan {
public:
    VerifyScan(Platform& platform, VerifyReport& report) : platform_(platform), report_(report) {}

    void ScanJobPlaces() {
        std::vector<JobPlace> places = PlainFolderJobPlaces();
        for (const JobPlace& place : ArchiveJobPlaces()) places.push_back(place);
        places.push_back({kScratchFolder, "\\*.*"});
        std::set<std::string> scanned;
        for (const JobPlace& place : places) {
            for (const std::string& name : FileNames(platform_.Find(place.folder + place.pattern))) {
                const std::string path = place.folder + "\\" + name;
                if (scanned.insert(Folded(path)).second) ScanFile(path);
            }
        }
    }

    void ScanFixedDrives() {
        for (const DriveRoot& drive : platform_.Drives()) {
            if (drive.type != DriveType::Fixed) continue;
            ancestry_.assign(1, platform_.FolderIdentity(drive.root));
            ScanFolder(drive.root.substr(0, 2));
        }
    }

private:
    // Every file of the folder and, below it, of every folder not already
    // on the way down. Links are listed, never followed.
    void ScanFolder(const std::string& folder) {
        for (const FindEntry& entry : platform_.Find(folder + "\\*.*")) {
            if (IsDotName(entry.name)) continue;
            const std::string path = folder + "\\" + entry.name;
            if (entry.isLink) {
                report_.Unreadable(path, "", "a link: nothing is reached through a link");
                continue;
            }
            if (!entry.isFolder) {
                ScanFile(path);
                continue;
            }
            if (path.size() > LongestFolderPath()) {
                report_.Unreadable(path, "", "a folder whose path is too long to follow");
                continue;
            }
            const auto identity = platform_.FolderIdentity(path);
            if (identity && std::find(ancestry_.begin(), ancestry_.end(), identity) != ancestry_.end()) continue;
            ancestry_.push_back(identity);
            ScanFolder(path);
            ancestry_.pop_back();
        }
    }

    void ScanFile(const std::string& path) {
        if (!EndsWithIgnoreCase(path, ".zip")) {
            ScanPlainFile(path);
            return;
        }
        ZipReader archive(platform_);
        const std::string failure = archive.Open(path);
        if (!failure.empty()) {
            // Whatever it holds is still on the drive: its bytes are
            // searched as they are.
            report_.Unreadable(path, "", failure + "; its bytes are searched as they are");
            ScanPlainFile(path);
            return;
        }
        const auto members = archive.Members();
        for (std::size_t i = 0; i < members.size(); ++i) {
            if (members[i].isFolder) continue;
            report_.BeginItem(path, members[i].name);
            ContentScanner scanner(IsQueueName(members[i].name), [&](const CardFind& find) { report_.Find(find); });
            const std::string reason =
                archive.ReadMember(i, [&](const unsigned char* data, std::size_t size) { scanner.Feed(data, size); });
            scanner.Finish();
            if (!reason.empty()) report_.Unreadable(path, members[i].name, reason);
        }
    }

    void ScanPlainFile(const std::string& path) {
        const Opened opened = platform_.OpenRead(path);
        if (!opened.file) {
            report_.Unreadable(path, "", "cannot be opened for reading: " + opened.status.Text());
            return;
        }
        File& file = *opened.file;
        report_.BeginItem(path, "");
        ContentScanner scanner(IsQueueName(NameOf(path)), [&](const CardFind& find) { report_.Find(find); });
        std::vector<unsigned char> piece(kPieceSize);
        try {
            while (const std::size_t got = file.Read(piece.data(), piece.size())) scanner.Feed(piece.data(), got);
        } catch (const FileError& error) {
            report_.Unreadable(path, "", std::string("read failed part way: ") + error.what());
        }
        scanner.Finish();
    }

    Platform& platform_;
    VerifyReport& report_;
    std::vector<std::optional<FolderId>> ancestry_;
};

}  // namespace

void RunVerifyScan(Platform& platform, ScanScope scope, VerifyReport& report) {
    VerifyScan scan(platform, report);
    if (scope == ScanScope::FixedDrives) {
        scan.ScanFixedDrives();
    } else {
        scan.ScanJobPlaces();
    }
    report.Finish();
}

}  // namespace kov
