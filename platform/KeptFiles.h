#pragma once

#include <string>

#include "platform/IoStatus.h"

namespace kov {

// Files the program keeps for itself on the host, outside the drive map, in
// a folder the settings name: the run record in the state folder, the
// metrics in the folder node_exporter reads.
//
// Either folder must be a folder itself, not a link, that neither group nor
// others may write (on Windows: no access list that lets others in, for
// the state folder). The state folder also belongs to root or to the user
// running the program (SYSTEM, Administrators or that user), and is made,
// private, when it is missing; the folder another program reads must be
// there already, and may be that program's own.
enum class KeptFolder { State, SharedWithReader };

// What keeps the folder from its use, in one line that ends with what to do;
// empty when nothing does. A missing state folder is no problem when it can
// be made. Makes nothing.
std::string KeptFolderProblem(const std::string& hostFolder, KeptFolder kind);

// Puts content in the folder as the file name in one step: a new file made
// exclusively under a temporary name there (name.<process id>), written,
// synced and renamed over the old one; nothing is reached through a link.
// In the state folder the file is private (0600; an access list of SYSTEM,
// Administrators and the running account); in the other it is readable by
// all (0644; the folder's access list), as its reader runs as another user.
// Throws std::runtime_error saying what failed.
void ReplaceKeptFile(const std::string& hostFolder, KeptFolder kind, const std::string& name,
                     const std::string& content);

// A new file with no name in the state folder, made there when missing:
// only the running user may read or write it, nobody can open it by a name,
// and it is gone when it is closed or the program ends, however it ends.
// Room on the disk for what memory should not hold. path is the name it
// stands for in error messages. No file, and why, when the folder is not
// private (as KeptFolderProblem says) or the file cannot be made.
Opened CreateUnnamedStateFile(const std::string& hostFolder, const std::string& path);

// A lock file of the running user in the state folder, made there (the
// folder too, private) when missing, held without sharing for as long as it
// is open. Nobody but root (SYSTEM) and the running user may remove or
// rename anything there, so no other user can take the lock from its
// holder. Held when another program holds it; Other, saying why, when the
// folder is not private (as KeptFolderProblem says) or the name there is no
// plain file of the running user with one name.
Opened OpenStateLock(const std::string& hostFolder, const std::string& name);

// What the file name holds in the folder; empty when there is no such file
// or it cannot be read. Neither the folder nor the file is reached through a
// link at its name.
std::string ReadKeptFile(const std::string& hostFolder, const std::string& name);

}  // namespace kov
