#pragma once

#include <memory>
#include <string>

#include "platform/BufferedWriter.h"
#include "platform/Platform.h"
#include "platform/SpaceReserve.h"

namespace kov {

// The rewritten file a processor builds beside the file it protects: "~"
// and the file's name, in the same folder; where that name would be too
// long for the file system, ~KOV_PCI_ and 16 hex digits of a hash of the
// file's name, with .TMP. Finish completes it; a work copy
// that does not take the file's place (a read or write error, a file that
// changed meanwhile) is closed and deleted, so no half-written file is left
// to be mistaken for the real one.
class WorkCopy {
public:
    // Creates the work copy of original, the file as opened for reading,
    // removing a stale one; IsOpen tells whether that succeeded, and
    // CreateStatus why not. A copy as large as the file that would eat into
    // the drive's reserve is not begun: NoSpace, saying how much it needs.
    WorkCopy(Platform& platform, File& original, const SpaceReserve& reserve);
    ~WorkCopy();
    WorkCopy(const WorkCopy&) = delete;
    WorkCopy& operator=(const WorkCopy&) = delete;

    static std::string PathFor(Platform& platform, const std::string& filePath);
    // Deletes the work copies of the files matching pattern in folder that a
    // run which ended abruptly left behind, those under a hashed name too
    // (links there too, never followed).
    static void RemoveLeftovers(Platform& platform, const std::string& folder, const std::string& pattern);

    bool IsOpen() const { return file_ != nullptr; }
    const IoStatus& CreateStatus() const { return createStatus_; }
    BufferedWriter& Writer() { return *writer_; }

    // Writes what is buffered, forces it onto the disk and closes it.
    void Finish();
    // Puts the finished work copy in the place of the file in one step,
    // syncs their folder so the new name survives a power cut, and closes
    // the original. Not ok when the file changed since it was opened:
    // it is left as it is and the work copy is deleted. When the file has
    // gone meanwhile the work copy stays under its own name. A read-only file
    // is refused with a FileError and both files stay. When another program
    // wrote to the file between the last check and the replace, the replace
    // stands and the status says so (IoStatus::Replaced).
    IoStatus ReplaceFile();

private:
    Platform& platform_;
    File& original_;
    std::string path_;
    std::unique_ptr<File> file_;
    IoStatus createStatus_;
    std::unique_ptr<BufferedWriter> writer_;
    bool finished_ = false;
};

}  // namespace kov
