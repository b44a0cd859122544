#pragma once

#include <string>

// "Software Version <date> <time>" with the date and time this program was
// built, in the compiler's form ("Nov  5 2009" "15:57:06"). Every dialog that
// shows a version line shows this one.
std::string VersionLine();
