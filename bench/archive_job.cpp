// Runs the DDrive archive job on a host folder that stands for drive C:; the
// bench script times this against the same archive updates made with unzip,
// zip -d and zip.
//   archive_job DRIVE_ROOT
#include <iostream>
#include <string>

#include "bench/BenchSettings.h"
#include "jobs/ArchiveJobs.h"
#include "platform/HostPlatform.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: archive_job DRIVE_ROOT\n";
        return 2;
    }
    const kov::Settings settings = BenchSettings(argv[1]);
    const auto platform = kov::MakeHostPlatform(settings.drives);
    kov::ActivityLog log(*platform);
    kov::KeyRotation keys;
    keys.SetKeys(settings.cardFieldKeys);
    kov::RunCounters counters;
    const kov::JobContext context{*platform, log, keys, counters, [](const kov::FileError&) {}};
    return kov::ProcessDDriveJob(context) == 1 && counters.files > 0 ? 0 : 1;
}
