#pragma once

#include <cstdint>
#include <string>

#include "platform/PlatformWrapper.h"

namespace kovtest {

// Wraps the real platform of a run and kills the process with SIGKILL right
// after its nth change to the drive, as a power cut or an administrator's
// kill would end it there: nothing of the run's own runs afterwards. A change
// is a file created, opened for appending, written, synced, replaced or
// deleted, or a folder synced, created or removed. The moment is a count,
// not a time, so a slow machine ends the run in the same place.
class KillingPlatform : public kov::PlatformWrapper {
public:
    // killAfter 0: the run is never killed, and only counts its changes.
    KillingPlatform(kov::Platform& real, std::uint64_t killAfter) : PlatformWrapper(real), killAfter_(killAfter) {}

    std::uint64_t Changes() const { return changes_; }

    kov::Opened OpenRead(const std::string& path) override;
    kov::Opened CreateWrite(const std::string& path) override;
    kov::Opened OpenAppend(const std::string& path) override;
    bool CreateFolder(const std::string& path) override;
    bool RemoveFolder(const std::string& path) override;
    kov::IoStatus DeleteFile(const std::string& path) override;
    void Discard(kov::File& file) override;
    kov::IoStatus Replace(kov::File& workCopy, kov::File& original) override;
    void SyncFolder(const std::string& path) override;
    // The run's closing pause only keeps its window up for a person to read.
    void Sleep(int) override {}

private:
    friend class CountingFile;
    // Counts a change that was made, and kills the process at the chosen one.
    void Changed();
    kov::Opened Wrap(kov::Opened opened);

    std::uint64_t killAfter_;
    std::uint64_t changes_ = 0;
};

}  // namespace kovtest
