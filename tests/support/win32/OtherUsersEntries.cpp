#include "tests/support/OtherUsersEntries.h"

#include "platform/win32/Utf16.h"
#include "platform/win32/WindowsApi.h"

#include <aclapi.h>
#include <sddl.h>

namespace kovtest {

bool MakePipe(const std::string&) { return false; }

// The owner becomes the Users group, then is read back: where the system
// keeps no owner, or the test may not set it, nothing has changed.
bool GiveToAnotherUser(const std::string& hostPath) {
    const std::wstring path = kov::Utf16(hostPath);
    PSID users = nullptr;
    if (!::ConvertStringSidToSidW(L"S-1-5-32-545", &users)) return false;
    bool given = ::SetNamedSecurityInfoW(const_cast<wchar_t*>(path.c_str()), SE_FILE_OBJECT, OWNER_SECURITY_INFORMATION,
                                         users, nullptr, nullptr, nullptr) == ERROR_SUCCESS;
    PSID owner = nullptr;
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    given = given && ::GetNamedSecurityInfoW(path.c_str(), SE_FILE_OBJECT, OWNER_SECURITY_INFORMATION, &owner, nullptr,
                                             nullptr, nullptr, &descriptor) == ERROR_SUCCESS &&
            owner && ::EqualSid(owner, users);
    ::LocalFree(descriptor);
    ::LocalFree(users);
    return given;
}

}  // namespace kovtest
