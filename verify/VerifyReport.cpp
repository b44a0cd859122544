#include "verify/VerifyReport.h"

#include "util/JsonString.h"
#include "util/StringFormat.h"

namespace kov {
namespace {

constexpr std::size_t kOutputBlock = 1 << 16;

std::string Where(const std::string& file, const std::string& member) {
    return member.empty() ? file : file + ", member " + member;
}

const char* EncodingName(TextEncoding encoding) {
    return encoding == TextEncoding::Utf16LE ? "utf-16le" : "bytes";
}

}  // namespace

VerifyReport::VerifyReport(Platform& platform, std::unique_ptr<File> machineReport, ScannedDrive scanned)
    : platform_(platform), machineReport_(std::move(machineReport)) {
    if (scanned == ScannedDrive::AsItIs) return;
    WriteReadable("PREDICTION: this scan reads the drive as the run would leave it; the dry run changed nothing\n");
    WriteMachine("{\"kind\":\"prediction\",\"scanned\":\"the drive as the run would leave it\"}\n");
}

void VerifyReport::BeginItem(const std::string& file, const std::string& member) {
    file_ = file;
    member_ = member;
    itemHasFinds_ = false;
    if (member.empty()) {
        ++filesScanned;
    } else {
        ++membersScanned;
    }
}

void VerifyReport::Find(const CardFind& find) {
    ++clearNumbers;
    if (!itemHasFinds_) ++itemsWithFinds;
    itemHasFinds_ = true;
    const std::string offset = std::to_string(find.offset);
    readable_.append("CLEAR CARD NUMBER ").append(find.number.masked).append(" (").append(find.number.brand);
    readable_.append(") in ").append(file_);
    if (!member_.empty()) readable_.append(", member ").append(member_);
    readable_.append(" at byte ").append(offset);
    if (find.encoding == TextEncoding::Utf16LE) readable_.append(" (UTF-16LE text)");
    if (find.note) readable_.append(": ").append(find.note);
    WriteReadable("\n");
    if (machineReport_)
        WriteMachine("{\"kind\":\"find\",\"file\":" + JsonString(file_) + ",\"member\":" + JsonString(member_) +
                     ",\"offset\":" + offset + ",\"encoding\":\"" + EncodingName(find.encoding) +
                     "\",\"brand\":" + JsonString(find.number.brand) + ",\"masked\":" +
                     JsonString(find.number.masked) + (find.note ? ",\"note\":" + JsonString(find.note) : "") +
                     "}\n");
}

void VerifyReport::Unreadable(const std::string& file, const std::string& member, const std::string& reason) {
    ++unreadable;
    WriteReadable("NOT SCANNED " + Where(file, member) + ": " + reason + "\n");
    WriteMachine("{\"kind\":\"unreadable\",\"file\":" + JsonString(file) + ",\"member\":" + JsonString(member) +
                 ",\"reason\":" + JsonString(reason) + "}\n");
}

void VerifyReport::Finish() {
    WriteReadable(StringFormat(
        "Verify scan: %d clear card numbers in %d files or members; %d files and %d archive members scanned; %d not "
        "scanned\n",
        clearNumbers, itemsWithFinds, filesScanned, membersScanned, unreadable));
    WriteMachine(StringFormat("{\"kind\":\"summary\",\"clear_numbers\":%d,\"items_with_finds\":%d,"
                              "\"files_scanned\":%d,\"members_scanned\":%d,\"unreadable\":%d}\n",
                              clearNumbers, itemsWithFinds, filesScanned, membersScanned, unreadable));
    Flush();
    if (machineReport_) {
        machineReport_->Sync();
        machineReport_->Close();
        machineReport_.reset();
    }
}

std::string VerifyReport::LogLine() const {
    return StringFormat(
        "Verify Scan Complete: Clear Card Numbers: %d Files With Finds: %d Files Scanned: %d Members Scanned: %d "
        "Not Scanned: %d\r\n",
        clearNumbers, itemsWithFinds, filesScanned, membersScanned, unreadable);
}

void VerifyReport::WriteReadable(const std::string& line) {
    readable_ += line;
    if (readable_.size() >= kOutputBlock) Flush();
}

void VerifyReport::WriteMachine(const std::string& line) {
    if (!machineReport_) return;
    machine_ += line;
    if (machine_.size() >= kOutputBlock) Flush();
}

void VerifyReport::Flush() {
    if (!readable_.empty()) platform_.WriteOutput(readable_);
    readable_.clear();
    if (machineReport_ && !machine_.empty()) machineReport_->Write(machine_.data(), machine_.size());
    machine_.clear();
}

}  // namespace kov
