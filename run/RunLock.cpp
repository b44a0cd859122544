#include "run/RunLock.h"

#include "jobs/ArchiveJobs.h"
#include "jobs/PlainFolderJobs.h"

namespace kov {

RunLock::RunLock(Platform& platform) : file_(platform.OpenAppend(kRunLockFile).file) {
    if (!file_) return;
    RemovePlainFolderWorkCopies(platform);
    RemoveArchiveWorkFiles(platform);
}

}  // namespace kov
