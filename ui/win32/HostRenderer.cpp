#include "ui/HostRenderer.h"

#include "ui/headless/HeadlessRenderer.h"

namespace ui {

// The native dialogs are not there yet: Windows shows no window, so -GUI
// says so and ends, and the help goes to the console, as on a Linux machine
// without a display.
std::unique_ptr<Renderer> MakeHostRenderer() {
    auto renderer = std::make_unique<HeadlessRenderer>();
    renderer->SetCanShowWindows(false);
    return renderer;
}

}  // namespace ui
