#include <gtest/gtest.h>

#include "tests/support/RunProgram.h"
#include "tests/support/TempDrive.h"

namespace {

using kovtest::RunProgram;

// The program started where no X display can be reached.
class NoDisplayProgramTest : public ::testing::Test {
protected:
    void SetUp() override {
        drive.MakeFolder("pos");
        settings = kovtest::WriteSettingsFile(config.Root(), drive.Root());
    }
    kovtest::ProgramResult Run(const std::vector<std::string>& args) {
        return RunProgram(KOV_PCI_UTIL_BINARY, args,
                          {{"KOV_PCI_SETTINGS", settings}, {"DISPLAY", ":65000"}, {"WAYLAND_DISPLAY", ""}});
    }

    kovtest::TempDrive drive;
    kovtest::TempDrive config;
    std::string settings;
};

TEST_F(NoDisplayProgramTest, InteractiveModeSaysSoAndEndsWithStatusTwo) {
    const auto result = Run({"-GUI"});
    EXPECT_EQ(result.exitStatus, 2);
    EXPECT_NE(result.err.find("-GUI needs a graphical display"), std::string::npos) << result.err;
    EXPECT_FALSE(drive.Exists("pos/KOV_PCI.LOG"));
}

TEST_F(NoDisplayProgramTest, HelpModePrintsTheHelpToStandardOutput) {
    const auto result = Run({"/?"});
    EXPECT_EQ(result.exitStatus, 0) << result.err;
    EXPECT_EQ(result.out.rfind("This utility can help you clean files", 0), 0u) << result.out;
    EXPECT_NE(result.out.find("-AUTORUN Runs utility automaticly."), std::string::npos);
    EXPECT_EQ(result.err, "");
}

}  // namespace
