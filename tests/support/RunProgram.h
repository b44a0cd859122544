#pragma once

#include <map>
#include <string>
#include <vector>

namespace kovtest {

struct ProgramResult {
    int exitStatus = -1;
    std::string out;
    std::string err;
};

// Runs a program with extra environment variables, no standard input, and
// collects what it prints.
ProgramResult RunProgram(const std::string& program, const std::vector<std::string>& arguments,
                         const std::map<std::string, std::string>& environment = {}, const std::string& input = "");

// Writes a settings file for drive C: with the test keys and passwords,
// readable by its owner only; returns its host path.
std::string WriteSettingsFile(const std::string& folder, const std::string& driveC);

}  // namespace kovtest
