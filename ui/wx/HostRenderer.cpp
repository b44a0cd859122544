/*
 * Gives the program its wxWidgets renderer, as a plain Renderer.
 */
#include "ui/HostRenderer.h"

#include "ui/wx/WxRenderer.h"

namespace ui {

std::unique_ptr<Renderer> MakeHostRenderer() { return std::make_unique<WxRenderer>(); }

}  // namespace ui
