#pragma once

#include <memory>

#include "ui/Renderer.h"

namespace ui {

// The renderer of the system the program runs on.
std::unique_ptr<Renderer> MakeHostRenderer();

}  // namespace ui
