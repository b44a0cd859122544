#pragma once

#include <sys/types.h>

#include <string>

namespace kovtest {

// A file another program holds open, in a process of its own (POSIX only):
// made once the process has opened the file with the open flags given; the
// process writes the record, when it has one, and ends when told to.
class OtherProgramFile {
public:
    OtherProgramFile(const std::string& host, int flags, std::string record = {});
    ~OtherProgramFile();
    OtherProgramFile(const OtherProgramFile&) = delete;
    OtherProgramFile& operator=(const OtherProgramFile&) = delete;

    // Writes the record, closes the file and ends; true when that worked.
    bool WriteAndEnd();

private:
    int opened_[2] = {-1, -1};
    int go_[2] = {-1, -1};
    pid_t pid_ = -1;
};

}  // namespace kovtest
