/*
 * Builds the dry run's text from one change record: a line for the count, and a second one when
 * the file got shorter.
 */
#include "jobs/FileChanges.h"

namespace kov {

std::string DryRunLines(const std::string& where, const FileChanges& changes) {
    const std::string count = std::to_string(changes.count);
    std::string lines;
    switch (changes.kind) {
    case FileChanges::Kind::RecordsChanged: lines = "Would change " + count + " records in " + where + "\n"; break;
    case FileChanges::Kind::LinesChanged: lines = "Would change " + count + " lines in " + where + "\n"; break;
    case FileChanges::Kind::LinesRemoved: lines = "Would remove " + count + " lines from " + where + "\n"; break;
    }
    // Sizes left at their default of 0 compare equal, so changes that carry only a count get no
    // second line.
    if (changes.sizeAfter < changes.sizeBefore)
        lines += "Would cut " + where + " from " + std::to_string(changes.sizeBefore) + " to " +
                 std::to_string(changes.sizeAfter) + " bytes after its end mark\n";
    return lines;
}

}  // namespace kov
