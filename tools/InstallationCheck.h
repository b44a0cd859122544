#pragma once

#include <string>

#include "settings/Settings.h"

namespace kovtool {

// Every problem kov_pci_util has with the settings at path, as it meets them
// at start; then whether drive C: holds the folder pos (without it the
// program finds none of the POS folders and has no activity log), and
// whether the run can keep its record in the state folder and its metrics
// in the textfile folder.
kov::CheckedSettings CheckInstallation(const std::string& path);

}  // namespace kovtool
