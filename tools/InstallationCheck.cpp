#include "tools/InstallationCheck.h"

#include "platform/HostPlatform.h"
#include "platform/KeptFiles.h"

namespace kovtool {
namespace {

constexpr const char* kPosFolder = "c:\\pos";

void CheckPosFolder(const kov::DriveMap& drives, std::vector<kov::SettingsProblem>& problems) {
    const bool ownDrives = kov::HostHasDriveLetters();
    // Where drive C: is not mapped, the settings' own problem says so.
    if (!ownDrives && !drives.Drives().count('C')) return;
    const auto status = kov::MakeHostPlatform(drives)->Status(kPosFolder);
    if (status && status->isFolder && !status->isLink) return;
    const std::string drive = ownDrives ? "drive C:" : "drive C: (" + drives.Drives().at('C') + ")";
    if (status && status->isLink) {
        problems.push_back({"c:\\pos is a link in " + drive + "; kov_pci_util never follows one",
                            "put the folder itself in its place"});
        return;
    }
    problems.push_back({drive + " holds no folder pos, so kov_pci_util finds none of the POS folders",
                        ownDrives ? "run it on the POS PC, whose drive C: holds them"
                                  : "mount the POS drive there, or map drive C to the folder that holds pos "
                                    "with kov_pci_settings map-drive C FOLDER"});
}

// Where the run leaves its record, and its metrics when a folder is named:
// a folder the run could not write in costs it its record and status 5.
void CheckMonitoringFolders(const kov::Settings& settings, std::vector<kov::SettingsProblem>& problems) {
    const auto check = [&](const std::string& folder, kov::KeptFolder kind) {
        if (folder.empty()) return;
        if (std::string problem = kov::KeptFolderProblem(folder, kind); !problem.empty())
            problems.push_back({std::move(problem), ""});
    };
    check(settings.stateFolder, kov::KeptFolder::State);
    check(settings.textfileFolder, kov::KeptFolder::SharedWithReader);
}

}  // namespace

kov::CheckedSettings CheckInstallation(const std::string& path) {
    kov::CheckedSettings checked = kov::CheckSettingsFile(path);
    CheckPosFolder(checked.settings.drives, checked.problems);
    CheckMonitoringFolders(checked.settings, checked.problems);
    return checked;
}

}  // namespace kovtool
