/*
 * Makes and checks argon2id password hashes with libsodium. HashPassword and PasswordMatches fold
 * the text in the same way before using it; if only one of them changed, stored hashes would stop
 * matching.
 */
#include "settings/PasswordHash.h"

#include <sodium.h>

#include <stdexcept>

#include "util/NameCompare.h"

namespace kov {
namespace {

void InitSodium() {
    // Calling sodium_init again is harmless: it returns 1 when the library is already initialised,
    // and only a negative result is a failure.
    if (sodium_init() < 0) throw std::runtime_error("libsodium could not be initialised");
}

}  // namespace

std::string HashPassword(std::string_view password) {
    InitSodium();
    std::string folded = Folded(password);
    char hash[crypto_pwhash_STRBYTES];
    // The resulting string holds a fresh random salt and the limits used, so hashing one password
    // twice gives different strings; compare with PasswordMatches, not ==.
    const int failed = crypto_pwhash_str(hash, folded.data(), folded.size(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                                         crypto_pwhash_MEMLIMIT_INTERACTIVE);
    // The folded copy is wiped before the check below, so the path that throws clears it too.
    sodium_memzero(folded.data(), folded.size());
    if (failed != 0) throw std::runtime_error("out of memory while hashing the password");
    return hash;
}

bool PasswordMatches(std::string_view typed, const std::string& hash) {
    InitSodium();
    std::string folded = Folded(typed);
    const bool match = crypto_pwhash_str_verify(hash.c_str(), folded.data(), folded.size()) == 0;
    sodium_memzero(folded.data(), folded.size());
    return match;
}

bool IsPasswordHash(const std::string& text) {
    InitSodium();
    // Only a string that decodes as an argon2id hash is told apart from -1;
    // the limits asked about do not matter.
    return crypto_pwhash_argon2id_str_needs_rehash(text.c_str(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                                                   crypto_pwhash_MEMLIMIT_INTERACTIVE) != -1;
}

}  // namespace kov
