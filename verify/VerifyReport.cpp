#include "verify/VerifyReport.h"

#include "platform/Rfc3339.h"
#include "util/FileError.h"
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

VerifyReport::VerifyReport(Platform& platform, std::unique_ptr<File> machineReport, ReportHeader header,
                           ReportFormat format)
    : platform_(platform), machineReport_(std::move(machineReport)) {
    header.host = platform_.HostName();
    header.started = Rfc3339(platform_.Now());
    if (header.prediction)
        WriteReadable("PREDICTION: this scan reads the drive as the run would leave it; the dry run changed nothing\n");
    if (machineReport_ && format == ReportFormat::Html) html_ = std::make_unique<HtmlReport>();
    WriteMachine(html_ ? html_->Opening(header) : HeaderRecord(header));
}

void VerifyReport::BeginItem(const std::string& file, const std::string& member) {
    file_ = file;
    member_ = member;
    itemHasFinds_ = false;
    itemCount_ = member.empty() ? &filesScanned : &membersScanned;
    ++*itemCount_;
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
    WriteReadable("\n");
    if (html_) {
        WriteMachine(html_->Find(file_, member_, find));
    } else if (machineReport_) {
        WriteMachine("{\"kind\":\"find\",\"file\":" + JsonString(file_) + ",\"member\":" + JsonString(member_) +
                     ",\"offset\":" + offset + ",\"encoding\":\"" + EncodingName(find.encoding) +
                     "\",\"brand\":" + JsonString(find.number.brand) + ",\"masked\":" +
                     JsonString(find.number.masked) + "}\n");
    }
}

void VerifyReport::Unreadable(const std::string& file, const std::string& member, UnreadReason reason,
                              const std::string& text) {
    if (itemCount_ && file == file_ && member == member_) {
        --*itemCount_;
        itemCount_ = nullptr;
    }
    ListUnread("NOT SCANNED ", file, member, reason, text);
}

void VerifyReport::ArchiveNotOpened(const std::string& file, const std::string& text) {
    ListUnread("ARCHIVE NOT OPENED ", file, "", UnreadReason::Damaged,
               text + "; its members were not read, its bytes were searched as they are");
}

void VerifyReport::ListUnread(const std::string& heading, const std::string& file, const std::string& member,
                              UnreadReason reason, const std::string& text) {
    ++unreadable;
    WriteReadable(heading + Where(file, member) + ": " + text + "\n");
    if (html_) {
        html_->Unreadable(file, member, reason, text);
        return;
    }
    WriteMachine("{\"kind\":\"unreadable\",\"file\":" + JsonString(file) + ",\"member\":" + JsonString(member) +
                 ",\"code\":\"" + ReasonCode(reason) + "\",\"reason\":" + JsonString(text) + "}\n");
}

void VerifyReport::Finish() {
    const std::string summary =
        StringFormat("Verify scan: %d clear card numbers in %d files or members; %d files and %d archive members "
                     "scanned; %s",
                     clearNumbers, itemsWithFinds, filesScanned, membersScanned, Completeness().c_str());
    const std::string ended = Rfc3339(platform_.Now());
    WriteReadable(summary + "\n");
    WriteMachine(html_ ? html_->Closing(clearNumbers, summary, Completeness(), ended)
                       : StringFormat("{\"kind\":\"summary\",\"clear_numbers\":%d,\"items_with_finds\":%d,"
                                      "\"files_scanned\":%d,\"members_scanned\":%d,\"unreadable\":%d,"
                                      "\"complete\":%s,\"ended\":%s}\n",
                                      clearNumbers, itemsWithFinds, filesScanned, membersScanned, unreadable,
                                      Completeness() == "complete" ? "true" : "false", JsonString(ended).c_str()));
    Flush();
    if (!machineReport_) return;
    try {
        machineReport_->Sync();
        machineReport_->Close();
    } catch (const FileError& error) {
        OutputFailed(std::string("the report file cannot be written: ") + error.what());
    }
    machineReport_.reset();
}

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
    return StringFormat(
        "Verify Scan Ended, %s; Clear Card Numbers: %d Files With Finds: %d Files Scanned: %d Members Scanned: %d "
        "Not Read: %d\r\n",
        Completeness().c_str(), clearNumbers, itemsWithFinds, filesScanned, membersScanned, unreadable);
}

void VerifyReport::WriteReadable(const std::string& line) {
    if (readableFailed_) return;
    readable_ += line;
    if (readable_.size() >= kOutputBlock) Flush();
}

void VerifyReport::WriteMachine(const std::string& line) {
    if (!machineReport_) return;
    machine_ += line;
    if (machine_.size() >= kOutputBlock) Flush();
}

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
            machineReport_.reset();
            OutputFailed(std::string("the report file cannot be written: ") + error.what());
        }
    }
    machine_.clear();
}

void VerifyReport::OutputFailed(const std::string& failure) {
    if (outputFailure_.empty()) outputFailure_ = failure;
}

}  // namespace kov
