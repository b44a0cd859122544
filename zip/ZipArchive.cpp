/*
 * Updates one ZIP archive through libzip: members are found by index, then extracted, deleted or
 * added between OpenArchive and CloseArchive. Deletes and adds only wait in libzip until the close
 * writes them together. A failed add sets updateFailed_, and the close then discards the whole
 * update, deletes included. Extraction works at once and does not change the archive. The names
 * held, pending adds among them, are tracked so that each added file gets a name of its own.
 */
#include "zip/ZipArchive.h"

#include <zip.h>

#include <algorithm>

#include "zip/ExpansionBound.h"
#include "zip/MemberFailure.h"
#include "zip/ZipFileSource.h"
#include "util/FileError.h"
#include "util/NameCompare.h"

namespace kov {
namespace {

// What deflate means by its default level (-1); libzip's own default is its
// best and slowest level.
constexpr zip_uint32_t kZlibDefaultLevel = 6;

std::string WithBackslashes(std::string name) {
    std::replace(name.begin(), name.end(), '/', '\\');
    return name;
}

// How FindMember compares a name.
std::string NameKey(const std::string& name) { return Folded(WithBackslashes(name)); }

// c:\PCITEMP\2~order1.que as order1.que -> PCITEMP/order1.que
std::string MemberNameOf(const std::string& path, const std::string& name) {
    // With no separator find_last_of gives npos, and npos + 1 is 0: the folder is empty and the
    // member is called just name.
    std::string folder = path.substr(0, path.find_last_of("\\/") + 1);
    if (folder.size() >= 2 && folder[1] == ':') folder.erase(0, 2);
    if (!folder.empty() && (folder[0] == '\\' || folder[0] == '/')) folder.erase(0, 1);
    std::replace(folder.begin(), folder.end(), '\\', '/');
    return folder + name;
}

// Unix permission bits in the high half, the DOS attribute byte in the low.
zip_uint32_t ExternalAttributes(bool readOnly) {
    constexpr zip_uint32_t kRegularFile = 0100000;
    constexpr zip_uint32_t kDosReadOnly = 0x01;
    constexpr zip_uint32_t kDosArchive = 0x20;
    const zip_uint32_t mode = kRegularFile | (readOnly ? 0444 : 0644);
    // A read-only file gets mode 0100444 above the DOS byte 0x21, a writable one 0100644 above
    // 0x20.
    return (mode << 16) | kDosArchive | (readOnly ? kDosReadOnly : 0);
}

Extraction NotExtracted(std::string why) { return {Extraction::Ending::NotExtracted, std::move(why)}; }

// Copies the member's stream into out, never more than its stated size:
// what a stream yields beyond it is damage, not data. Empty when the copy
// is whole, else why not.
std::string CopyMember(zip_file_t& member, File& out, zip_uint64_t statedSize, std::size_t bufferSize) {
    std::vector<char> buffer(bufferSize);
    zip_uint64_t written = 0;
    for (;;) {
        // One byte past the stated size shows a stream that goes on.
        const zip_uint64_t wanted = std::min<zip_uint64_t>(buffer.size(), statedSize - written + 1);
        // For a stated size of 10 and a buffer of 4 the requests are 4, 4, 3 and 1: the third
        // yields the last 2 bytes, and the fourth must yield 0.
        const zip_int64_t got = zip_fread(&member, buffer.data(), wanted);
        if (got < 0) return MemberFailure(zip_error_code_zip(zip_file_get_error(&member))).what();
        if (got == 0) break;
        const auto taken = static_cast<zip_uint64_t>(got);
        // Checked before the write, so no excess byte reaches the file. It also keeps written at
        // or below statedSize, without which the unsigned subtraction above would wrap.
        if (written + taken > statedSize) return "damaged: it holds more than its stated size";
        out.Write(buffer.data(), static_cast<std::size_t>(taken));
        written += taken;
    }
    if (written < statedSize) return "damaged: it holds less than its stated size";
    return "";
}

}  // namespace

// Claims the chosen name in heldNames_ at once, so that two files added before the close cannot
// get the same one. The archive's own names are read at the first add only; from then on this
// method and DeleteMember keep the set current.
std::string ZipArchive::FreeMemberName(const std::string& name) {
    if (!namesRead_) {
        const zip_int64_t count = zip_get_num_entries(archive_, 0);
        // A member already deleted gives a null name here, so its name counts as free.
        for (zip_int64_t i = 0; i < count; ++i)
            if (const char* stored = zip_get_name(archive_, static_cast<zip_uint64_t>(i), ZIP_FL_ENC_RAW))
                heldNames_.insert(NameKey(stored));
        namesRead_ = true;
    }
    std::string free = name;
    if (heldNames_.count(NameKey(name))) {
        const std::size_t slash = name.rfind('/');
        const std::string folder = slash == std::string::npos ? std::string() : name.substr(0, slash + 1);
        const std::string file = name.substr(folder.size());
        // The number is kept between calls, by reference. With PCITEMP/a.que and PCITEMP/2/a.que
        // held, the next copy becomes PCITEMP/3/a.que and the one after it starts looking at 3,
        // not at 2 again.
        int& copy = nextCopy_.try_emplace(NameKey(name), 2).first->second;
        for (;; ++copy) {
            free = folder + std::to_string(copy) + "/" + file;
            if (!heldNames_.count(NameKey(free))) break;
        }
    }
    heldNames_.insert(NameKey(free));
    return free;
}

ZipArchive::ZipArchive(Platform& platform, const SpaceReserve& reserve) : platform_(platform), reserve_(reserve) {}

// Pending changes are dropped here; only CloseArchive writes them.
ZipArchive::~ZipArchive() {
    if (archive_) zip_discard(archive_);
}

// An archive still open is closed first, which writes its pending changes. A failure is not told
// here: archive_ just stays null.
void ZipArchive::OpenArchive(const std::string& path) {
    if (archive_) CloseArchive();
    const auto status = platform_.Status(path);
    if (!status || status->isFolder || status->readOnly) return;
    Opened opened = platform_.OpenRead(path);
    if (!opened.file) return;
    zip_error_t error;
    zip_error_init(&error);
    if (zip_source_t* source = MakeZipFileSource(platform_, std::move(opened.file), path, reserve_, &error,
                                                      &writtenWhileReplaced_)) {
        // An archive whose central directory and local headers disagree is
        // refused: other tools read its members by the local headers, and a
        // rewrite from the directory would make them unreadable. libzip
        // checks the headers before the names, so a refusal for a name that
        // occurs twice means the headers agreed, and such an archive opens.
        archive_ = zip_open_from_source(source, ZIP_CHECKCONS, &error);
        if (!archive_ && zip_error_code_zip(&error) == ZIP_ER_EXISTS) {
            zip_error_fini(&error);
            zip_error_init(&error);
            archive_ = zip_open_from_source(source, 0, &error);
        }
        // libzip takes the source over only when the open succeeds. That is why the second try
        // could use it again, and why it must be freed here after a failure.
        if (!archive_) zip_source_free(source);
    }
    zip_error_fini(&error);
    updateFailed_ = false;
    namesRead_ = false;
    heldNames_.clear();
    nextCopy_.clear();
}

std::string ZipArchive::StoredName(int index) {
    const char* stored = archive_ && index >= 0 ? zip_get_name(archive_, static_cast<zip_uint64_t>(index), ZIP_FL_ENC_RAW) : nullptr;
    return stored ? stored : "";
}

// An index stays good until the close, even after DeleteMember: libzip keeps the deleted member's
// place and gives null for its name, so it is not found again and the others do not shift.
std::vector<int> ZipArchive::FindMembers(const std::string& name) {
    std::vector<int> found;
    if (!archive_) return found;
    const std::string wanted = WithBackslashes(name);
    const zip_int64_t count = zip_get_num_entries(archive_, 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        const char* stored = zip_get_name(archive_, static_cast<zip_uint64_t>(i), ZIP_FL_ENC_RAW);
        if (stored && EqualsIgnoreCase(WithBackslashes(stored), wanted)) found.push_back(static_cast<int>(i));
    }
    return found;
}

int ZipArchive::FindMember(const std::string& name) {
    const std::vector<int> found = FindMembers(name);
    return found.empty() ? -1 : found.front();
}

// The checks run from the cheapest on, and the target is not touched before CreateWrite: a member
// refused earlier leaves a file already there as it was. Once the target is created, a failed copy
// or close deletes it.
Extraction ZipArchive::ExtractMember(int index, const std::string& target, int bufferSize) {
    if (!archive_ || index < 0) return NotExtracted("not in the archive");
    zip_stat_t stat;
    zip_stat_init(&stat);
    // Both sizes must be known: the bomb check compares them, and the room check and the copy rely
    // on the unpacked one.
    constexpr zip_uint64_t kSizes = ZIP_STAT_SIZE | ZIP_STAT_COMP_SIZE;
    if (zip_stat_index(archive_, static_cast<zip_uint64_t>(index), 0, &stat) != 0 || (stat.valid & kSizes) != kSizes)
        return NotExtracted("damaged: its size cannot be read");
    if (IsLikelyBomb(stat.size, stat.comp_size))
        return NotExtracted(LikelyBombReason("ZIP", stat.size, stat.comp_size));
    const std::string folder = target.substr(0, target.rfind('\\'));
    if (auto noRoom = NoRoomFor(platform_, folder, static_cast<std::int64_t>(stat.size), reserve_))
        return {Extraction::Ending::NoRoom, std::move(*noRoom)};
    zip_file_t* member = zip_fopen_index(archive_, static_cast<zip_uint64_t>(index), 0);
    if (!member) return NotExtracted(MemberFailure(zip_error_code_zip(zip_get_error(archive_))).what());

    Opened out = platform_.CreateWrite(target);
    if (!out.file) {
        zip_fclose(member);
        return NotExtracted("not written: " + out.status.Text());
    }
    std::string why;
    try {
        why = CopyMember(*member, *out.file, stat.size, static_cast<std::size_t>(std::max(bufferSize, 1)));
        // Closed inside the try, so that a FileError raised by closing counts as a failed write
        // too.
        out.file->Close();
    } catch (const FileError& error) {
        // Let go before the delete, which our own open handle could block.
        out.file.reset();
        zip_fclose(member);
        platform_.DeleteFile(target);
        // Another write error costs only this member; a full disk concerns the caller's whole run.
        if (error.cause() == FileError::Cause::DiskFull) throw;
        return NotExtracted(std::string("not written: ") + error.what());
    }
    out.file.reset();
    // The CRC of the whole member is checked when it is closed.
    const int closed = zip_fclose(member);
    // A reason found while copying wins, since a copy that stopped midway leaves the check sum
    // nothing whole to judge.
    if (why.empty() && closed != 0) why = MemberFailure(closed).what();
    if (why.empty()) return {};
    platform_.DeleteFile(target);
    return NotExtracted(why);
}

bool ZipArchive::DeleteMember(int index) {
    if (!archive_ || index < 0) return false;
    // Read before the delete, after which libzip no longer gives the name.
    const std::string stored = StoredName(index);
    if (zip_delete(archive_, static_cast<zip_uint64_t>(index)) != 0) return false;
    // Erases one entry, not all equal ones: a name stored twice stays held until both members are
    // deleted. If the names have not been read yet, there is nothing to erase.
    if (const auto held = heldNames_.find(NameKey(stored)); held != heldNames_.end()) heldNames_.erase(held);
    return true;
}

bool ZipArchive::AddFileAsMember(const std::string& path, int level) {
    return AddFileAsMember(path, path.substr(path.find_last_of("\\/") + 1), level);
}

bool ZipArchive::AddFileAsMember(const std::string& path, const std::string& name, int level) {
    if (!archive_) return false;
    // The file is opened here only to see that it can be read; the member's
    // source opens it again when the archive closes.
    const auto status = platform_.Status(path);
    const bool readable = status && platform_.OpenRead(path).file;
    zip_source_t* source = readable ? MakeZipMemberSource(platform_, path, zip_get_error(archive_)) : nullptr;
    if (!source) {
        updateFailed_ = true;
        return false;
    }
    const zip_int64_t added = zip_file_add(archive_, FreeMemberName(MemberNameOf(path, name)).c_str(), source, ZIP_FL_ENC_GUESS);
    // Until the add succeeds the source is ours to free; afterwards it belongs to the archive and
    // must not be freed here.
    if (added < 0) {
        zip_source_free(source);
        updateFailed_ = true;
        return false;
    }
    const auto index = static_cast<zip_uint64_t>(added);
    const zip_uint32_t deflateLevel = level < 0 ? kZlibDefaultLevel : static_cast<zip_uint32_t>(level);
    // Marked as Unix so that other tools read the high half of the attributes as permission bits.
    const bool set = zip_set_file_compression(archive_, index, ZIP_CM_DEFLATE, deflateLevel) == 0 &&
                     zip_file_set_mtime(archive_, index, static_cast<time_t>(status->lastWriteTime), 0) == 0 &&
                     zip_file_set_external_attributes(archive_, index, 0, ZIP_OPSYS_UNIX,
                                                      ExternalAttributes(status->readOnly)) == 0;
    // The member is already in the pending update, without all its settings; the flag keeps the
    // close from writing it.
    if (!set) updateFailed_ = true;
    return set;
}

// True also when nothing was pending and so nothing had to be written.
bool ZipArchive::CloseArchive() {
    if (!archive_) return false;
    bool written = false;
    changedMeanwhile_ = false;
    // Cleared before zip_close, because the archive's source fills it in during the commit.
    writtenWhileReplaced_ = {};
    if (updateFailed_) {
        zip_discard(archive_);
    } else if (zip_close(archive_) == 0) {
        written = true;
    } else {
        // The error is read before zip_discard frees it with the archive. Deleting every member
        // ends here too: the source refuses the removal libzip then asks for, and the archive
        // stays as it was.
        changedMeanwhile_ = zip_error_code_zip(zip_get_error(archive_)) == ZIP_ER_CHANGED;
        zip_discard(archive_);
    }
    archive_ = nullptr;
    updateFailed_ = false;
    return written;
}

}  // namespace kov
