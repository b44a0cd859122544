#include "zip/ZipReader.h"

#include <zip.h>

#include <algorithm>

#include "zip/ExpansionBound.h"
#include "zip/MemberFailure.h"
#include "zip/ZipFileSource.h"

namespace kov {
namespace {

std::string ErrorText(zip_error_t* error) { return zip_error_strerror(error); }

// The caller's open file, lent to the archive's source for the reader's life.
class LentFile : public File {
public:
    explicit LentFile(File& file) : file_(file) {}
    std::size_t Read(void* buffer, std::size_t size) override { return file_.Read(buffer, size); }
    void Write(const void* data, std::size_t size) override { file_.Write(data, size); }
    void Seek(std::int64_t offset) override { file_.Seek(offset); }
    std::int64_t Size() override { return file_.Size(); }
    void Sync() override { file_.Sync(); }
    void Close() override {}
    const std::string& Path() const override { return file_.Path(); }

private:
    File& file_;
};

// The name of a packing method libzip may lack, for the reason a member is
// not read.
std::string MethodName(zip_uint16_t method) {
    switch (method) {
    case ZIP_CM_BZIP2: return "bzip2";
    case ZIP_CM_LZMA: return "LZMA";
    case ZIP_CM_XZ: return "xz";
    case ZIP_CM_DEFLATE64: return "Deflate64";
    case ZIP_CM_PPMD: return "PPMd";
    default: return "method " + std::to_string(method);
    }
}

// A member's content, checked as it goes against its stated size and, at
// its end, its checksum.
class MemberStream : public ContentStream {
public:
    MemberStream(zip_file_t* member, zip_uint64_t statedSize) : member_(member), statedSize_(statedSize) {}
    ~MemberStream() override {
        if (member_) zip_fclose(member_);
    }

    std::size_t Read(unsigned char* data, std::size_t size) override {
        if (!member_) return 0;
        // One byte past the stated size shows a stream that goes on.
        const zip_uint64_t wanted = std::min<zip_uint64_t>(size, statedSize_ - read_ + 1);
        const zip_int64_t got = zip_fread(member_, data, wanted);
        if (got < 0) throw MemberFailure(zip_error_code_zip(zip_file_get_error(member_)));
        read_ += static_cast<zip_uint64_t>(got);
        if (read_ > statedSize_)
            throw UnreadableContent(ContentFault::Damaged, "damaged: it holds more than its stated size");
        if (got > 0) return static_cast<std::size_t>(got);
        if (read_ < statedSize_)
            throw UnreadableContent(ContentFault::Damaged, "damaged: it holds less than its stated size");
        // The checksum of the whole member is checked when it is closed.
        const int closed = zip_fclose(member_);
        member_ = nullptr;
        if (closed != 0) throw MemberFailure(closed);
        return 0;
    }

private:
    zip_file_t* member_;
    const zip_uint64_t statedSize_;
    zip_uint64_t read_ = 0;
};

}  // namespace

ZipReader::ZipReader(Platform& platform) : platform_(platform) {}

ZipReader::~ZipReader() {
    if (archive_) zip_discard(archive_);
}

std::string ZipReader::Open(File& file) {
    zip_error_t error;
    zip_error_init(&error);
    std::string reason;
    if (zip_source_t* source = MakeZipFileSource(platform_, std::make_unique<LentFile>(file), "", {}, &error)) {
        archive_ = zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &error);
        if (!archive_) {
            zip_source_free(source);
            reason = "not a readable ZIP archive: " + ErrorText(&error);
        }
    } else {
        reason = "cannot be read: " + ErrorText(&error);
    }
    zip_error_fini(&error);
    return reason;
}

std::vector<ZipReader::Member> ZipReader::Members() const {
    std::vector<Member> members;
    if (!archive_) return members;
    const zip_int64_t count = zip_get_num_entries(archive_, 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        const char* name = zip_get_name(archive_, static_cast<zip_uint64_t>(i), ZIP_FL_ENC_RAW);
        const std::string stored = name ? name : "";
        // libzip gives a name not marked as UTF-8 converted from code page
        // 437 when asked to follow the format strictly, and the stored
        // bytes otherwise: a name it gives as stored is marked UTF-8 (or
        // plain ASCII, the same in both).
        const char* strict = zip_get_name(archive_, static_cast<zip_uint64_t>(i), ZIP_FL_ENC_STRICT);
        const NameCoding coding = strict && stored != strict ? NameCoding::DosCodePage : NameCoding::Utf8OrAnsi;
        members.push_back({stored, !stored.empty() && stored.back() == '/', coding});
    }
    return members;
}

std::unique_ptr<ContentStream> ZipReader::OpenMember(std::size_t index) {
    if (!archive_) throw UnreadableContent(ContentFault::Unreadable, "archive not open");
    zip_stat_t stat;
    zip_stat_init(&stat);
    constexpr zip_uint64_t kNeeded = ZIP_STAT_SIZE | ZIP_STAT_COMP_SIZE | ZIP_STAT_COMP_METHOD;
    if (zip_stat_index(archive_, index, 0, &stat) != 0 || (stat.valid & kNeeded) != kNeeded)
        throw UnreadableContent(ContentFault::Damaged, "damaged: its size cannot be read");
    if ((stat.valid & ZIP_STAT_ENCRYPTION_METHOD) && stat.encryption_method != ZIP_EM_NONE)
        throw UnreadableContent(ContentFault::Encrypted, "encrypted: its content cannot be read without the password");
    if (!zip_compression_method_supported(stat.comp_method, 0))
        throw UnreadableContent(ContentFault::UnsupportedMethod, "packed by a method this program cannot unpack (" +
                                                                     MethodName(stat.comp_method) + ")");
    if (IsLikelyBomb(stat.size, stat.comp_size))
        throw UnreadableContent(ContentFault::TooLarge, LikelyBombReason("ZIP", stat.size, stat.comp_size));
    zip_file_t* member = zip_fopen_index(archive_, index, 0);
    if (!member) throw MemberFailure(zip_error_code_zip(zip_get_error(archive_)));
    return std::make_unique<MemberStream>(member, stat.size);
}

}  // namespace kov
