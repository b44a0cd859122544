#pragma once

#include <string>

#include "platform/Platform.h"

namespace kovtool {

// Copies the settings file at path to a new file beside it named after the
// moment (settings.ini.2026-12-15T213000.bak), as private as the settings
// and never through a link; returns the copy's path. Throws
// std::runtime_error when the file cannot be read as a private file or the
// copy cannot be made.
std::string KeepSettingsBackup(const std::string& path, const kov::LocalTime& now);

}  // namespace kovtool
