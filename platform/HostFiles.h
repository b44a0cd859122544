#pragma once

#include <memory>
#include <string>

#include "platform/File.h"

namespace kov {

// Files of the host itself, outside the drive map: the settings file. Each
// system gives its own implementation.

// Where the settings file is when the environment names none.
std::string DefaultSettingsPath();
// Where the program keeps its run record when the settings name no folder:
// the folder systemd made for the service ($STATE_DIRECTORY), else
// /var/lib/kov_pci_util; %ProgramData%\KOV_PCI_UTIL on Windows.
std::string DefaultStateFolder();
// Whether the path names its place from the root (/...; C:\... or
// \\server\... on Windows), not from the working folder.
bool IsAbsoluteHostPath(const std::string& hostPath);

// The content of a regular file that belongs to root or to the running user
// and that only its owner may read and write; a link at the path is
// followed. Throws std::runtime_error saying what is wrong (missing, a
// folder, a pipe or device, another user's, open to group or others,
// unreadable).
std::string ReadPrivateFile(const std::string& hostPath);
// Writes the file anew, readable and writable by its owner only, replacing
// the old one in one step; never writes through a link, and refuses one at
// the path. Throws std::runtime_error on failure.
void WritePrivateFile(const std::string& hostPath, const std::string& content);
// Creates a new file for a report that only its owner may read and write.
// A file or link already there is never reused: null, with the reason in
// failure.
std::unique_ptr<File> CreateNewPrivateFile(const std::string& hostPath, std::string& failure);
bool HostFolderExists(const std::string& hostPath);
bool HostFileExists(const std::string& hostPath);

}  // namespace kov
