#pragma once

#include <string>

#include "settings/Settings.h"

namespace kovtool {

// Every problem kov_pci_util has with the settings at path, as it meets them
// at start, and then whether drive C: holds the folder pos: without it the
// program finds none of the POS folders and has no activity log.
kov::CheckedSettings CheckInstallation(const std::string& path);

}  // namespace kovtool
