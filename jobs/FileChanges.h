#pragma once

#include <cstdint>
#include <string>

namespace kov {

// What processing one file or member changed, for a dry run to show.
struct FileChanges {
    enum class Kind { RecordsChanged, LinesChanged, LinesRemoved };
    Kind kind;
    int count = 0;
    // A queue file's size before and after: smaller after when what
    // followed the record that ends it is left out.
    std::int64_t sizeBefore = 0;
    std::int64_t sizeAfter = 0;
};

// The dry run's lines for what processing would change at where (a file, or
// an archive's member as the outcome names it, shown as the log shows
// names): "Would change 8 records in ...", and for a queue file cut short
// "Would cut ... from 512 to 128 bytes after its end mark".
std::string DryRunLines(const std::string& where, const FileChanges& changes);

}  // namespace kov
