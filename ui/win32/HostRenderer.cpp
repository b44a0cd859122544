#include "ui/HostRenderer.h"

#include "ui/win32/Win32Renderer.h"

namespace ui {

// The dialogs as native Win32 windows. Without a display (a service, a
// scheduled run) CanShowWindows says so, and the program behaves as on a
// Linux machine without one.
std::unique_ptr<Renderer> MakeHostRenderer() { return std::make_unique<Win32Renderer>(); }

}  // namespace ui
