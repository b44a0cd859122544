#include "zip/ZipReader.h"

#include <zip.h>

#include "zip/ZipFileSource.h"
#include "util/FileError.h"

namespace kov {
namespace {

constexpr std::size_t kPieceSize = 65536;

std::string ErrorText(zip_error_t* error) { return zip_error_strerror(error); }

// Why libzip could not open a member.
ZipReader::Fault FaultOf(zip_error_t* error) {
    switch (zip_error_code_zip(error)) {
    case ZIP_ER_COMPNOTSUPP: return ZipReader::Fault::UnsupportedMethod;
    case ZIP_ER_ENCRNOTSUPP:
    case ZIP_ER_NOPASSWD:
    case ZIP_ER_WRONGPASSWD: return ZipReader::Fault::Encrypted;
    case ZIP_ER_READ:
    case ZIP_ER_SEEK:
    case ZIP_ER_OPEN: return ZipReader::Fault::Unreadable;
    default: return ZipReader::Fault::Damaged;
    }
}

}  // namespace

ZipReader::ZipReader(Platform& platform) : platform_(platform) {}

ZipReader::~ZipReader() {
    if (archive_) zip_discard(archive_);
}

std::string ZipReader::Open(const std::string& path) {
    Opened opened = platform_.OpenRead(path);
    if (!opened.file) return "cannot be opened for reading: " + opened.status.Text();
    zip_error_t error;
    zip_error_init(&error);
    std::string reason;
    if (zip_source_t* source = MakeZipFileSource(platform_, std::move(opened.file), "", {}, &error)) {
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

ZipReader::Read ZipReader::ReadMember(std::size_t index, const PieceSink& sink) {
    if (!archive_) return {Fault::Unreadable, "archive not open"};
    zip_stat_t stat;
    zip_stat_init(&stat);
    if (zip_stat_index(archive_, index, 0, &stat) == 0 && (stat.valid & ZIP_STAT_ENCRYPTION_METHOD) &&
        stat.encryption_method != ZIP_EM_NONE)
        return {Fault::Encrypted, "encrypted: its content cannot be read without the password"};
    zip_file_t* member = zip_fopen_index(archive_, index, 0);
    if (!member) {
        zip_error_t* error = zip_get_error(archive_);
        return {FaultOf(error), "cannot be read: " + ErrorText(error)};
    }
    Read read;
    try {
        std::vector<unsigned char> piece(kPieceSize);
        zip_int64_t got = 0;
        while ((got = zip_fread(member, piece.data(), piece.size())) > 0)
            sink(piece.data(), static_cast<std::size_t>(got));
        if (got < 0) read = {Fault::Damaged, "damaged: " + ErrorText(zip_file_get_error(member))};
    } catch (const FileError& error) {
        read = {Fault::Unreadable, std::string("cannot be read: ") + error.what()};
    }
    // The checksum of the whole member is checked when it is closed.
    if (zip_fclose(member) != 0 && read.fault == Fault::None)
        read = {Fault::Damaged, "damaged: its checksum does not match"};
    return read;
}

}  // namespace kov
