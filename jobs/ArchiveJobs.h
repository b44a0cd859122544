#pragma once

#include <vector>

#include "jobs/JobContext.h"
#include "jobs/JobPlace.h"

namespace kov {

// Where the archive jobs unpack members.
inline constexpr const char* kScratchFolder = "c:\\PCITEMP";
// Written into the scratch folder before anything is unpacked there: a
// folder of the running user on the drive's root that holds this file of
// its own, under whatever name, is one the program made.
inline constexpr const char* kScratchFolderMark = "KOV_PCI.DIR";

// The jobs over the POS archives: each archive's named members are unpacked
// into the scratch folder, protected there and written back. Each returns 0
// when the scratch folder could not be made (the job ends there), else 1.
int ProcessDDriveJob(const JobContext& context);
int ProcessZBackJob(const JobContext& context);
int ProcessDDriveChgJob(const JobContext& context);

// Deletes what an archive job ended abruptly left behind: the work copies of
// archives (platform/WorkCopy names them) in the job folders, the files in
// the scratch folder, when that is the program's own, and the scratch
// folders of earlier runs that another user renamed on the drive's root.
void RemoveArchiveWorkFiles(Platform& platform);

// The folders and patterns of the archives the three jobs open, in the
// order the automatic run takes them.
std::vector<JobPlace> ArchiveJobPlaces();

}  // namespace kov
