#include "verify/VerifyScan.h"

#include <algorithm>
#include <memory>
#include <new>
#include <optional>
#include <set>
#include <string_view>
#include <vector>

#include "jobs/ArchiveJobs.h"
#include "jobs/PlainFolderJobs.h"
#include "platform/HostPlatform.h"
#include "platform/KeptFiles.h"
#include "zip/GzipStream.h"
#include "zip/ZipReader.h"
#include "util/FileError.h"
#include "util/NameCompare.h"
#include "verify/ContentScanner.h"

namespace kov {
namespace {

constexpr std::size_t kPieceSize = 1 << 20;
// Archives and compressed streams are opened inside one another this deep,
// the file's own layer included.
constexpr int kDeepestNesting = 3;
// An archive inside another is copied to a private file to be opened (its
// directory is at its end); a larger one is not copied.
constexpr std::int64_t kLargestNestedArchive = 64 << 20;
// How far before its end a ZIP archive's end record may start: the record
// and the longest comment it can carry.
constexpr std::int64_t kEndRecordReach = 22 + 65535;
constexpr std::size_t kHeadSize = 4;

std::string_view NameOf(std::string_view path) {
    const auto slash = path.find_last_of("\\/");
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

// Queue files carry the record layout whose card fields are judged as fields.
bool IsQueueName(std::string_view name) { return EndsWithIgnoreCase(name, ".que"); }

// The name of what a gzip stream unpacks to: x.que.gz -> x.que, x.tgz -> x.tar.
std::string UnpackedName(std::string_view name) {
    if (EndsWithIgnoreCase(name, ".tgz")) return std::string(name.substr(0, name.size() - 4)) + ".tar";
    if (EndsWithIgnoreCase(name, ".gz")) return std::string(name.substr(0, name.size() - 3));
    return std::string(name) + " unpacked";
}

// A local header, an empty archive's end record, a spanned archive's mark.
bool StartsAsZip(const unsigned char* head, std::size_t size) {
    return size >= 4 && head[0] == 'P' && head[1] == 'K' &&
           ((head[2] == 3 && head[3] == 4) || (head[2] == 5 && head[3] == 6) || (head[2] == 7 && head[3] == 8));
}

std::size_t ReadUpTo(ContentStream& stream, unsigned char* data, std::size_t size) {
    std::size_t got = 0;
    while (got < size) {
        const std::size_t piece = stream.Read(data + got, size - got);
        if (piece == 0) break;
        got += piece;
    }
    return got;
}

// An open file read front to back.
class FileStream : public ContentStream {
public:
    explicit FileStream(File& file) : file_(file) {}
    std::size_t Read(unsigned char* data, std::size_t size) override { return file_.Read(data, size); }

private:
    File& file_;
};

// A stream whose first bytes were read to tell what it is, whole again.
class HeadThenRest : public ContentStream {
public:
    HeadThenRest(const unsigned char* head, std::size_t size, ContentStream& rest)
        : head_(head, head + size), rest_(rest) {}
    std::size_t Read(unsigned char* data, std::size_t size) override {
        if (given_ == head_.size()) return rest_.Read(data, size);
        const std::size_t taken = std::min(size, head_.size() - given_);
        std::copy_n(head_.begin() + static_cast<std::ptrdiff_t>(given_), taken, data);
        given_ += taken;
        return taken;
    }

private:
    std::vector<unsigned char> head_;
    std::size_t given_ = 0;
    ContentStream& rest_;
};

// How sure a file's content makes it that the file is a ZIP archive.
enum class ZipSign { None, EndRecord, Certain };

// Reads the head and, when it does not tell, the tail, where an archive with
// something before it (a self-extracting one) keeps its end record. Leaves
// the file at its start.
ZipSign ZipSignOf(File& file, std::string_view name) {
    unsigned char head[kHeadSize];
    const std::size_t got = file.Read(head, sizeof head);
    ZipSign sign = StartsAsZip(head, got) || EndsWithIgnoreCase(name, ".zip") ? ZipSign::Certain : ZipSign::None;
    if (sign == ZipSign::None) {
        const std::int64_t size = file.Size();
        const std::int64_t reach = std::min(size, kEndRecordReach);
        std::vector<unsigned char> tail(static_cast<std::size_t>(reach));
        file.Seek(size - reach);
        tail.resize(file.Read(tail.data(), tail.size()));
        constexpr std::string_view kEndRecord("PK\x05\x06", 4);
        if (std::search(tail.begin(), tail.end(), kEndRecord.begin(), kEndRecord.end()) != tail.end())
            sign = ZipSign::EndRecord;
    }
    file.Seek(0);
    return sign;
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
    VerifyScan(Platform& platform, VerifyReport& report, std::string scratchFolder)
        : platform_(platform), report_(report), scratchFolder_(std::move(scratchFolder)) {}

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
                report_.Listed(path);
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
            report_.Listed(path);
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

    // A file is read by what it holds, whatever its name: a ZIP archive
    // member by member, a gzip stream unpacked, anything else as it is.
    void ScanFile(const std::string& path) {
        const Opened opened = platform_.OpenRead(path);
        if (!opened.file) {
            report_.Unreadable(path, "", ReasonOf(opened.status),
                               "cannot be opened for reading: " + opened.status.Text());
            return;
        }
        File& file = *opened.file;
        const std::string_view name = NameOf(path);
        std::string failure;
        try {
            if (const ZipSign sign = ZipSignOf(file, name); sign != ZipSign::None) {
                ZipReader archive(platform_);
                failure = archive.Open(file);
                if (failure.empty()) {
                    ScanMembers(path, "", archive, 1);
                    return;
                }
                // An end record alone was likely a chance match in another
                // kind of file.
                if (sign == ZipSign::EndRecord) failure.clear();
                file.Seek(0);
            }
        } catch (const FileError& error) {
            NotRead(path, "", error);
            return;
        }
        FileStream stream(file);
        ScanStream(path, "", std::string(name), stream, 0);
        // Whatever it holds is still on the drive: its bytes were searched
        // as they are.
        if (!failure.empty()) report_.ArchiveNotOpened(path, "", failure);
    }

    void ScanMembers(const std::string& path, const std::string& chain, ZipReader& archive, int depth) {
        const auto members = archive.Members();
        for (std::size_t i = 0; i < members.size() && !Stopped(); ++i) {
            const std::string member = NestedMemberName(chain, members[i].name);
            report_.Listed(path, member, members[i].nameCoding);
            if (members[i].isFolder) continue;
            std::unique_ptr<ContentStream> content;
            try {
                content = archive.OpenMember(i);
            } catch (const UnreadableContent& unread) {
                NotRead(path, member, unread);
                continue;
            }
            ScanStream(path, member, members[i].name, *content, depth);
        }
    }

    // Content at depth archives or streams inside the file: an archive or a
    // gzip stream in it is opened while the depth allows, the rest searched.
    // A file's own archive was opened from the file.
    void ScanStream(const std::string& path, const std::string& chain, const std::string& name,
                    ContentStream& stream, int depth) {
        unsigned char head[kHeadSize];
        std::size_t got = 0;
        try {
            got = ReadUpTo(stream, head, sizeof head);
        } catch (const std::exception& error) {
            NotRead(path, chain, error);
            return;
        }
        HeadThenRest content(head, got, stream);
        const bool isZip = depth > 0 && StartsAsZip(head, got);
        if (!isZip && !GzipStream::Starts(head, got)) {
            ScanContent(path, chain, name, content);
            return;
        }
        if (depth >= kDeepestNesting) {
            report_.Unreadable(path, chain, UnreadReason::TooDeep,
                               "too deep: an archive inside " + std::to_string(depth) + " others is not opened");
            return;
        }
        if (isZip) {
            ScanNestedArchive(path, chain, content, depth);
            return;
        }
        const std::string unpacked = UnpackedName(NameOf(name));
        try {
            GzipStream gzip(content);
            ScanStream(path, NestedMemberName(chain, unpacked), unpacked, gzip, depth + 1);
        } catch (const std::bad_alloc&) {
            report_.Unreadable(path, chain, UnreadReason::Other, "cannot be unpacked: no memory");
        }
    }

    // An archive inside another is opened from a private copy with no name,
    // as its directory is at its end.
    void ScanNestedArchive(const std::string& path, const std::string& chain, ContentStream& content, int depth) {
        if (scratchFolder_.empty()) {
            report_.Unreadable(path, chain, UnreadReason::Other,
                               "an archive inside an archive: not opened, as no state folder is set for its copy");
            return;
        }
        Opened copy = CreateUnnamedStateFile(scratchFolder_, path + " > " + chain);
        if (!copy.file) {
            report_.Unreadable(path, chain, UnreadReason::Other,
                               "an archive inside an archive: not opened, as its copy cannot be made: " +
                                   copy.status.Text());
            return;
        }
        File& file = *copy.file;
        try {
            std::vector<unsigned char> piece(kPieceSize);
            std::int64_t copied = 0;
            while (const std::size_t got = content.Read(piece.data(), piece.size())) {
                copied += static_cast<std::int64_t>(got);
                if (copied > kLargestNestedArchive) {
                    report_.Unreadable(path, chain, UnreadReason::TooLarge,
                                       "too large: an archive inside an archive larger than " +
                                           std::to_string(kLargestNestedArchive >> 20) + " MB is not opened");
                    return;
                }
                try {
                    file.Write(piece.data(), got);
                } catch (const FileError& error) {
                    report_.Unreadable(path, chain, UnreadReason::Other,
                                       std::string("an archive inside an archive: not opened, as its copy cannot "
                                                   "be written: ") +
                                           error.what());
                    return;
                }
            }
            file.Seek(0);
        } catch (const std::exception& error) {
            NotRead(path, chain, error);
            return;
        }
        ZipReader archive(platform_);
        const std::string failure = archive.Open(file);
        if (failure.empty()) {
            ScanMembers(path, chain, archive, depth + 1);
            return;
        }
        file.Seek(0);
        FileStream bytes(file);
        ScanContent(path, chain, chain, bytes);
        report_.ArchiveNotOpened(path, chain, failure);
    }

    void ScanContent(const std::string& path, const std::string& chain, const std::string& name,
                     ContentStream& content) {
        report_.BeginItem(path, chain);
        ContentScanner scanner(IsQueueName(name), [&](const CardFind& find) { report_.Find(find); });
        std::vector<unsigned char> piece(kPieceSize);
        try {
            while (!Stopped()) {
                const std::size_t got = content.Read(piece.data(), piece.size());
                if (got == 0) break;
                scanner.Feed(piece.data(), got);
            }
        } catch (const std::exception& error) {
            NotRead(path, chain, error);
        }
        scanner.Finish();
    }

    // Content that stopped being read: its own fault, or its file's.
    void NotRead(const std::string& path, const std::string& chain, const std::exception& error) {
        if (const auto* content = dynamic_cast<const UnreadableContent*>(&error)) {
            report_.Unreadable(path, chain, ReasonOf(content->fault()), error.what());
        } else if (dynamic_cast<const FileError*>(&error)) {
            report_.Unreadable(path, chain, UnreadReason::Other, std::string("read failed part way: ") + error.what());
        } else {
            report_.Unreadable(path, chain, UnreadReason::Other, error.what());
        }
    }

    Platform& platform_;
    VerifyReport& report_;
    const std::string scratchFolder_;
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

void RunVerifyScan(Platform& platform, ScanScope scope, VerifyReport& report, const std::string& scratchFolder) {
    VerifyScan scan(platform, report, scratchFolder);
    if (scope == ScanScope::FixedDrives) {
        scan.ScanFixedDrives();
    } else {
        scan.ScanJobPlaces();
    }
    report.Finish();
}

}  // namespace kov
