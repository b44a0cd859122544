#pragma once

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace kovtest {

struct ProgramResult {
    int exitStatus = -1;   // -1 when it did not exit by itself
    bool killed = false;   // ended by SIGKILL
    std::string out;
    std::string err;
};

// Runs a program with extra environment variables, no standard input, and
// collects what it prints.
ProgramResult RunProgram(const std::string& program, const std::vector<std::string>& arguments,
                         const std::map<std::string, std::string>& environment = {}, const std::string& input = "");

// POSIX only: a program kept running beside the test, which answers on its standard
// output what it is told on its standard input, so that it starts only once
// for many questions. Its standard error is the test's.
class Coprocess {
public:
    Coprocess(const std::string& program, const std::vector<std::string>& arguments);
    // Closes its input and waits for it to end.
    ~Coprocess();
    Coprocess(const Coprocess&) = delete;
    Coprocess& operator=(const Coprocess&) = delete;

    void WriteLine(const std::string& line);
    // Its next output line, without the line end; false when it has ended.
    bool ReadLine(std::string& line);

private:
    int pid_;
    std::FILE* input_;
    std::FILE* output_;
};

// Writes a private settings file with the test keys and passwords, the
// state folder folder/state (made by the first run) and, where the settings
// map drive letters, drive C: mapped to driveC; returns its host path.
std::string WriteSettingsFile(const std::string& folder, const std::string& driveC);

}  // namespace kovtest
