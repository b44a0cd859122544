/*
 * Holds three process-wide settings behind plain functions: the renderer in use, the application
 * title and the error writer, with fallbacks for the first and the last.
 */
#include "ui/Renderer.h"

#include <iostream>

#include "ui/headless/HeadlessRenderer.h"

namespace ui {
namespace {

// Not owned: the object must outlive its use here, and null brings the fallback back.
Renderer* g_renderer = nullptr;
std::string g_title;
std::function<void(const std::string&)> g_errorOutput;

}  // namespace

Renderer& CurrentRenderer() {
    // Built on the first call even if a renderer is set, and kept with its recordings until the
    // program exits.
    static HeadlessRenderer fallback;
    return g_renderer ? *g_renderer : fallback;
}

void SetRenderer(Renderer* renderer) { g_renderer = renderer; }

const std::string& ApplicationTitle() { return g_title; }

void SetApplicationTitle(std::string title) { g_title = std::move(title); }

void WriteErrorOutput(const std::string& text) {
    if (g_errorOutput) g_errorOutput(text);
    else std::cerr << text;
}

void SetErrorOutput(std::function<void(const std::string&)> write) { g_errorOutput = std::move(write); }

}  // namespace ui
