// Runs one file processor over a host file, or makes a sample file of a given
// size for it: the bench script times this against cp of the same data.
//   protect_file make-queue PATH MIB | make-list PATH MIB | queue PATH | list PATH
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>

#include "bench/BenchSettings.h"
#include "bench/SampleRecords.h"
#include "platform/HostPlatform.h"
#include "protect/ListFileProtection.h"
#include "protect/QueueFileProtection.h"

namespace {

int Make(const std::string& kind, const std::string& path, long mib) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    const long bytes = mib * 1024 * 1024;
    long written = 0;
    for (int n = 0; written < bytes; ++n) {
        const std::string piece = kind == "make-queue" ? QueueRecord(n) : ListLine(n) + "\r\n";
        out.write(piece.data(), static_cast<std::streamsize>(piece.size()));
        written += static_cast<long>(piece.size());
    }
    return out ? 0 : 1;
}

int Protect(const std::string& kind, const std::string& path) {
    const auto slash = path.rfind('/');
    const kov::Settings settings = BenchSettings(path.substr(0, slash));
    const auto platform = kov::MakeHostPlatform(settings.drives);
    kov::KeyRotation keys;
    keys.SetKeys(settings.cardFieldKeys);
    const std::string file = "c:\\" + path.substr(slash + 1);
    return kov::ResultNumber(kind == "queue" ? kov::ProtectQueueFile(*platform, keys, file)
                                             : kov::ProtectListFile(*platform, file));
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 4 && (std::string(argv[1]) == "make-queue" || std::string(argv[1]) == "make-list"))
        return Make(argv[1], argv[2], std::atol(argv[3]));
    if (argc == 3 && (std::string(argv[1]) == "queue" || std::string(argv[1]) == "list")) return Protect(argv[1], argv[2]);
    std::cerr << "usage: protect_file make-queue|make-list PATH MIB | queue|list PATH\n";
    return 2;
}
