/*
 * Reports when, from which commit, with which compiler and for which system the program was built,
 * all fixed by the preprocessor.
 */
#include "res/BuildStamp.h"

// The time is that of compiling this source, so a build that reuses its object file keeps the old
// stamp.
std::string VersionLine() { return std::string("Software Version ") + __DATE__ + " " + __TIME__; }

std::string BuildCommit() {
#ifdef KOV_BUILD_COMMIT
    return KOV_BUILD_COMMIT;
#else
    return "";
#endif
}

std::string CompilerName() {
#if defined(__clang__)
    // Clang defines __GNUC__ too, so it has to be tested first.
    return "Clang " __clang_version__;
#elif defined(__GNUC__)
    return "GCC " __VERSION__;
#else
    return "unknown compiler";
#endif
}

std::string TargetPlatform() {
#if defined(_WIN32)
    const std::string system = "Windows";
#elif defined(__linux__)
    const std::string system = "Linux";
#else
    const std::string system = "POSIX";
#endif
#if defined(__x86_64__) || defined(_M_X64)
    return system + " x86_64";
#elif defined(__aarch64__)
    return system + " aarch64";
#elif defined(__i386__)
    return system + " x86";
#else
    return system;
#endif
}
