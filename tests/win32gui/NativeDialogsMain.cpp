/*
 * Runs the tests with one renderer that lives in main. It is set before RUN_ALL_TESTS because each
 * fixture's robot takes a reference to it when constructed.
 */
#include <gtest/gtest.h>

#include "tests/win32gui/NativeDialogsFixture.h"
#include "ui/Renderer.h"

namespace kovtest {

ui::Win32Renderer* g_renderer = nullptr;

ui::Win32Renderer& NativeRenderer() { return *g_renderer; }

}  // namespace kovtest

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    ui::Win32Robot::LetWineDrawCaptions();
    ui::Win32Renderer renderer;
    kovtest::g_renderer = &renderer;
    ui::SetRenderer(&renderer);
    ui::SetApplicationTitle("KOV_PCI_UTIL");
    const int status = RUN_ALL_TESTS();
    ui::SetRenderer(nullptr);
    return status;
}
