// The verification scan over every file of a host folder mapped as drive C:,
// its report on standard output (the bench sends it to /dev/null).
#include <cstdio>

#include "bench/BenchSettings.h"
#include "platform/HostPlatform.h"
#include "verify/VerifyScan.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: verify_scan FOLDER\n");
        return 2;
    }
    const auto platform = kov::MakeHostPlatform(BenchSettings(argv[1]).drives);
    kov::VerifyReport report(*platform, nullptr);
    kov::RunVerifyScan(*platform, kov::ScanScope::FixedDrives, report, "");
    return 0;
}
