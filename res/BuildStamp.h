#pragma once

#include <string>

// "Software Version <date> <time>" with the date and time this program was
// built, in the compiler's form ("Nov  5 2009" "15:57:06"). Every dialog that
// shows a version line shows this one.
std::string VersionLine();

// The commit the build was told it is made from; empty when it was not.
std::string BuildCommit();
// The compiler that built the program and its version ("GCC 12.2.0").
std::string CompilerName();
// The system and processor the program was built for ("Linux x86_64").
std::string TargetPlatform();
