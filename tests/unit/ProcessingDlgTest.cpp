/*
 * Tests the processing dialog through text records of its drawing calls. The gradient is drawn
 * straight onto a recording surface, while a full paint is read back from the fixture's renderer;
 * both records are then filtered by substring and counted. The clip's playback is checked on the
 * created dialog.
 */
#include <algorithm>
#include <set>

#include "dialogs/ProcessingDlg.h"
#include "tests/support/DialogFixture.h"
#include "ui/headless/RecordingSurface.h"

namespace {

class ProcessingDlgTest : public kovtest::DialogFixture {
protected:
    std::vector<std::string> Gradient(int height) {
        std::vector<std::string> record;
        ui::RecordingSurface surface("s", record);
        // The rectangle starts at y 10, yet the expected lines start at y 0: rows are counted from
        // 0, and the top matters only for the height.
        progress.DrawGradient(surface, ui::PixelRect{0, 10, 200, 10 + height});
        return record;
    }
    // Keeps the order of the record, so an index into the result is the order of drawing.
    static std::vector<std::string> Matching(const std::vector<std::string>& record, const std::string& part) {
        std::vector<std::string> found;
        std::copy_if(record.begin(), record.end(), std::back_inserter(found),
                     [&](const std::string& line) { return line.find(part) != std::string::npos; });
        return found;
    }

    CProcessingDlg progress;
};

TEST_F(ProcessingDlgTest, GradientOfOneRowUsesTheFirstPenOnly) {
    EXPECT_EQ(Gradient(1), (std::vector<std::string>{"s: pen 0 0 255", "s: line 0 0 200 0", "s: pen 0 0 0"}));
}

// There are 65 pens for 64 rows because the black one is put back at the end. The 64 row pens hold
// only 63 different colours, so one colour serves two rows.
TEST_F(ProcessingDlgTest, GradientOfSixtyFourRowsRunsFromFullBlueToPenSixtyTwo) {
    const std::vector<std::string> record = Gradient(64);
    const std::vector<std::string> pens = Matching(record, "pen");
    ASSERT_EQ(pens.size(), 65u);
    EXPECT_EQ(pens.front(), "s: pen 0 0 255");
    EXPECT_EQ(pens[63], "s: pen 0 0 7");
    EXPECT_EQ(pens.back(), "s: pen 0 0 0");  // the stock black pen again
    EXPECT_EQ(std::set<std::string>(pens.begin(), pens.end() - 1).size(), 63u);
    EXPECT_EQ(Matching(record, "line").back(), "s: line 0 63 200 63");
}

TEST_F(ProcessingDlgTest, OpensAndLoopsItsClip) {
    ASSERT_TRUE(progress.Create());
    const ui::Clip* clip = progress.m_animate.GetClip();
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->frames.size(), 17u);
    EXPECT_EQ(clip->width, 260);
    EXPECT_EQ(clip->height, 40);
    EXPECT_EQ(clip->microsecondsPerFrame, 100000);
    EXPECT_TRUE(progress.m_animate.IsPlaying());
    EXPECT_EQ(progress.m_animate.FirstFrame(), 0);
    // Frames count from 0, so 16 is the last of 17; at 100000 microseconds each, one loop takes
    // 1.7 seconds.
    EXPECT_EQ(progress.m_animate.LastFrame(), 16);
    EXPECT_EQ(progress.m_animate.Repeat(), ui::Animation::kRepeatForever);
    EXPECT_FALSE(progress.IsWindowVisible());
}

TEST_F(ProcessingDlgTest, PaintCoversTheDialogThenWritesTheBannerAtNineAngles) {
    ASSERT_TRUE(progress.Create());
    // Empties the record so that the counts below belong to this one OnPaint.
    renderer.ClearDrawing();
    progress.OnPaint();
    const std::vector<std::string>& record = renderer.Drawing();

    const int dialogRows = progress.GetClientRect().bottom;
    const int listRows = progress.m_listProgress.GetClientRect().bottom;
    EXPECT_EQ(Matching(record, "dialog 132: line").size(), static_cast<std::size_t>(dialogRows));
    // The list is filled once in each of the nine passes, one line per row, while the dialog
    // behind it is filled once.
    EXPECT_EQ(Matching(record, "control 1031: line").size(), static_cast<std::size_t>(9 * listRows));

    const std::vector<std::string> fonts = Matching(record, "Lucida Handwriting");
    ASSERT_EQ(fonts.size(), 9u);
    // Angles are in tenths of a degree: pass 1 gives 450, or 45 degrees, and pass 8 gives 3600, a
    // full turn back to upright.
    for (int pass = 0; pass < 9; ++pass)
        EXPECT_EQ(fonts[static_cast<std::size_t>(pass)],
                  "control 1031: font " + std::to_string(450 * pass) + " 80 700 italic Lucida Handwriting");

    const std::string banner = "     PCI-DSS                    ";
    // The colon and spaces keep the textcolor lines out. Each pass writes the banner twice, at two
    // offsets, hence 18 texts.
    const std::vector<std::string> texts = Matching(record, ": text ");
    ASSERT_EQ(texts.size(), 18u);
    EXPECT_EQ(texts[0], "control 1031: text -88 113 " + banner);
    EXPECT_EQ(texts[1], "control 1031: text -75 125 " + banner);
    EXPECT_EQ(Matching(record, "textcolor 255 128 0").size(), 9u);
    EXPECT_EQ(Matching(record, "bk 0 0 175").size(), 9u);

    // Each pass ends with the list covered by the gradient again.
    const auto lastText = std::find(record.rbegin(), record.rend(), texts.back());
    // Searching from the end stops at the last banner text, so only lines drawn after it are
    // counted.
    EXPECT_EQ(static_cast<std::size_t>(std::count_if(record.rbegin(), lastText, [](const std::string& line) {
                  return line.find("control 1031: line") == 0;
              })),
              static_cast<std::size_t>(listRows));
}

}  // namespace
