#pragma once

#include <string>

#include "platform/Priority.h"

namespace kov {

// The name the program's events carry in the Application event log; the
// Windows installer registers it with the program's message table.
inline constexpr const char* kEventSource = "KOV_PCI_UTIL";

// Puts a message in the system's log of applications beside standard error:
// on Windows the Application event log, under kEventSource, with the event id
// and the type of the priority. Where standard error goes to the system's log
// itself (systemd's journal), there is nothing to add. True when the system
// took the event.
bool WriteApplicationEvent(const std::string& text, Priority priority, int eventId);

}  // namespace kov
