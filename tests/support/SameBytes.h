#pragma once

#include <gtest/gtest.h>

#include <string_view>

namespace kovtest {

// Compares two files' contents or other long texts byte for byte. A
// difference is shown as its offset, the two sizes and a short window of
// each side around it, never as the whole texts:
//   EXPECT_TRUE(kovtest::SameBytes(drive.Read("f.que"), expected));
::testing::AssertionResult SameBytes(std::string_view actual, std::string_view expected);

}  // namespace kovtest
