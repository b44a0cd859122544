#pragma once

#include <string>

namespace kovtest {

// Standard error of a run without the summary line that ends every run;
// the test fails when that line is not the last.
std::string BeforeRunSummary(const std::string& err);

}  // namespace kovtest
