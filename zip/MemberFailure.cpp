/*
 * Sorts a libzip error code into a fault and its text: some codes have wording of their own, the
 * rest take libzip's, split by whether the file or its content failed.
 */
#include "zip/MemberFailure.h"

#include <zip.h>

#include <string>

namespace kov {

UnreadableContent MemberFailure(int libzipCode) {
    switch (libzipCode) {
    case ZIP_ER_NOPASSWD:
    case ZIP_ER_WRONGPASSWD:
    case ZIP_ER_ENCRNOTSUPP: return {ContentFault::Encrypted, "encrypted"};
    case ZIP_ER_COMPNOTSUPP: return {ContentFault::UnsupportedMethod, "packed by a method this program cannot unpack"};
    case ZIP_ER_CRC: return {ContentFault::Damaged, "damaged: its content does not match its check sum"};
    default: break;
    }
    zip_error_t error;
    zip_error_init_with_code(&error, libzipCode);
    // Copied, because zip_error_fini frees the text that the error object holds.
    const std::string text = zip_error_strerror(&error);
    zip_error_fini(&error);
    if (libzipCode == ZIP_ER_READ || libzipCode == ZIP_ER_SEEK || libzipCode == ZIP_ER_OPEN)
        return {ContentFault::Unreadable, "cannot be read: " + text};
    return {ContentFault::Damaged, "damaged: " + text};
}

}  // namespace kov
