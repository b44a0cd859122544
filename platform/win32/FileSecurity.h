#pragma once

#include <string>

#include "platform/win32/WindowsApi.h"

namespace kov {

// Access lists in the text form of the Windows security descriptor language.
// Only SYSTEM and Administrators, nothing inherited from the folder: the
// settings file.
constexpr const wchar_t* kSystemAndAdministratorsAcl = L"D:P(A;;FA;;;SY)(A;;FA;;;BA)";
// What the program creates on the drive: SYSTEM, Administrators and the
// account it runs as (SYSTEM when the scheduler starts it).
std::wstring PrivateAcl();

// Security attributes that give a new file or folder an access list.
class SecurityAttributes {
public:
    explicit SecurityAttributes(const std::wstring& acl);
    ~SecurityAttributes();
    SecurityAttributes(const SecurityAttributes&) = delete;
    SecurityAttributes& operator=(const SecurityAttributes&) = delete;

    SECURITY_ATTRIBUTES* Get() { return &attributes_; }

private:
    PSECURITY_DESCRIPTOR descriptor_ = nullptr;
    SECURITY_ATTRIBUTES attributes_ {};
};

// The attributes that give a new file or folder PrivateAcl, made once.
SECURITY_ATTRIBUTES* PrivateSecurity();

// The account the program runs as, or another one the program trusts as it
// trusts itself: SYSTEM, Administrators, or the owner the system gives what
// this process creates.
bool IsTrustedOwner(PSID owner);
bool IsRunningAccount(PSID sid);

// True when the access list lets nobody but SYSTEM, Administrators and the
// account running the program read or write. No list at all lets everyone
// in. (Wine keeps no access lists: it shows a private file as open to
// SYSTEM and its owner.)
bool OnlyTrustedMayReadOrWrite(const ACL* acl);

// Whether the file or folder open on handle (with READ_CONTROL) belongs to
// an account IsTrustedOwner does not trust.
bool OwnedByOther(HANDLE handle);

// Gives the file or folder open on handle (with WRITE_DAC) PrivateAcl, in
// place of its own access list and of what it took from its folder.
// Returns 0 or the Windows error code.
unsigned long GivePrivateAcl(HANDLE handle);

// Gives the file open on to (with WRITE_DAC and WRITE_OWNER) the owner, group
// and access list of the file open on from (with READ_CONTROL). Returns 0 or
// the Windows error code.
unsigned long CopySecurity(HANDLE from, HANDLE to);

}  // namespace kov
