#include "run/RunLock.h"

#include "jobs/ArchiveJobs.h"
#include "jobs/PlainFolderJobs.h"

namespace kov {

RunLock::RunLock(Platform& platform) {
    Opened opened = platform.OpenAppend(kRunLockFile);
    file_ = std::move(opened.file);
    refusal_ = opened.status;
    if (!file_) return;
    RemovePlainFolderWorkCopies(platform);
    RemoveArchiveWorkFiles(platform);
}

}  // namespace kov
