#pragma once

#include <memory>
#include <string>

#include "platform/Platform.h"

struct zip_source;
struct zip_error;

namespace kov {

// A libzip source that reads an open platform file, so the archive layer
// does all its file I/O through the platform. With an archive path it is
// also writable: libzip's update goes to a work copy beside the archive
// ("~" and the archive's name), which is synced and put in the archive's
// place on commit; a rolled-back update deletes it. Null on failure, with
// the reason in error.
zip_source* MakeZipFileSource(Platform& platform, std::unique_ptr<File> file, const std::string& archivePath,
                              zip_error* error);

}  // namespace kov
