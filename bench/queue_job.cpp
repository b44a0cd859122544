// Runs the BDrive queue job on a host folder that stands for drive C:, or
// fills that drive's bdrive folder with small queue files: the bench script
// reports how the job's time grows with the number of files.
//   queue_job make DRIVE_ROOT FILES RECORDS | run DRIVE_ROOT
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>

#include "bench/BenchJobs.h"
#include "bench/SampleRecords.h"
#include "jobs/PlainFolderJobs.h"

namespace {

int Make(const std::string& root, long files, int records) {
    namespace fs = std::filesystem;
    fs::create_directories(fs::path(root) / "bdrive");
    fs::create_directories(fs::path(root) / "pos");
    for (long n = 0; n < files; ++n) {
        char name[32];
        std::snprintf(name, sizeof name, "QU%08ld.QUE", n);
        std::ofstream out(fs::path(root) / "bdrive" / name, std::ios::binary);
        for (int r = 0; r < records; ++r) out << QueueRecord(r);
        if (!out) return 1;
    }
    return 0;
}

int Run(const std::string& root) {
    BenchJobs jobs(root);
    kov::ProcessBDriveQueJob(jobs.Context());
    return jobs.Counters().files > 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 5 && std::string(argv[1]) == "make") return Make(argv[2], std::atol(argv[3]), std::atoi(argv[4]));
    if (argc == 3 && std::string(argv[1]) == "run") return Run(argv[2]);
    std::cerr << "usage: queue_job make DRIVE_ROOT FILES RECORDS | run DRIVE_ROOT\n";
    return 2;
}
