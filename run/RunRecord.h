#pragma once

#include <cstdint>
#include <string>

#include "platform/Platform.h"
#include "run/Outcome.h"

namespace kov {

// The record of the last run, for monitoring: a JSON file in the state
// folder, and the same news as metrics for node_exporter's textfile
// collector when a folder is named for them. Both formats are described in
// the man page kov_pci_util(1).
inline constexpr const char* kRunRecordName = "kov_pci_util.json";
inline constexpr const char* kTextfileName = "kov_pci_util.prom";

// lastSuccess: when the last run that ended with status 0 ended, in seconds
// since the epoch; 0 when none has.
std::string RunRecordJson(const Outcome& outcome, std::int64_t lastSuccess);
std::string RunTextfile(const Outcome& outcome, std::int64_t lastSuccess);
// The last success a record holds, this run's end when it ended with status
// 0; 0 when there is none.
std::int64_t LastSuccessAfter(const std::string& previousRecord, const Outcome& outcome);

// Writes the record in stateFolder and, when textfileFolder is not empty,
// the metrics there. What could not be written is said on the console's
// standard error, and makes the status at least SomethingLeftUndone; the
// record itself holds the run's own status. Nothing is written when
// stateFolder is empty: the settings that name it could not be read.
// Returns the process's exit status.
int KeepRunRecord(const Outcome& outcome, const std::string& stateFolder, const std::string& textfileFolder,
                  Platform& console);

}  // namespace kov
