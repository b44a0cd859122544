#pragma once

#include <string>

#include "jobs/JobContext.h"
#include "protect/ProcessResult.h"
#include "util/FileError.h"

namespace kov {

// Tells why a processor failed on the file at path (named name): one line
// in the log, written just before the job's own error line, and an error in
// the run counters, where naming the file or member for the outcome.
void ReportProcessFailure(const JobContext& context, const ProcessResult& result, const std::string& name,
                          const std::string& path, const std::string& where);
// A file error on one file or member ends that file only, so that one file
// cannot keep the others unprotected: logged, told to the operator and an
// error of the run. A full disk would fail every file after it, so that
// error goes on up and ends the run.
void ReportFileErrorOnFile(const JobContext& context, const FileError& error, const std::string& where);
// A link where the job expected a file or a folder, refused and never
// followed: a skipped item of the run counters.
void RecordSkippedLink(RunCounters& counters, const std::string& where);
// Logs each file system the platform met since the last call where it finds
// writers by their open files, having no lease; one where it cannot see the
// writers of other users, or none at all, is a skipped item of the run.
void ReportWriterSearches(const JobContext& context);
// When a folder on the way to the job's folder, or the folder itself, has a
// name that more than one entry has ignoring case, logs so and counts an
// error of the run: true when the job must leave the folder.
bool RefuseAmbiguousFolder(const JobContext& context, const std::string& folder);

}  // namespace kov
