// Runs the DDrive archive job on a host folder that stands for drive C:; the
// bench script times this against the same archive updates made with unzip,
// zip -d and zip.
//   archive_job DRIVE_ROOT
#include <iostream>
#include <string>

#include "bench/BenchJobs.h"
#include "jobs/ArchiveJobs.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: archive_job DRIVE_ROOT\n";
        return 2;
    }
    BenchJobs jobs(argv[1]);
    return kov::ProcessDDriveJob(jobs.Context()) == 1 && jobs.Counters().files > 0 ? 0 : 1;
}
