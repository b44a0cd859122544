// An archive of any content in c:\ddrive: the DDrive archive job runs to its
// end, leaves the scratch folder empty, and an archive it rewrote still opens.
#include <cstdint>

#include "jobs/ArchiveJobs.h"
#include "zip/ZipArchive.h"
#include "tests/fuzz/FuzzDrive.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    kovtest::TempDrive& drive = kovfuzz::Drive();
    kov::Platform& platform = drive.Platform();
    const std::string original = kovfuzz::Text(data, size);
    drive.Write("ddrive/B0001.zip", original);
    drive.MakeFolder("pos");
    platform.DeleteFile(kov::kActivityLog);

    kov::ActivityLog log(platform);
    kov::KeyRotation keys;
    keys.SetKeys(drive.Settings().cardFieldKeys);
    kov::RunCounters counters;
    const kov::JobContext context{platform, log, keys, counters, [](const kov::FileError&) {}};
    kovfuzz::Require(kov::ProcessDDriveJob(context) == 1, "the job runs to its end");
    kovfuzz::Require(kov::FileNames(platform.Find(std::string(kov::kScratchFolder) + "\\*.*")).empty(),
                     "the scratch folder is left empty");

    if (drive.Read("ddrive/B0001.zip") != original) {
        kov::ZipArchive archive(platform);
        archive.OpenArchive("c:\\ddrive\\B0001.zip");
        kovfuzz::Require(archive.IsArchiveOpen(), "a rewritten archive opens");
        archive.CloseArchive();
    }
    return 0;
}
