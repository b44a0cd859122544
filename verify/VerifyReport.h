#pragma once

#include <memory>
#include <string>

#include "platform/File.h"
#include "platform/Platform.h"
#include "util/CardNumberFinder.h"
#include "util/NameDecoding.h"
#include "verify/HtmlReport.h"
#include "verify/ReportHeader.h"
#include "verify/UnreadReason.h"

namespace kov {

// What the scan reads: the drive as it is, or, after a dry run, as the run
// would leave it (what the dry run processed, and the files it would not
// touch), which makes the report a prediction.
enum class ScannedDrive { AsItIs, AsTheRunWouldLeaveIt };

// A member inside another, as the reports name it: "outer.zip > inner.txt".
std::string NestedMemberName(const std::string& outer, const std::string& name);

// How the report file is written: JSON Lines for programs, or one HTML page
// for an assessor to keep.
enum class ReportFormat { JsonLines, Html };

// What a verification scan found, written as it is found: readable lines on
// standard output and, when asked for, a report file: JSON Lines, one
// object a line ("header", then "find" and "unreadable", last "summary"
// with the time the scan ended), or an HTML page. A number is only ever
// shown masked, in a name too; a name on standard output has its control
// bytes escaped, and in the report file it is UTF-8 text. A report that
// cannot be written stops nothing
// here: OutputFailure tells it, and the scan ends there.
class VerifyReport {
public:
    // machineReport may be null: no report file was asked for. The report
    // file opens with the header, its host and start time filled in here. A
    // prediction says so first in both reports.
    VerifyReport(Platform& platform, std::unique_ptr<File> machineReport, ReportHeader header = {},
                 ReportFormat format = ReportFormat::JsonLines);

    // A file, folder or link the scan listed, or a member of an archive
    // (member not empty): a card number in its own name (a member's whole
    // stored name, the last of a nested member's) is a find.
    void Listed(const std::string& file, const std::string& member = "",
                NameCoding memberCoding = NameCoding::Utf8OrAnsi);
    // A file, or a member of an archive (member not empty), is about to be read.
    void BeginItem(const std::string& file, const std::string& member);
    void Find(const CardFind& find);
    // A folder, a file or a member the scan could not read. The item begun
    // last, when it is this one, then counts as not read, not as scanned.
    void Unreadable(const std::string& file, const std::string& member, UnreadReason reason,
                    const std::string& text);
    // A file, or a member (member not empty), that should be a ZIP archive
    // but could not be opened as one: its members are not read, and its
    // bytes are searched as they are.
    void ArchiveNotOpened(const std::string& file, const std::string& member, const std::string& text);
    // Writes the summary to both reports and closes the report file.
    void Finish();

    // The activity log's line for the scan.
    std::string LogLine() const;
    // "complete", or "incomplete: " and why.
    std::string Completeness() const;
    // Why standard output or the report file could not be written; empty
    // while both could.
    const std::string& OutputFailure() const { return outputFailure_; }

    int clearNumbers = 0;
    int itemsWithFinds = 0;
    int filesScanned = 0;
    int membersScanned = 0;
    int unreadable = 0;

private:
    enum class FoundIn { Content, Name };
    // Makes the item the one later finds belong to.
    void Select(const std::string& file, const std::string& member, NameCoding memberCoding);
    // A number in the content of the item begun or listed last, or in its name.
    void ReportFind(const CardFind& find, FoundIn where);
    // The name as the report file shows it: "key" as UTF-8 text and, when its
    // bytes are not that text, "key_raw" with its bytes percent-escaped.
    std::string NameFields(const char* key, const std::string& name, NameCoding coding) const;
    // The name as UTF-8 text with its card numbers masked.
    std::string ReportName(const std::string& name, NameCoding coding) const;
    // How the member's name reads: as listed when it is the item listed last.
    NameCoding MemberCoding(const std::string& file, const std::string& member) const;
    std::string MemberFields(const std::string& file, const std::string& member) const;
    void ListUnread(const std::string& heading, const std::string& file, const std::string& member,
                    UnreadReason reason, const std::string& text);
    void WriteReadable(const std::string& line);
    void WriteMachine(const std::string& line);
    void Flush();
    void OutputFailed(const std::string& failure);

    Platform& platform_;
    std::unique_ptr<File> machineReport_;
    std::unique_ptr<HtmlReport> html_;  // null for JSON Lines
    // Lines wait here and go out a block at a time: a drive full of card
    // numbers makes millions of them.
    std::string readable_;
    std::string machine_;
    std::string file_;
    std::string member_;
    NameCoding memberCoding_ = NameCoding::Utf8OrAnsi;
    int* itemCount_ = nullptr;  // the count the item begun last went to
    bool itemHasFinds_ = false;
    bool readableFailed_ = false;
    std::string outputFailure_;
};

}  // namespace kov
