#include <gtest/gtest.h>

#include <algorithm>

#include "settings/SettingsFile.h"
#include "platform/HostFiles.h"
#include "tests/support/RunProgram.h"
#include "tests/support/TempDrive.h"

namespace {

using kovtest::RunProgram;

// The tool would write back what it understood of the file: one section of
// each name. A file it cannot read plainly is refused and left as it is.
TEST(SettingsToolHardening, RefusesAFileWithASectionTwiceAndChangesNothing) {
    kovtest::TempDrive config;
    const std::string path = kovtest::WriteSettingsFile(config.Root(), config.Root());
    const std::string written = kov::ReadPrivateFile(path);
    const std::string text = written + "[CardFieldKeys]\n1=98765\n";
    const auto line = std::count(written.begin(), written.end(), '\n') + 1;
    kov::WritePrivateFile(path, text);
    const std::map<std::string, std::string> env{{"KOV_PCI_SETTINGS", path}};
    for (const std::vector<std::string>& command :
         {std::vector<std::string>{"show", "--keys"}, std::vector<std::string>{"map-drive", "d", config.Root()}}) {
        const auto result = RunProgram(KOV_PCI_SETTINGS_BINARY, command, env);
        EXPECT_EQ(result.exitStatus, 2) << command[0];
        EXPECT_NE(result.err.find(path + ": [CardFieldKeys] at line " + std::to_string(line) + " repeats a section"),
                  std::string::npos)
            << result.err;
        EXPECT_EQ(result.out.find("98765"), std::string::npos) << result.out;
        EXPECT_EQ(kov::ReadPrivateFile(path), text);
    }
}

}  // namespace
