#include "jobs/ArchiveJobs.h"

#include <algorithm>
#include <vector>

#include "jobs/RefusalLines.h"
#include "jobs/RunProblems.h"
#include "log/EscapedName.h"
#include "platform/FolderUtils.h"
#include "platform/HeldFolder.h"
#include "platform/WorkCopy.h"
#include "protect/ListFileProtection.h"
#include "protect/QueueFileProtection.h"
#include "zip/ZipArchive.h"
#include "util/NameCompare.h"
#include "util/StringFormat.h"

namespace kov {
namespace {

constexpr int kCopyBufferSize = 65535;
constexpr int kDefaultCompression = -1;

const std::vector<std::string> kQueueMembers{"order1.que", "charge1.que", "charge1u.que"};
const std::vector<std::string> kListFileMembers{"Deposit.lst", "cqedit.lst", "svcrdit.lst"};
const char* const kWeekdayCodes[] = {"su", "mo", "tu", "we", "th", "fr", "sa"};

// The drive root that holds the scratch folder, where a scratch folder
// another user renamed is looked for.
constexpr const char* kScratchParent = "c:\\";
// What the scratch folder's mark says. No member's or work copy's name can
// be that of the mark.
constexpr const char* kScratchMarkText = "Scratch folder of the KOV PCI DSS Utility; removed by its next run.\r\n";

// The order in which a pass counts an archive, announces it in the log and
// tests that it still exists.
enum class CountOrder { CountAnnounceTest, TestAnnounceCount, CountTestAnnounce };
enum class MemberSet { Queue, ListFiles, ChangeNames };
enum class Processor { Queue, ListFile };

// One pass over a kind of archive, with the texts of its log lines.
struct ArchivePass {
    const char* pattern;  // appended to the job folder; null: the seven report archives
    CountOrder order;
    const char* archiveLine;  // %s: the archive's full path
    MemberSet members;
    Processor processor;
    const char* openErrorLine;  // %s: the file's name, then the job folder or the archive
    bool errorNamesJobFolder;
    const char* fileLine;  // %s: the file's name
};

struct ArchiveJob {
    const char* folder;
    std::vector<ArchivePass> passes;
    const char* startLine;
    const char* folderMissingLine;
    const char* completeLine;  // %d: archives, then files
};

const ArchivePass kBPass{"\\B*.zip",
                         CountOrder::CountAnnounceTest,
                         "Processing Archive %s\r\n",
                         MemberSet::Queue,
                         Processor::Queue,
                         "ERROR Encryption Failed on File: %s in %s\r\n",
                         true,
                         "Processing File %s\r\n"};
const ArchivePass kReportPass{nullptr,
                              CountOrder::TestAnnounceCount,
                              "Processing Archive %s\r\n",
                              MemberSet::ListFiles,
                              Processor::ListFile,
                              "ERROR Process Failed on File: %s in %s\r\n",
                              false,
                              "Processing File %s\r\n"};
const ArchivePass kBKPass{"\\BK*.zip",
                          CountOrder::CountTestAnnounce,
                          "Processing Archive %s \r\n",
                          MemberSet::Queue,
                          Processor::Queue,
                          "ERROR Encryption Failed on File: %s in %s\r\n",
                          false,
                          "Processing File %s\r\n"};
const ArchivePass kRPPass{"\\RP*.zip",
                          CountOrder::CountTestAnnounce,
                          "Processing Archive %s\r\n",
                          MemberSet::ListFiles,
                          Processor::ListFile,
                          "ERROR: Process Failed on File: %s in %s\r\n",
                          false,
                          "Processing File %s\r\n"};
const ArchivePass kChangePass{"\\Chg*.zip",
                              CountOrder::CountTestAnnounce,
                              "Processing Archive %s \r\n",
                              MemberSet::ChangeNames,
                              Processor::Queue,
                              "ERROR Encryption Failed on File: %s in %s\r\n",
                              false,
                              "Processing File %s \r\n"};

const ArchiveJob kDDriveJob{"c:\\ddrive",
                            {kBPass, kReportPass},
                            "DDrive Processing Start: \r\n",
                            "DDrive folder does not exist: \r\n",
                            "DDrive Processing Complete Archives: %d Files %d \r\n"};
const ArchiveJob kZBackJob{"c:\\bdrive\\zback",
                           {kBKPass, kRPPass},
                           "ZBack Processing Start: \r\n",
                           "Zback folder does not exist: \r\n",
                           "ZBack Processing Complete: Archives: %d Files: %d\r\n"};
const ArchiveJob kDDriveChgJob{"c:\\ddrive",
                               {kChangePass},
                               "DDrive Chg Archive Processing Start: \r\n",
                               "DDrive folder does not exist: \r\n",
                               "DDrive Chg Archive Processing Complete: Archives: %d Files: %d\r\n"};

// The seven report archives, one a weekday.
constexpr const char* kReportFolder = "C:\\ddrive";
std::vector<std::string> ReportArchiveNames() {
    std::vector<std::string> names;
    for (const char* code : kWeekdayCodes) names.push_back(StringFormat("rept-%s.zip", code));
    return names;
}

struct Candidate {
    std::string name;
    std::string path;
    bool isLink = false;
};

// The member names of a change archive: the first five characters of its
// name followed by 01.que to 32.que.
std::vector<std::string> ChangeMemberNames(const std::string& archiveName) {
    const std::string prefix = archiveName.substr(0, 5);
    std::vector<std::string> names;
    for (int day = 1; day <= 32; ++day) names.push_back(prefix + StringFormat("%02d.que", day));
    return names;
}

std::vector<std::string> MembersOf(const ArchivePass& pass, const Candidate& archive) {
    switch (pass.members) {
    case MemberSet::Queue: return kQueueMembers;
    case MemberSet::ListFiles: return kListFileMembers;
    case MemberSet::ChangeNames: return ChangeMemberNames(archive.name);
    }
    return {};
}

class ArchivePassRun {
public:
    ArchivePassRun(const JobContext& context, ZipArchive& zip, const ArchiveJob& job, const ArchivePass& pass)
        : context_(context), platform_(context.platform), log_(context.log), zip_(zip), job_(job), pass_(pass) {}

    // False when the scratch folder could not be made: the job ends there.
    bool Run() {
        for (const Candidate& archive : Candidates()) {
            if (!CountAndAnnounce(archive)) continue;
            if (archive.isLink || IsLink(platform_, archive.path)) {
                log_.Append(StringFormat(kFileIsLinkLine, EscapedName(archive.name).c_str(),
                                         EscapedName(archive.path).c_str()));
                RecordSkippedLink(context_.counters, archive.path);
                continue;
            }
            if (!PrepareScratchFolder()) return false;
            try {
                UpdateArchive(archive, ExtractMembers(archive));
            } catch (...) {
                // What ends the run (a full disk) leaves nothing unpacked.
                LetGoOfScratchFolder();
                throw;
            }
            LetGoOfScratchFolder();
            ReportWriterSearches(context_);
        }
        return true;
    }

    int archives = 0;
    int files = 0;

private:
    std::vector<Candidate> Candidates() {
        std::vector<Candidate> candidates;
        if (!pass_.pattern) {
            for (const std::string& name : ReportArchiveNames()) candidates.push_back({name, std::string(kReportFolder) + "\\" + name});
            return candidates;
        }
        for (const FindEntry& entry : platform_.Find(std::string(job_.folder) + pass_.pattern))
            if (!IsDotName(entry.name) && (entry.isLink || !entry.isFolder))
                candidates.push_back({entry.name, std::string(job_.folder) + "\\" + entry.name, entry.isLink});
        return candidates;
    }

    // False when the archive has gone and is to be skipped.
    bool CountAndAnnounce(const Candidate& archive) {
        const auto announce = [&] {
            log_.Append(StringFormat(pass_.archiveLine, EscapedName(archive.path).c_str()));
        };
        const auto exists = [&] { return platform_.Status(archive.path).has_value(); };
        switch (pass_.order) {
        case CountOrder::CountAnnounceTest:
            ++archives;
            announce();
            return exists();
        case CountOrder::TestAnnounceCount:
            if (!exists()) return false;
            announce();
            ++archives;
            return true;
        case CountOrder::CountTestAnnounce:
            ++archives;
            if (!exists()) return false;
            announce();
            return true;
        }
        return false;
    }

    // The scratch folder will hold clear card data: it is refused when it is
    // a link or another user's folder.
    bool PrepareScratchFolder() {
        if (IsLink(platform_, kScratchFolder)) {
            log_.Append(StringFormat(kFolderIsLinkLine, kScratchFolder));
            RecordSkippedLink(context_.counters, kScratchFolder);
            return false;
        }
        if (FolderExists(platform_, kScratchFolder) && !IsOwnFolder(platform_, kScratchFolder)) {
            log_.Append(StringFormat(kScratchNotOwnLine, kScratchFolder));
            context_.counters.skipped.push_back({kScratchFolder, "belongs to another user"});
            return false;
        }
        if (!FolderExists(platform_, kScratchFolder)) {
            if (!CreateFolder(platform_, kScratchFolder)) return ScratchFolderNotMade("could not be created");
        } else if (const IoStatus made = platform_.MakeFolderPrivate(kScratchFolder); !made.ok()) {
            // A folder left from before may let others in, to read or swap
            // what is unpacked: it is made as private as a new one first.
            log_.Append(StringFormat(kScratchNotPrivateLine, made.Text().c_str(), kScratchFolder));
            context_.counters.skipped.push_back({kScratchFolder, made.Text()});
            return false;
        }
        // Held from here on, so that all the archive's work stays in this
        // folder even when another user renames it.
        scratch_ = platform_.HoldFolder(kScratchFolder);
        if (!scratch_) return ScratchFolderNotMade("could not be opened");
        scratchMoved_ = false;
        EmptyFolder(platform_, kScratchFolder);
        if (const IoStatus marked = MarkScratchFolder(); !marked.ok()) return ScratchFolderNotMade(marked.Text());
        return true;
    }

    // False, for the job to end there.
    bool ScratchFolderNotMade(const std::string& why) {
        log_.Append(StringFormat(kScratchNotMadeLine, why.c_str(), kScratchFolder));
        context_.counters.skipped.push_back({kScratchFolder, why});
        return false;
    }

    IoStatus MarkScratchFolder() {
        Opened mark = platform_.CreateWrite(ScratchPath(kScratchFolderMark));
        if (!mark.file) return mark.status;
        try {
            mark.file->Write(kScratchMarkText, std::char_traits<char>::length(kScratchMarkText));
            mark.file->Close();
        } catch (const FileError& error) {
            return {IoStatus::Code::Other, error.what()};
        }
        return {};
    }

    // Whether another user renamed the scratch folder since it was prepared.
    // The archive then stops, is left for the next run, and what it
    // unpacked goes at once, through the folder held, wherever it now is.
    bool ScratchFolderMoved(const Candidate& archive) {
        if (scratchMoved_) return true;
        if (scratch_->AtItsPath()) return false;
        scratchMoved_ = true;
        log_.Append(StringFormat(kScratchMovedLine, kScratchFolder, EscapedName(archive.path).c_str()));
        context_.counters.errors.push_back({archive.path, "the scratch folder was renamed by another program"});
        EmptyFolder(platform_, kScratchFolder);
        return true;
    }

    // Empties the scratch folder through the folder held; one another user
    // renamed is found on the drive's root by what it is and removed.
    void LetGoOfScratchFolder() {
        EmptyFolder(platform_, kScratchFolder);
        const bool moved = !scratch_->AtItsPath();
        const FolderId identity = scratch_->Identity();
        scratch_.reset();
        if (!moved) return;
        for (const FindEntry& entry : platform_.Find(std::string(kScratchParent) + "*")) {
            const std::string path = kScratchParent + entry.name;
            if (!IsDotName(entry.name) && entry.isFolder && !entry.isLink && platform_.FolderIdentity(path) == identity)
                platform_.RemoveFolder(path);
        }
    }

    // A member unpacked into the scratch folder: its index in the archive,
    // its name as stored, and the scratch file's name: the stored name, and
    // for every further copy of a name the archive holds more than once the
    // copy's number, "~" and the stored name, so each copy has a file of its
    // own.
    struct Unpacked {
        int index;
        std::string stored;
        std::string scratchName;
    };

    // Every copy of each member name, in name order ignoring case and each
    // name's copies in directory order. An archive that cannot be opened is
    // reported, since whatever card data it holds stays in the clear.
    std::vector<Unpacked> ExtractMembers(const Candidate& archive) {
        std::vector<Unpacked> unpacked;
        zip_.OpenArchive(archive.path);
        if (!zip_.IsArchiveOpen()) {
            log_.Append(StringFormat("ERROR Processing Archive %s\r\n", EscapedName(archive.path).c_str()));
            context_.counters.errors.push_back({archive.path, "could not be opened as an archive"});
            return unpacked;
        }
        for (const std::string& name : MembersOf(pass_, archive)) {
            const std::vector<int> copies = zip_.FindMembers(name);
            for (std::size_t copy = 0; copy < copies.size() && !ScratchFolderMoved(archive); ++copy) {
                const std::string stored = zip_.StoredName(copies[copy]);
                const std::string scratchName =
                    copy == 0 ? stored : StringFormat("%zu~%s", copy + 1, stored.c_str());
                if (Extract(archive, copies[copy], stored, scratchName))
                    unpacked.push_back({copies[copy], stored, scratchName});
            }
        }
        zip_.CloseArchive();
        std::stable_sort(unpacked.begin(), unpacked.end(), [](const Unpacked& a, const Unpacked& b) {
            return Folded(a.stored) < Folded(b.stored);
        });
        return unpacked;
    }

    // A member that is not extracted keeps whatever card data it holds: an
    // error of the run, with the true reason.
    bool Extract(const Candidate& archive, int index, const std::string& stored, const std::string& scratchName) {
        const Extraction extraction = zip_.ExtractMember(index, ScratchPath(scratchName), kCopyBufferSize);
        if (extraction.Done()) return true;
        const char* line =
            extraction.ending == Extraction::Ending::NoRoom ? kMemberLeftLine : kMemberNotExtractedLine;
        log_.Append(StringFormat(line, EscapedName(extraction.why).c_str(), EscapedName(stored).c_str(),
                                 EscapedName(archive.path).c_str()));
        context_.counters.errors.push_back({MemberPlace(archive, stored), extraction.why});
        return false;
    }

    // Processes the files the extraction wrote, then writes every processed
    // one back in place of its member in one rewrite of the archive. Only
    // those files go back: a file an earlier archive left behind (one that
    // could not be deleted) is not this archive's own.
    void UpdateArchive(const Candidate& archive, const std::vector<Unpacked>& unpacked) {
        std::vector<const Unpacked*> processed;
        for (const Unpacked& member : unpacked) {
            if (ScratchFolderMoved(archive)) return;
            ++files;
            const std::string& name = member.stored;
            log_.Append(StringFormat(pass_.fileLine, EscapedName(name).c_str()));
            const std::string place = MemberPlace(archive, name);
            const std::string scratchPath = ScratchPath(member.scratchName);
            try {
                const ProcessResult result = Process(scratchPath, place);
                if (result.Done()) {
                    processed.push_back(&member);
                    continue;
                }
                ReportProcessFailure(context_, result, member.scratchName, scratchPath, place);
            } catch (const FileError& error) {
                ReportFileErrorOnFile(context_, error, place);
            }
            log_.Append(StringFormat("ERROR Processing File %s\r\n", EscapedName(name).c_str()));
        }
        if (processed.empty() || ScratchFolderMoved(archive)) return;

        const std::string blamed = pass_.errorNamesJobFolder ? std::string(job_.folder) : archive.path;
        zip_.OpenArchive(archive.path);
        if (!zip_.IsArchiveOpen()) {
            for (const Unpacked* member : processed) {
                log_.Append(StringFormat(pass_.openErrorLine, EscapedName(member->stored).c_str(), EscapedName(blamed).c_str()));
                context_.counters.errors.push_back({MemberPlace(archive, member->stored), "the archive could not be reopened"});
            }
            return;
        }
        bool added = true;
        for (const Unpacked* member : processed) {
            zip_.DeleteMember(member->index);
            added = zip_.AddFileAsMember(ScratchPath(member->scratchName), member->stored, kDefaultCompression) && added;
        }
        const bool written = zip_.CloseArchive() && added;
        if (const IoStatus& writtenMeanwhile = zip_.WrittenWhileReplaced(); !writtenMeanwhile.ok()) {
            const bool keptAfterEnd = writtenMeanwhile.code() == IoStatus::Code::WrittenWhileReplaced;
            log_.Append(StringFormat(keptAfterEnd ? kArchiveWrittenWhileReplacedLine : kOpenedWhileReplacedLine,
                                     EscapedName(archive.name).c_str(), EscapedName(archive.path).c_str()));
            context_.counters.errors.push_back({archive.path, writtenMeanwhile.Text()});
            ++context_.counters.fileErrors;
        }
        if (zip_.ChangedMeanwhile())
            log_.Append(StringFormat(kFileChangedLine, EscapedName(archive.name).c_str(),
                                     EscapedName(archive.path).c_str()));
        if (written) return;
        const std::string notWritten =
            zip_.ChangedMeanwhile() ? IoStatus(IoStatus::Code::Changed).Text() : "could not be written back";
        for (const Unpacked* member : processed) {
            log_.Append(StringFormat("ERROR Zip Failed on File: %s to %s\r\n", EscapedName(member->stored).c_str(),
                                    EscapedName(blamed).c_str()));
            context_.counters.errors.push_back({MemberPlace(archive, member->stored), notWritten});
        }
    }

    static std::string ScratchPath(const std::string& name) { return std::string(kScratchFolder) + "\\" + name; }
    // A member as the outcome and a dry run name it.
    static std::string MemberPlace(const Candidate& archive, const std::string& name) {
        return archive.path + ", member " + name;
    }

    ProcessResult Process(const std::string& path, const std::string& member) {
        FileChanges changes{FileChanges::Kind::LinesChanged};
        ProcessResult result;
        switch (pass_.processor) {
        case Processor::Queue: {
            QueueFileChanges queue;
            result = ProtectQueueFile(platform_, context_.keys, path, &queue, context_.reserve);
            changes = {FileChanges::Kind::RecordsChanged, queue.records, queue.sizeBefore, queue.sizeAfter};
            break;
        }
        case Processor::ListFile: result = ProtectListFile(platform_, path, &changes.count, context_.reserve); break;
        }
        if (result.Done() && context_.reportChanges) context_.reportChanges(member, changes);
        return result;
    }

    const JobContext& context_;
    Platform& platform_;
    ActivityLog& log_;
    ZipArchive& zip_;
    const ArchiveJob& job_;
    const ArchivePass& pass_;
    std::unique_ptr<HeldFolder> scratch_;
    bool scratchMoved_ = false;
};

// The frame of every archive job: its passes between the start and the
// completion line; the counts reach the run counters once, at the end.
int RunArchiveJob(const JobContext& context, const ArchiveJob& job) {
    ActivityLog& log = context.log;
    log.Append(job.startLine);
    if (RefuseAmbiguousFolder(context, job.folder)) {
        log.Append(StringFormat(job.completeLine, 0, 0));
        return 1;
    }
    if (IsLink(context.platform, job.folder)) {
        log.Append(StringFormat(kFolderIsLinkLine, job.folder));
        RecordSkippedLink(context.counters, job.folder);
        log.Append(StringFormat(job.completeLine, 0, 0));
        return 1;
    }
    if (!FolderExists(context.platform, job.folder)) {
        log.Append(job.folderMissingLine);
        log.Append(StringFormat(job.completeLine, 0, 0));
        return 1;
    }
    ZipArchive zip(context.platform, context.reserve);
    int archives = 0;
    int files = 0;
    for (const ArchivePass& pass : job.passes) {
        ArchivePassRun run(context, zip, job, pass);
        if (!run.Run()) return 0;
        archives += run.archives;
        files += run.files;
    }
    log.Append(StringFormat(job.completeLine, archives, files));
    context.counters.archives += archives;
    context.counters.files += files;
    return 1;
}

// A folder an earlier run made as its scratch folder and another user
// renamed: emptied and removed. It is known by the mark inside, which only
// the running user can have put in a folder of its own, never by its name.
void RemoveRenamedScratchFolder(Platform& platform, const std::string& path) {
    std::unique_ptr<HeldFolder> held = platform.HoldFolder(path);
    if (!held) return;
    const auto mark = platform.Status(path + "\\" + kScratchFolderMark);
    if (!mark || mark->isLink || mark->isFolder || mark->ownedByOther) return;
    EmptyFolder(platform, path);
    const FolderId identity = held->Identity();
    held.reset();
    if (platform.FolderIdentity(path) == identity) platform.RemoveFolder(path);
}

}  // namespace

int ProcessDDriveJob(const JobContext& context) { return RunArchiveJob(context, kDDriveJob); }

int ProcessZBackJob(const JobContext& context) { return RunArchiveJob(context, kZBackJob); }

int ProcessDDriveChgJob(const JobContext& context) { return RunArchiveJob(context, kDDriveChgJob); }

void RemoveArchiveWorkFiles(Platform& platform) {
    for (const ArchiveJob* job : {&kDDriveJob, &kZBackJob, &kDDriveChgJob})
        for (const ArchivePass& pass : job->passes)
            WorkCopy::RemoveLeftovers(platform, job->folder, pass.pattern ? pass.pattern + 1 : "rept-*.zip");
    if (IsOwnFolder(platform, kScratchFolder)) EmptyFolder(platform, kScratchFolder);
    for (const FindEntry& entry : platform.Find(std::string(kScratchParent) + "*")) {
        const std::string path = kScratchParent + entry.name;
        if (!IsDotName(entry.name) && entry.isFolder && !entry.isLink && !EqualsIgnoreCase(path, kScratchFolder))
            RemoveRenamedScratchFolder(platform, path);
    }
}

std::vector<JobPlace> ArchiveJobPlaces() {
    std::vector<JobPlace> places;
    for (const ArchiveJob* job : {&kZBackJob, &kDDriveJob, &kDDriveChgJob}) {
        for (const ArchivePass& pass : job->passes) {
            if (pass.pattern) {
                places.push_back({job->folder, pass.pattern});
                continue;
            }
            // The job's own spelling of the folder, so a scan names every
            // file there one way.
            for (const std::string& name : ReportArchiveNames()) places.push_back({job->folder, "\\" + name});
        }
    }
    return places;
}

}  // namespace kov
