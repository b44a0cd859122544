/*
 * Holds an existing file open for the object's life, so that other opens of it fail until the
 * destructor closes the handle. The handle is kept as an integer and cast back for each use; a
 * file that is missing or already held by another makes the constructor throw.
 */
#include <stdexcept>

#include "platform/win32/Utf16.h"
#include "platform/win32/WindowsApi.h"
#include "tests/support/TempDrive.h"

namespace kovtest {

// Share mode 0, as the POS holds its files.
FileLock::FileLock(const std::string& hostPath)
    : held_(reinterpret_cast<std::intptr_t>(::CreateFileW(kov::Utf16(hostPath).c_str(), GENERIC_READ, 0, nullptr,
                                                          OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr))) {
    if (reinterpret_cast<HANDLE>(held_) == INVALID_HANDLE_VALUE) throw std::runtime_error("cannot hold " + hostPath);
}

FileLock::~FileLock() { ::CloseHandle(reinterpret_cast<HANDLE>(held_)); }

}  // namespace kovtest
