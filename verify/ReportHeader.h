#pragma once

#include <map>
#include <string>
#include <vector>

namespace kov {

// What the program knows of how it was built.
struct BuildFacts {
    std::string version;   // "Software Version Dec 18 2026 07:50:21"
    std::string commit;    // empty when the build was not told it
    std::string compiler;  // "GCC 12.2.0"
    std::string platform;  // "Linux x86_64"
};

// The facts a report opens with, for an assessor to tell which program made
// it, where, when and over what.
struct ReportHeader {
    std::string release;
    BuildFacts build;
    std::string host;
    std::string started;
    // What the scan reads: "job places" or "fixed drives", and each place.
    std::string scope;
    std::vector<std::string> places;
    std::map<char, std::string> drives;  // each drive letter and the host folder behind it
    std::string settingsPath;
    // The scan reads the drive as a run would leave it, after a dry run.
    bool prediction = false;
};

// The header as one JSON Lines record, with its line end.
std::string HeaderRecord(const ReportHeader& header);

}  // namespace kov
