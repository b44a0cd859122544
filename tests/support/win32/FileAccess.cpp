/*
 * Changes and checks a file's access list by way of its SDDL text form. LetEverybodyRead sets the
 * private list with one more entry that lets everyone read. IsPrivateFile turns the file's owner
 * and list into text and picks out with regular expressions whom the entries let in; a list that
 * cannot be read, or a text of another form, counts as not private.
 */
#include "tests/support/FileAccess.h"

#include <regex>

#include "platform/win32/Utf16.h"
#include "platform/win32/WindowsApi.h"

#include <aclapi.h>
#include <sddl.h>

namespace kovtest {
namespace {

// The P keeps out entries inherited from the folder; FA is full access.
constexpr const wchar_t* kPrivate = L"D:P(A;;FA;;;SY)(A;;FA;;;BA)";

// The result points into text, so the caller's string must outlive it.
std::smatch Search(const std::string& text, const std::regex& pattern) {
    std::smatch match;
    std::regex_search(text, match, pattern);
    return match;
}

}  // namespace

void LetEverybodyRead(const std::string& hostPath) {
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    const std::wstring readableByEveryone = std::wstring(kPrivate) + L"(A;;FR;;;WD)";
    ::ConvertStringSecurityDescriptorToSecurityDescriptorW(readableByEveryone.c_str(), SDDL_REVISION_1, &descriptor,
                                                           nullptr);
    ::SetFileSecurityW(kov::Utf16(hostPath).c_str(), DACL_SECURITY_INFORMATION, descriptor);
    ::LocalFree(descriptor);
}

// Read from the access list's text form: every entry allows SYSTEM ("SY"),
// Administrators ("BA") or, as Wine shows a private file, its owner.
bool IsPrivateFile(const std::string& hostPath) {
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    const SECURITY_INFORMATION parts = DACL_SECURITY_INFORMATION | OWNER_SECURITY_INFORMATION;
    if (::GetNamedSecurityInfoW(kov::Utf16(hostPath).c_str(), SE_FILE_OBJECT, parts, nullptr, nullptr, nullptr,
                                nullptr, &descriptor) != ERROR_SUCCESS)
        return false;
    wchar_t* text = nullptr;
    const bool converted =
        ::ConvertSecurityDescriptorToStringSecurityDescriptorW(descriptor, SDDL_REVISION_1, parts, &text, nullptr);
    // A failed conversion leaves this empty, and the search for the owner then finds nothing.
    const std::string sddl = converted ? kov::Utf8(text) : "";
    ::LocalFree(text);
    ::LocalFree(descriptor);

    // "O:BAD:P(A;;FA;;;SY)" gives the owner BA: the group first takes "BAD", then gives back the D
    // that "D:" needs.
    const std::smatch owner = Search(sddl, std::regex("^O:([^:]+)D:"));
    // The list must be protected or start straight with an entry; a text with other flags, such as
    // "D:AI(", is refused.
    if (owner.empty() || (sddl.find("D:P") == std::string::npos && sddl.find("D:(") == std::string::npos)) return false;
    // "(A;;FA;;;BA)" gives BA.
    const std::regex entry("\\(A;[^;]*;[^;]*;;;([^)]+)\\)");
    int entries = 0;
    for (auto it = std::sregex_iterator(sddl.begin(), sddl.end(), entry); it != std::sregex_iterator(); ++it, ++entries) {
        const std::string who = (*it)[1];
        if (who != "SY" && who != "BA" && who != owner[1].str()) return false;
    }
    // A list without any allowing entry is not taken for a private one.
    return entries > 0;
}

}  // namespace kovtest
