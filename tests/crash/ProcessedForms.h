#pragma once

#include <map>
#include <string>

#include "tests/support/TempDrive.h"

namespace kovtest {

enum class FileKind { Queue, ListFile, DepositBatch };

// Tells whether a file is the complete form that a run makes of its
// original, by running the processors themselves on a copy. A run that
// follows a killed one starts the key rotation anew, so a queue file may
// begin with any key: the key letter of its first stamped record tells which.
class ProcessedForms {
public:
    // name identifies the original (a drive path, or an archive and member).
    bool IsProcessedForm(const std::string& name, FileKind kind, const std::string& original,
                         const std::string& content);

private:
    std::string Process(FileKind kind, const std::string& original, int keyIndex);

    TempDrive scratch_;
    std::map<std::string, std::string> forms_;  // by name and key index
};

}  // namespace kovtest
