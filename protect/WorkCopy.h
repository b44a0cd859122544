#pragma once

#include <memory>
#include <string>

#include "util/BufferedWriter.h"
#include "platform/Platform.h"

namespace kov {

// The rewritten file a processor builds beside the file it protects: "~"
// and the file's name, in the same folder. Finish completes it; a work copy
// abandoned before that (a read or write error) is closed and deleted, so no
// half-written file is left to be mistaken for the real one.
class WorkCopy {
public:
    // Creates the work copy, truncating a stale one; IsOpen tells whether
    // that succeeded.
    WorkCopy(Platform& platform, const std::string& filePath);
    ~WorkCopy();
    WorkCopy(const WorkCopy&) = delete;
    WorkCopy& operator=(const WorkCopy&) = delete;

    static std::string PathFor(const std::string& filePath);

    bool IsOpen() const { return file_ != nullptr; }
    BufferedWriter& Writer() { return *writer_; }

    // Writes what is buffered, forces it onto the disk and closes it.
    void Finish();
    // Puts the finished work copy in the place of the file in one step. When
    // the file has gone meanwhile the work copy stays under its own name. A
    // read-only file is refused with a FileError and both files stay.
    void ReplaceFile();

private:
    Platform& platform_;
    std::string filePath_;
    std::string path_;
    std::unique_ptr<File> file_;
    std::unique_ptr<BufferedWriter> writer_;
    bool finished_ = false;
};

}  // namespace kov
