#pragma once

#include <vector>

#include "jobs/JobContext.h"
#include "jobs/JobPlace.h"

namespace kov {

// The jobs over one POS folder each: every matching file goes to its
// processor, with a start, a per-file and a completion line in the log. A
// file error raised by a processor ends the job there.
void ProcessBDriveQueJob(const JobContext& context);
void ProcessDepositsJob(const JobContext& context);
void ProcessRunDirJob(const JobContext& context);
void ProcessReportJob(const JobContext& context);

// Deletes the work copies that a run ended abruptly left in the jobs'
// folders: "~" followed by a name a job takes, or the hashed name a work
// copy takes when that would be too long.
void RemovePlainFolderWorkCopies(Platform& platform);

// The folders and patterns of the four jobs, in the order the automatic run
// takes them.
std::vector<JobPlace> PlainFolderJobPlaces();

}  // namespace kov
