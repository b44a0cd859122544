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

std::string_view NameOf(std::string_view path) {
    const auto slash = path.find_last_of("\\/");
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

// Queue files carry the record layout whose card fields are judged as fields.
bool IsQueueName(std::string_view name) { return EndsWithIgnoreCase(name, ".que"); }

// The reason for a member libzip could not read whole.
UnreadReason ReasonOf(ZipReader::Fault fault) {
    switch (fault) {
    case ZipReader::Fault::Encrypted: return UnreadReason::Encrypted;
    case ZipReader::Fault::UnsupportedMethod: return UnreadReason::UnsupportedMethod;
    case ZipReader::Fault::Damaged: return UnreadReason::Damaged;
    case ZipReader::Fault::None:
    case ZipReader::Fault::Unreadable: return UnreadReason::Other;
    }
    return UnreadReason::Other;
}

// The places the folder jobs take, the archive jobs' places and the scratch folder.
std::vector<JobPlace> JobPlacesScanned() {
    std::vector<JobPlace> places = PlainFolderJobPlaces();
    for (const JobPlace& place : ArchiveJobPlaces()) places.push_back(place);
    places.push_back({kScratchFolder, "\\*.*"});
    return places;
}

// A drive as the scan names it: "c:", spelt as the jobs spell their folders.
std::string DriveName(const DriveRoot& drive) {
    return std::string(1, FoldCase(drive.root[0])) + ":";
}

class VerifyScan {
public:
    VerifyScan(Platform& platform, VerifyReport& report) : platform_(platform), report_(report) {}

    void ScanJobPlaces() {
        std::set<std::string> scanned;
        std::set<std::string> folders;
        for (const JobPlace& place : JobPlacesScanned()) {
            if (Stopped()) return;
            const std::vector<FindEntry> entries = platform_.Find(place.folder + place.pattern);
            if (entries.empty() && folders.insert(Folded(place.folder)).second) ReportUnlisted(place.folder, true);
            for (const FindEntry& entry : entries) {
                if (entry.isFolder || IsDotName(entry.name) || Stopped()) continue;
                const std::string path = place.folder + "\\" + entry.name;
                if (!scanned.insert(Folded(path)).second) continue;
                if (entry.isLink) {
                    ReportLink(path);
                } else {
                    ScanFile(path);
                }
            }
        }
    }

    void ScanFixedDrives() {
        for (const DriveRoot& drive : platform_.Drives()) {
            if (drive.type != DriveType::Fixed) continue;
            ancestry_.assign(1, platform_.FolderIdentity(drive.root));
            ScanFolder(DriveName(drive));
        }
    }

private:
    bool Stopped() const { return !report_.OutputFailure().empty(); }

    // An empty listing is a folder that cannot be listed, or an empty one:
    // only the first is reported. A folder that is not there is no news in
    // the job places, where a POS may have no such folder.
    void ReportUnlisted(const std::string& folder, bool missingIsFine) {
        const IoStatus status = platform_.ListStatus(folder);
        if (status.ok() || (missingIsFine && status.code() == IoStatus::Code::Missing)) return;
        report_.Unreadable(folder, "", ReasonOf(status), "a folder that cannot be listed: " + status.Text());
    }

    void ReportLink(const std::string& path) {
        report_.Unreadable(path, "", UnreadReason::Link, "a link: nothing is reached through a link");
    }

    // Every file of the folder and, below it, of every folder not already
    // on the way down. Links are listed, never followed.
    void ScanFolder(const std::string& folder) {
        const std::vector<FindEntry> entries = platform_.Find(folder + "\\*.*");
        if (entries.empty()) ReportUnlisted(folder, false);
        for (const FindEntry& entry : entries) {
            if (IsDotName(entry.name)) continue;
            if (Stopped()) return;
            const std::string path = folder + "\\" + entry.name;
            if (entry.isLink) {
                ReportLink(path);
                continue;
            }
            if (!entry.isFolder) {
                ScanFile(path);
                continue;
            }
            if (path.size() > LongestFolderPath()) {
                report_.Unreadable(path, "", UnreadReason::TooDeep, "a folder whose path is too long to follow");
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
            // searched as they are, when the file can be read at all.
            if (ScanPlainFile(path)) report_.ArchiveNotOpened(path, failure);
            return;
        }
        const auto members = archive.Members();
        for (std::size_t i = 0; i < members.size() && !Stopped(); ++i) {
            if (members[i].isFolder) continue;
            report_.BeginItem(path, members[i].name);
            ContentScanner scanner(IsQueueName(members[i].name), [&](const CardFind& find) { report_.Find(find); });
            const ZipReader::Read read =
                archive.ReadMember(i, [&](const unsigned char* data, std::size_t size) { scanner.Feed(data, size); });
            scanner.Finish();
            if (read.fault != ZipReader::Fault::None)
                report_.Unreadable(path, members[i].name, ReasonOf(read.fault), read.reason);
        }
    }

    // False when the file could not be opened, which is reported.
    bool ScanPlainFile(const std::string& path) {
        const Opened opened = platform_.OpenRead(path);
        if (!opened.file) {
            report_.Unreadable(path, "", ReasonOf(opened.status),
                               "cannot be opened for reading: " + opened.status.Text());
            return false;
        }
        File& file = *opened.file;
        report_.BeginItem(path, "");
        ContentScanner scanner(IsQueueName(NameOf(path)), [&](const CardFind& find) { report_.Find(find); });
        std::vector<unsigned char> piece(kPieceSize);
        try {
            while (!Stopped()) {
                const std::size_t got = file.Read(piece.data(), piece.size());
                if (got == 0) break;
                scanner.Feed(piece.data(), got);
            }
        } catch (const FileError& error) {
            report_.Unreadable(path, "", UnreadReason::Other, std::string("read failed part way: ") + error.what());
        }
        scanner.Finish();
        return true;
    }

    Platform& platform_;
    VerifyReport& report_;
    std::vector<std::optional<FolderId>> ancestry_;
};

}  // namespace

void DescribeScope(Platform& platform, ScanScope scope, ReportHeader& header) {
    header.places.clear();
    if (scope == ScanScope::FixedDrives) {
        header.scope = "fixed drives";
        for (const DriveRoot& drive : platform.Drives())
            if (drive.type == DriveType::Fixed) header.places.push_back(DriveName(drive) + "\\");
        return;
    }
    header.scope = "job places";
    for (const JobPlace& place : JobPlacesScanned()) header.places.push_back(place.folder + place.pattern);
}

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
