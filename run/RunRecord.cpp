/*
 * Writes what a run did to two files: a JSON record in the state folder and, when a folder is
 * given for it, a metrics text file. KeepRunRecord drives the rest: it reads the previous record,
 * works out the last success from that and the new outcome, then builds and replaces the files.
 * The last success thus lives on from record to record, since a run with another status than
 * AllDone copies it forward. The value returned is the status as a number, which a failed write
 * can raise.
 */
#include "run/RunRecord.h"

#include <cstdlib>
#include <stdexcept>

#include "platform/KeptFiles.h"
#include "platform/Rfc3339.h"
#include "util/CardNumberMask.h"
#include "util/JsonString.h"
#include "util/StringFormat.h"

namespace kov {
namespace {

// Both written and searched for with this exact text, so a change in its spacing or quotes would
// lose the last success held in existing records.
constexpr const char* kLastSuccessField = "\"last_success_unix\": ";

std::string Problems(const std::vector<RunProblem>& problems) {
    if (problems.empty()) return "[]";
    std::string list = "[";
    for (const RunProblem& problem : problems)
        list += "\n    {\"where\": " + JsonString(MaskedCardNumbers(problem.where)) +
                ", \"reason\": " + JsonString(MaskedCardNumbers(problem.reason)) + "},";
    // The last entry's comma becomes the newline before the closing bracket; the early return for
    // an empty list keeps this from overwriting the opening one.
    list.back() = '\n';
    return list + "  ]";
}

std::string ScanJson(const std::optional<ScanTotals>& scan) {
    if (!scan) return "null";
    return StringFormat("{\"clear_numbers\": %d, \"items_with_finds\": %d, \"files_scanned\": %d, "
                        "\"members_scanned\": %d, \"unreadable\": %d, \"completeness\": %s}",
                        scan->clearNumbers, scan->itemsWithFinds, scan->filesScanned, scan->membersScanned,
                        scan->unreadable, JsonString(scan->completeness).c_str());
}

// name goes without the prefix, which is added here: last_run_files becomes
// kov_pci_util_last_run_files in all three lines.
std::string Metric(const char* name, const char* help, std::int64_t value) {
    return StringFormat("# HELP kov_pci_util_%s %s\n# TYPE kov_pci_util_%s gauge\nkov_pci_util_%s %lld\n", name, help,
                        name, name, static_cast<long long>(value));
}

}  // namespace

// A lastSuccess of 0 stands for none and is written as null, which LastSuccessAfter reads back as
// 0.
std::string RunRecordJson(const Outcome& outcome, std::int64_t lastSuccess) {
    const int status = static_cast<int>(outcome.status);
    return std::string("{\n") + "  \"format\": 1,\n" + "  \"program\": \"kov_pci_util\",\n" +
           "  \"version\": " + JsonString(KOV_PCI_UTIL_VERSION) + ",\n" +
           "  \"started\": " + JsonString(Rfc3339(outcome.started)) + ",\n" +
           "  \"ended\": " + JsonString(Rfc3339(outcome.ended)) + ",\n" +
           "  \"started_unix\": " + std::to_string(outcome.started.epochSeconds) + ",\n" +
           "  \"ended_unix\": " + std::to_string(outcome.ended.epochSeconds) + ",\n" +
           "  \"status\": " + std::to_string(status) + ",\n" +
           "  \"status_meaning\": " + JsonString(StatusMeaning(outcome.status)) + ",\n" +
           "  " + kLastSuccessField + (lastSuccess ? std::to_string(lastSuccess) : "null") + ",\n" +
           "  \"archives\": " + std::to_string(outcome.archives) + ",\n" +
           "  \"files\": " + std::to_string(outcome.files) + ",\n" +
           "  \"errors\": " + Problems(outcome.errors) + ",\n" +
           "  \"skipped\": " + Problems(outcome.skipped) + ",\n" +
           "  \"lost_log_entries\": " + std::to_string(outcome.lostLogEntries) + ",\n" +
           "  \"scan\": " + ScanJson(outcome.scan) + "\n}\n";
}

// Only what the metrics hold that the last run set: without a scan, the
// number of clear card numbers is not known, and is left out.
std::string RunTextfile(const Outcome& outcome, std::int64_t lastSuccess) {
    std::string text =
        Metric("last_run_timestamp_seconds", "When the last run ended, in seconds since the epoch.",
               outcome.ended.epochSeconds) +
        Metric("last_success_timestamp_seconds",
               "When the last run that ended with status 0 ended, in seconds since the epoch; 0 when none has.",
               lastSuccess) +
        Metric("last_run_status", "Exit status of the last run: 0 all done, 1 file error, 2 not run, 3 clear card "
                                  "numbers found, 4 drive held by another run, 5 something left undone, 6 scan report not written.",
               static_cast<int>(outcome.status)) +
        Metric("last_run_files", "Files the last run processed.", outcome.files) +
        Metric("last_run_archives", "Archives the last run processed.", outcome.archives) +
        Metric("last_run_errors", "Files or members the last run failed on.",
               static_cast<std::int64_t>(outcome.errors.size())) +
        Metric("last_run_skipped", "Files, members or folders the last run skipped or could not read.",
               static_cast<std::int64_t>(outcome.skipped.size()));
    if (outcome.scan)
        text += Metric("last_run_clear_card_numbers", "Card numbers in the clear the last run's scan found.",
                       outcome.scan->clearNumbers);
    return text;
}

// For a status other than AllDone the earlier time is carried over: a field holding 1700000000
// gives that number, as strtoll stops at the comma after it. An empty record, a missing field or
// null gives 0.
std::int64_t LastSuccessAfter(const std::string& previousRecord, const Outcome& outcome) {
    if (outcome.status == ExitStatus::AllDone) return outcome.ended.epochSeconds;
    const auto field = previousRecord.find(kLastSuccessField);
    if (field == std::string::npos) return 0;
    return std::strtoll(previousRecord.c_str() + field + std::char_traits<char>::length(kLastSuccessField), nullptr,
                        10);
}

int KeepRunRecord(const Outcome& outcome, const std::string& stateFolder, const std::string& textfileFolder,
                  Platform& console) {
    // Without a state folder there is no earlier record to carry the last success from, and the
    // metrics are not written either.
    if (stateFolder.empty()) return static_cast<int>(outcome.status);
    ExitStatus status = outcome.status;
    const auto keep = [&](const char* what, const std::string& folder, KeptFolder kind, const char* name,
                          const std::string& content) {
        // A failure is caught per file, so a record that cannot be written does not keep the
        // metrics from being tried. AllDone then becomes SomethingLeftUndone, 5, in the returned
        // value, while outcome stays as it was.
        try {
            ReplaceKeptFile(folder, kind, name, content);
        } catch (const std::runtime_error& error) {
            console.WriteErrorOutput(std::string("kov_pci_util: ") + what + " could not be written: " + error.what() +
                                     "\n");
            status = MoreUrgent(status, ExitStatus::SomethingLeftUndone);
        }
    };
    // Must come before the record is replaced, as the old file is the only source of the earlier
    // time.
    const std::int64_t lastSuccess = LastSuccessAfter(ReadKeptFile(stateFolder, kRunRecordName), outcome);
    keep("the run record", stateFolder, KeptFolder::State, kRunRecordName, RunRecordJson(outcome, lastSuccess));
    if (!textfileFolder.empty())
        keep("the metrics for node_exporter", textfileFolder, KeptFolder::SharedWithReader, kTextfileName,
             RunTextfile(outcome, lastSuccess));
    return static_cast<int>(status);
}

}  // namespace kov
