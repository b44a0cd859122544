#include "ui/Renderer.h"

#include "ui/headless/HeadlessRenderer.h"

namespace ui {
namespace {

Renderer* g_renderer = nullptr;
std::string g_title;

}  // namespace

Renderer& CurrentRenderer() {
    static HeadlessRenderer fallback;
    return g_renderer ? *g_renderer : fallback;
}

void SetRenderer(Renderer* renderer) { g_renderer = renderer; }

const std::string& ApplicationTitle() { return g_title; }

void SetApplicationTitle(std::string title) { g_title = std::move(title); }

}  // namespace ui
