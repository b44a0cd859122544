#pragma once

#include <string>

#include "settings/Settings.h"

// Settings for the bench programs: drive C: on a host folder and five fixed
// keys (the benches measure speed; the data is made up).
inline kov::Settings BenchSettings(const std::string& driveC) {
    kov::Settings settings;
    settings.drives.Map('C', driveC);
    settings.cardFieldKeys = {"12345", "23456", "34567", "45678", "56789"};
    return settings;
}
