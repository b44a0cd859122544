#pragma once

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "tests/support/RunProgram.h"
#include "tests/support/TempDrive.h"

namespace kovtest {

// The built program run on its drive C: (TempDrive::ProgramDriveC) with a
// settings file of its own, as a scheduler or an operator would start it.
class ProgramFixture : public ::testing::Test {
protected:
    ProgramFixture();

    // Runs kov_pci_util with the settings; environment adds or overrides
    // variables (DISPLAY...).
    ProgramResult Run(const std::vector<std::string>& arguments,
                      const std::map<std::string, std::string>& environment = {});

    TempDrive drive = TempDrive::ProgramDriveC();
    TempDrive config;
    std::string settings;
};

}  // namespace kovtest
