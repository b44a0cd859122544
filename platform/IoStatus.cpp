/*
 * Turns a status into words for reports, with fixed text for most kinds; a message stored with
 * those kinds is not shown.
 */
#include "platform/IoStatus.h"

namespace kov {

std::string IoStatus::Text() const {
    switch (code_) {
    case Code::Ok: return "ok";
    case Code::Missing: return "not found";
    case Code::Held: return "held by another program";
    case Code::Link: return "a link, not followed";
    case Code::NotAFile: return "not a plain file";
    case Code::NoPermission: return "no permission";
    case Code::ReadOnly: return "read-only";
    case Code::OpenForWriting: return "open for writing in another program";
    case Code::Changed: return "changed by another program meanwhile";
    // The stored message, when there is one, takes the place of the general words.
    case Code::NoSpace: return message_.empty() ? "no space left on the drive" : message_;
    case Code::Exists: return "the name is taken";
    case Code::WrittenWhileReplaced: return "written to by another program while it was replaced";
    case Code::OpenedWhileReplaced: return "opened for writing by another program while it was replaced";
    // Leaves the switch for the shared ending, which falls back to "failed" so that the text is
    // never empty.
    case Code::Other: break;
    }
    return message_.empty() ? "failed" : message_;
}

}  // namespace kov
