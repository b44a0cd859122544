#include <gtest/gtest.h>

#include "tests/gui/GuiFixture.h"

namespace kovtest {

ui::WxRenderer* g_renderer = nullptr;

ui::WxRenderer& GuiRenderer() { return *g_renderer; }

}  // namespace kovtest

// The toolkit starts once per process, with the first window, and ends with
// the renderer after the last test.
int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    ui::WxRenderer renderer;
    kovtest::g_renderer = &renderer;
    return RUN_ALL_TESTS();
}
