#pragma once

#include <memory>
#include <string>

#include "platform/Platform.h"
#include "platform/SpaceReserve.h"

struct zip_source;
struct zip_error;

namespace kov {

// A libzip source that reads an open platform file, so the archive layer
// does all its file I/O through the platform. With an archive path it is
// also writable: libzip's update goes to a work copy beside the archive
// (a platform/WorkCopy), begun only when the drive has room for it beyond
// its reserve, which is synced and put in the archive's place on commit
// (ZIP_ER_CHANGED when another program changed the archive
// meanwhile, which is then left as it is); a rolled-back update deletes it.
// A commit whose replace stood although another program wrote to the
// archive meanwhile puts that status in *writtenWhileReplaced. Null on
// failure, with the reason in error.
zip_source* MakeZipFileSource(Platform& platform, std::unique_ptr<File> file, const std::string& archivePath,
                              const SpaceReserve& reserve, zip_error* error, IoStatus* writtenWhileReplaced = nullptr);

// A libzip source over the file at path, for a member an update adds: the
// file is opened only while libzip reads it, so an update that adds
// thousands of members holds one of them open at a time.
zip_source* MakeZipMemberSource(Platform& platform, const std::string& path, zip_error* error);

}  // namespace kov
