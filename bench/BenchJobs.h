#pragma once

#include <memory>
#include <string>

#include "bench/BenchSettings.h"
#include "jobs/JobContext.h"
#include "platform/HostPlatform.h"

// What a folder job needs to run on a host folder that stands for drive C:,
// with the bench settings; a read error the rip catches is let go.
class BenchJobs {
public:
    explicit BenchJobs(const std::string& driveC)
        : settings_(BenchSettings(driveC)), platform_(kov::MakeHostPlatform(settings_.drives)), log_(*platform_) {
        keys_.SetKeys(settings_.cardFieldKeys);
    }

    kov::JobContext Context() { return {*platform_, log_, keys_, counters_, [](const kov::FileError&) {}}; }
    const kov::RunCounters& Counters() const { return counters_; }

private:
    kov::Settings settings_;
    std::unique_ptr<kov::Platform> platform_;
    kov::ActivityLog log_;
    kov::KeyRotation keys_;
    kov::RunCounters counters_;
};
