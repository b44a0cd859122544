/*
 * Keeps the counts of a scan and writes each find and each unread item to two buffers, one for
 * standard output and one for the report file, as JSON Lines or HTML. Listed or BeginItem sets the
 * current item, and Find then reports against it, so one of them must come first. The constructor
 * writes the opening and Finish the summary, after which the report file is closed. A failed write
 * throws nothing to the caller: the first failure is kept and shows in OutputFailure and
 * Completeness.
 */
#include "verify/VerifyReport.h"

#include "log/EscapedName.h"
#include "platform/Rfc3339.h"
#include "util/CardNumberMask.h"
#include "util/FileError.h"
#include "util/JsonString.h"
#include "util/StringFormat.h"

namespace kov {
namespace {

// 65536 bytes: a buffer that reaches this size makes both go out.
constexpr std::size_t kOutputBlock = 1 << 16;

std::string Where(const std::string& file, const std::string& member) {
    return member.empty() ? EscapedName(file) : EscapedName(file) + ", member " + EscapedName(member);
}

constexpr std::string_view kNestedMemberSeparator = " > ";

// Only the last part is searched, so a number in a folder's or outer archive's name is not found
// again for each thing inside. "c:\logs\a.txt" gives "a.txt", and member "outer.zip > inner.txt"
// gives "inner.txt". The result points into the arguments and must not outlive them.
std::string_view OwnName(const std::string& file, const std::string& member) {
    if (!member.empty()) {
        const auto nested = member.rfind(kNestedMemberSeparator);
        return nested == std::string::npos ? std::string_view(member)
                                           : std::string_view(member).substr(nested + kNestedMemberSeparator.size());
    }
    const auto slash = file.find_last_of('\\');
    return slash == std::string::npos ? std::string_view(file) : std::string_view(file).substr(slash + 1);
}

const char* EncodingName(TextEncoding encoding) {
    return encoding == TextEncoding::Utf16LE ? "utf-16le" : "bytes";
}

}  // namespace

std::string NestedMemberName(const std::string& outer, const std::string& name) {
    // OwnName splits at this same separator, so the two must stay in step.
    return outer.empty() ? name : outer + std::string(kNestedMemberSeparator) + name;
}

VerifyReport::VerifyReport(Platform& platform, std::unique_ptr<File> machineReport, ReportHeader header,
                           ReportFormat format)
    : platform_(platform), machineReport_(std::move(machineReport)) {
    header.host = platform_.HostName();
    header.started = Rfc3339(platform_.Now());
    if (header.prediction)
        WriteReadable("PREDICTION: this scan reads the drive as the run would leave it; the dry run changed nothing\n");
    // Made only when there is a report file, and before the opening is written, as html_ decides
    // the format of everything that follows.
    if (machineReport_ && format == ReportFormat::Html) html_ = std::make_unique<HtmlReport>();
    WriteMachine(html_ ? html_->Opening(header) : HeaderRecord(header));
}

void VerifyReport::Listed(const std::string& file, const std::string& member, NameCoding memberCoding) {
    Select(file, member, memberCoding);
    for (const CardFind& find : CardNumbersIn(OwnName(file, member))) ReportFind(find, FoundIn::Name);
}

// An unpacked stream's name comes from a name listed already: its item is
// begun without searching its name again.
void VerifyReport::BeginItem(const std::string& file, const std::string& member) {
    // An item just listed is not selected again: that would clear itemHasFinds_, and a file with a
    // number in both its name and its content would count twice in itemsWithFinds.
    if (file != file_ || member != member_) Select(file, member, memberCoding_);
    // The pointer remembers which count went up, so that Unreadable can take it back.
    itemCount_ = member.empty() ? &filesScanned : &membersScanned;
    ++*itemCount_;
}

void VerifyReport::Select(const std::string& file, const std::string& member, NameCoding memberCoding) {
    file_ = file;
    member_ = member;
    memberCoding_ = memberCoding;
    itemHasFinds_ = false;
    // Listing alone counts nothing as scanned; BeginItem does that.
    itemCount_ = nullptr;
}

void VerifyReport::Find(const CardFind& find) { ReportFind(find, FoundIn::Content); }

void VerifyReport::ReportFind(const CardFind& find, FoundIn where) {
    ++clearNumbers;
    // Counts the item at its first find only: three numbers in one file add 3 to clearNumbers and
    // 1 here.
    if (!itemHasFinds_) ++itemsWithFinds;
    itemHasFinds_ = true;
    const bool inName = where == FoundIn::Name;
    const std::string offset = std::to_string(find.offset);
    readable_.append("CLEAR CARD NUMBER ").append(find.number.masked).append(" (").append(find.number.brand);
    readable_.append(inName ? ") in the name of " : ") in ").append(Where(file_, member_));
    // An offset in a name would be relative to the part OwnName cut out, so it is given for
    // content only.
    if (!inName) readable_.append(" at byte ").append(offset);
    if (!inName && find.encoding == TextEncoding::Utf16LE) readable_.append(" (UTF-16LE text)");
    if (find.note) readable_.append(": ").append(find.note);
    // The pieces above went into the buffer without a size check; this last one makes it, so a
    // flush falls after a whole line.
    WriteReadable("\n");
    if (html_) {
        WriteMachine(html_->Find(ReportName(file_, NameCoding::Utf8OrAnsi), ReportName(member_, memberCoding_), find,
                                 inName));
    } else if (machineReport_) {
        // Offset and encoding are left out for a name, and the note when it is null, as a string
        // cannot be made from a null pointer.
        WriteMachine(std::string("{\"kind\":\"find\",\"where\":\"") + (inName ? "name" : "content") + "\"," +
                     MemberFields(file_, member_) +
                     (inName ? "" : ",\"offset\":" + offset + ",\"encoding\":\"" + EncodingName(find.encoding) + "\"") +
                     ",\"brand\":" + JsonString(find.number.brand) + ",\"masked\":" +
                     JsonString(find.number.masked) + (find.note ? ",\"note\":" + JsonString(find.note) : "") +
                     "}\n");
    }
}

std::string VerifyReport::ReportName(const std::string& name, NameCoding coding) const {
    // Masking comes first, on the stored bytes, and the masked name is then decoded.
    return NameAsUtf8(MaskedCardNumbers(name), coding);
}

std::string VerifyReport::NameFields(const char* key, const std::string& name, NameCoding coding) const {
    const std::string masked = MaskedCardNumbers(name);
    const std::string text = NameAsUtf8(masked, coding);
    std::string fields = std::string("\"") + key + "\":" + JsonString(text);
    // The raw field is added only when decoding changed the bytes. It is made from the masked
    // name, so it does not bring back the digits masked in the other field.
    if (text != masked) fields += std::string(",\"") + key + "_raw\":" + JsonString(PercentEscaped(masked));
    return fields;
}

NameCoding VerifyReport::MemberCoding(const std::string& file, const std::string& member) const {
    // Only the current item's coding is remembered; any other member is read with the default.
    return file == file_ && member == member_ ? memberCoding_ : NameCoding::Utf8OrAnsi;
}

std::string VerifyReport::MemberFields(const std::string& file, const std::string& member) const {
    // Both keys are written even for a plain file, whose member is empty.
    return NameFields("file", file, NameCoding::Utf8OrAnsi) + "," +
           NameFields("member", member, MemberCoding(file, member));
}

void VerifyReport::Unreadable(const std::string& file, const std::string& member, UnreadReason reason,
                              const std::string& text) {
    // An item that fails part way moves from scanned to unread: filesScanned goes from 5 back to 4
    // and unreadable up by one. Clearing the pointer keeps a second report on the same item from
    // taking it off twice. Finds already reported stay.
    if (itemCount_ && file == file_ && member == member_) {
        --*itemCount_;
        itemCount_ = nullptr;
    }
    ListUnread("NOT SCANNED ", file, member, reason, text);
}

void VerifyReport::ArchiveNotOpened(const std::string& file, const std::string& member, const std::string& text) {
    // Goes past Unreadable on purpose of the count: the item stays scanned, as its bytes were
    // searched, yet is also listed as unread, which makes the scan incomplete.
    ListUnread("ARCHIVE NOT OPENED ", file, member, UnreadReason::Damaged,
               text + "; its members were not read, its bytes were searched as they are");
}

void VerifyReport::ListUnread(const std::string& heading, const std::string& file, const std::string& member,
                              UnreadReason reason, const std::string& text) {
    // Any value above zero makes Completeness answer "incomplete".
    ++unreadable;
    WriteReadable(heading + Where(file, member) + ": " + EscapedName(text) + "\n");
    if (html_) {
        html_->Unreadable(ReportName(file, NameCoding::Utf8OrAnsi), ReportName(member, MemberCoding(file, member)),
                          reason, MaskedCardNumbers(text));
        return;
    }
    WriteMachine("{\"kind\":\"unreadable\"," + MemberFields(file, member) + ",\"code\":\"" + ReasonCode(reason) +
                 "\",\"reason\":" + JsonString(MaskedCardNumbers(text)) + "}\n");
}

void VerifyReport::Finish() {
    const std::string summary =
        StringFormat("Verify scan: %d clear card numbers in %d files or members; %d files and %d archive members "
                     "scanned; %s",
                     clearNumbers, itemsWithFinds, filesScanned, membersScanned, Completeness().c_str());
    const std::string ended = Rfc3339(platform_.Now());
    WriteReadable(summary + "\n");
    // Completeness is asked again here, as writing the summary line may have flushed and failed.
    WriteMachine(html_ ? html_->Closing(clearNumbers, summary, Completeness(), ended)
                       : StringFormat("{\"kind\":\"summary\",\"clear_numbers\":%d,\"items_with_finds\":%d,"
                                      "\"files_scanned\":%d,\"members_scanned\":%d,\"unreadable\":%d,"
                                      "\"complete\":%s,\"ended\":%s}\n",
                                      clearNumbers, itemsWithFinds, filesScanned, membersScanned, unreadable,
                                      Completeness() == "complete" ? "true" : "false", JsonString(ended).c_str()));
    // Must come before Sync and Close, or the last records would still be in memory. It can also
    // drop machineReport_ on a failed write, hence the test after it.
    Flush();
    if (!machineReport_) return;
    try {
        machineReport_->Sync();
        machineReport_->Close();
    } catch (const FileError& error) {
        OutputFailed(std::string("the report file cannot be written: ") + error.what());
    }
    // From here on WriteMachine discards what it is given.
    machineReport_.reset();
}

// With a failed output and two unread items this gives "incomplete: the scan ended early, its
// report could not be written; 2 items not read". Finish compares the result with the exact word
// "complete", so a change of wording must be made there too.
std::string VerifyReport::Completeness() const {
    std::string incomplete;
    if (!outputFailure_.empty()) incomplete = "the scan ended early, its report could not be written";
    if (unreadable > 0) {
        if (!incomplete.empty()) incomplete += "; ";
        incomplete += StringFormat("%d %s not read", unreadable, unreadable == 1 ? "item" : "items");
    }
    return incomplete.empty() ? "complete" : "incomplete: " + incomplete;
}

std::string VerifyReport::LogLine() const {
    // Taken after Finish, the line also reflects a failure in the last writes.
    return StringFormat(
        "Verify Scan Ended, %s; Clear Card Numbers: %d Files With Finds: %d Files Scanned: %d Members Scanned: %d "
        "Not Read: %d\r\n",
        Completeness().c_str(), clearNumbers, itemsWithFinds, filesScanned, membersScanned, unreadable);
}

void VerifyReport::WriteReadable(const std::string& line) {
    // Standard output that failed once gets no more lines, while the report file can go on.
    if (readableFailed_) return;
    readable_ += line;
    if (readable_.size() >= kOutputBlock) Flush();
}

void VerifyReport::WriteMachine(const std::string& line) {
    if (!machineReport_) return;
    machine_ += line;
    if (machine_.size() >= kOutputBlock) Flush();
}

// Sends both buffers, whichever of them was full. Each is emptied even when its write fails, so
// lost lines are not sent again and memory does not grow with them.
void VerifyReport::Flush() {
    if (!readable_.empty()) {
        if (const IoStatus written = platform_.WriteOutput(readable_); !written.ok()) {
            readableFailed_ = true;
            OutputFailed("standard output cannot be written: " + written.Text());
        }
    }
    readable_.clear();
    if (machineReport_ && !machine_.empty()) {
        try {
            machineReport_->Write(machine_.data(), machine_.size());
        } catch (const FileError& error) {
            // Without the file, later records are dropped and Finish skips Sync and Close.
            machineReport_.reset();
            OutputFailed(std::string("the report file cannot be written: ") + error.what());
        }
    }
    machine_.clear();
}

void VerifyReport::OutputFailed(const std::string& failure) {
    // The first failure is the one told; later ones do not replace it.
    if (outputFailure_.empty()) outputFailure_ = failure;
}

}  // namespace kov
