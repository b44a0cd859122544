#pragma once

#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/Platform.h"
#include "platform/SpaceReserve.h"

struct zip;

namespace kov {

// How an extraction ended and, when it wrote nothing, why, in words a POS
// administrator knows.
struct Extraction {
    enum class Ending {
        Done,
        NoRoom,        // the drive lacks the room; the member waits for the next run
        NotExtracted,  // the member cannot or may not be unpacked
    };
    Ending ending = Ending::Done;
    std::string why;

    bool Done() const { return ending == Ending::Done; }
};

// One ZIP archive opened for update, with the operations the archive jobs
// need. Every file is read and written through the platform. While it is open
// the archive file is held without sharing, so another program can neither
// write it nor have it open; a change is written to a work copy that takes
// the archive's place on CloseArchive, so a failure leaves the archive as it
// was.
class ZipArchive {
public:
    // Extractions and rewrites leave reserve free on the drive.
    explicit ZipArchive(Platform& platform, const SpaceReserve& reserve = {});
    ~ZipArchive();
    ZipArchive(const ZipArchive&) = delete;
    ZipArchive& operator=(const ZipArchive&) = delete;

    // Opens an existing, writable archive; IsArchiveOpen tells whether it
    // worked. An archive whose central directory and local headers disagree
    // is not opened.
    void OpenArchive(const std::string& path);
    bool IsArchiveOpen() const { return archive_ != nullptr; }

    // The first member, in directory order, whose whole stored name equals
    // name ignoring case, '/' read as '\'; -1 when there is none.
    int FindMember(const std::string& name);
    // Every member FindMember could have found, in directory order: an
    // archive may hold a name more than once.
    std::vector<int> FindMembers(const std::string& name);
    // The member's name as stored; empty for no member.
    std::string StoredName(int index);
    // Writes the member's content to the file at path, replacing a file of
    // that name, and never more than its stated size. Refused before a byte
    // is written when the member would eat into the drive's reserve (NoRoom)
    // or inflates beyond any real POS file (a likely ZIP bomb); a member that
    // cannot be read whole (encrypted, damaged, longer or shorter than it
    // says) leaves no file behind. A disk that fills all the same raises
    // FileError once the partial file is gone.
    Extraction ExtractMember(int index, const std::string& path, int bufferSize);
    bool DeleteMember(int index);
    // Appends the file, deflated at level (-1: the default), as the member
    // named by its path without the drive (c:\PCITEMP\a.que -> PCITEMP/a.que),
    // with its last-write time. When the archive already holds that name (the
    // protected copy of an earlier run, or of another copy of a name stored
    // twice), the new member goes into the first free numbered folder beside
    // it (PCITEMP/2/a.que, PCITEMP/3/a.que...), so no copy is lost. The file
    // is read when the archive closes, a piece at a time. On FALSE the whole
    // pending update is dropped when the archive closes, so a member deleted
    // before stays in place.
    bool AddFileAsMember(const std::string& path, int level);
    // The same, the member named by the file's folder without the drive and
    // name: a copy of a name the archive holds more than once is unpacked
    // under a scratch name of its own and goes back under the name it had
    // (c:\PCITEMP\2~a.que as a.que -> PCITEMP/a.que).
    bool AddFileAsMember(const std::string& path, const std::string& name, int level);
    // Writes the pending changes, if any, and closes. FALSE when a change
    // could not be written; the archive then keeps its previous content.
    bool CloseArchive();
    // Whether the last CloseArchive wrote nothing because another program
    // changed the archive while it was open; it is then left as it is.
    bool ChangedMeanwhile() const { return changedMeanwhile_; }
    // Not ok when the last CloseArchive's rewrite took the archive's place
    // while another program wrote to it (IoStatus::Replaced): what it added
    // follows the archive's end.
    const IoStatus& WrittenWhileReplaced() const { return writtenWhileReplaced_; }

private:
    std::string FreeMemberName(const std::string& name);

    Platform& platform_;
    SpaceReserve reserve_;
    zip* archive_ = nullptr;
    // The names the open archive holds, as FindMember compares them, read
    // when the first member is added; and for each name added, the number
    // from which its next free numbered folder is looked for.
    bool namesRead_ = false;
    std::unordered_multiset<std::string> heldNames_;
    std::unordered_map<std::string, int> nextCopy_;
    bool updateFailed_ = false;
    bool changedMeanwhile_ = false;
    IoStatus writtenWhileReplaced_;
};

}  // namespace kov
