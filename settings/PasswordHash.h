#pragma once

#include <string>
#include <string_view>

namespace kov {

// Logon passwords are kept only as argon2id hashes of the password with its
// letters folded to lower case, so the check ignores case.
std::string HashPassword(std::string_view password);
bool PasswordMatches(std::string_view typed, const std::string& hash);
// True for a well-formed argon2id hash string, which a password can match.
bool IsPasswordHash(const std::string& text);

}  // namespace kov
