/*
 * Writes, flushes, closes and then renames, in that order, so that the target's name leads to the
 * new content only once that content is on the disk.
 */
#include "platform/win32/MoveOverTarget.h"

#include "platform/win32/Utf16.h"

namespace kov {

DWORD WriteAndMoveOverTarget(UniqueHandle file, const std::wstring& temporary, const std::string& target,
                             const std::string& content) {
    DWORD put = 0;
    bool written = ::WriteFile(file.Get(), content.data(), static_cast<DWORD>(content.size()), &put, nullptr) &&
                   put == content.size() && ::FlushFileBuffers(file.Get());
    DWORD err = written ? ERROR_SUCCESS : ::GetLastError();
    if (!written && err == ERROR_SUCCESS) err = ERROR_WRITE_FAULT;  // a short write sets no error
    // Closed before the move, since a file held without sharing cannot be renamed, and after err
    // was saved, since closing may change the last error.
    file.Reset();
    if (written && !::MoveFileExW(temporary.c_str(), Utf16(target).c_str(),
                                  MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        err = ::GetLastError();
    if (err != ERROR_SUCCESS) ::DeleteFileW(temporary.c_str());
    return err;
}

}  // namespace kov
