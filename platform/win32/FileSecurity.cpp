/*
 * Builds the access lists given to what the program creates, and judges the owners and lists found
 * on existing files. Both sides rest on the process token, read by TokenSid: the user's SID goes
 * into the list PrivateAcl writes and is accepted again by the checks. A lookup that fails inside
 * a check counts against the file, so an error does not pass for a match. The functions that
 * change a file's security return a Windows error code, while a list that cannot be parsed throws.
 */
#include "platform/win32/FileSecurity.h"

#include <stdexcept>

#include "platform/win32/SystemError.h"

#include <aclapi.h>
#include <sddl.h>

namespace kov {
namespace {

// What lets someone read the file, change it, or give themselves the right to.
constexpr DWORD kReadOrWrite = FILE_READ_DATA | FILE_WRITE_DATA | FILE_APPEND_DATA | GENERIC_READ | GENERIC_WRITE |
                               GENERIC_ALL | WRITE_DAC | WRITE_OWNER;

using SidBuffer = BYTE[SECURITY_MAX_SID_SIZE];

// This process's user (TokenUser) or the owner it gives what it creates
// (TokenOwner), copied into sid.
bool TokenSid(TOKEN_INFORMATION_CLASS which, SidBuffer& sid) {
    HANDLE token = nullptr;
    if (!::OpenProcessToken(::GetCurrentProcess(), TOKEN_QUERY, &token)) return false;
    // Room for either structure with the longest SID behind it: TOKEN_OWNER, a single pointer, is
    // smaller than TOKEN_USER.
    alignas(TOKEN_USER) BYTE buffer[sizeof(TOKEN_USER) + SECURITY_MAX_SID_SIZE];
    DWORD used = 0;
    bool known = ::GetTokenInformation(token, which, buffer, sizeof buffer, &used);
    ::CloseHandle(token);
    if (!known) return false;
    const PSID found = which == TokenUser ? reinterpret_cast<TOKEN_USER*>(buffer)->User.Sid
                                          : reinterpret_cast<TOKEN_OWNER*>(buffer)->Owner;
    // found points into buffer, which ends with this call, so the SID itself has to be copied out.
    return ::CopySid(sizeof sid, sid, found);
}

bool IsWellKnown(PSID sid, WELL_KNOWN_SID_TYPE type) {
    BYTE known[SECURITY_MAX_SID_SIZE];
    DWORD size = sizeof known;
    return ::CreateWellKnownSid(type, nullptr, known, &size) && ::EqualSid(sid, known);
}

// Lets this process give a file another account as its owner, as the
// administrators and SYSTEM may; done once.
void MayRestoreOwners() {
    // The initializer runs on the first call only; a first try that failed is not repeated.
    static const bool done = [] {
        HANDLE token = nullptr;
        if (!::OpenProcessToken(::GetCurrentProcess(), TOKEN_ADJUST_PRIVILEGES, &token)) return false;
        TOKEN_PRIVILEGES privileges {};
        privileges.PrivilegeCount = 1;
        privileges.Privileges[0].Attributes = SE_PRIVILEGE_ENABLED;
        const bool found = ::LookupPrivilegeValueW(nullptr, L"SeRestorePrivilege", &privileges.Privileges[0].Luid);
        // This reports success even when the token lacks the privilege; CopySecurity then learns
        // of it from the error SetSecurityInfo returns.
        if (found) ::AdjustTokenPrivileges(token, FALSE, &privileges, 0, nullptr, nullptr);
        ::CloseHandle(token);
        return found;
    }();
    static_cast<void>(done);
}

}  // namespace

bool IsRunningAccount(PSID sid) {
    SidBuffer user;
    return TokenSid(TokenUser, user) && ::EqualSid(sid, user);
}

// The token's default owner is kept apart from its user and may be another SID, so what this
// process made can have an owner the first test does not match.
bool IsTrustedOwner(PSID owner) {
    SidBuffer defaultOwner;
    return IsRunningAccount(owner) || IsWellKnown(owner, WinLocalSystemSid) ||
           IsWellKnown(owner, WinBuiltinAdministratorsSid) ||
           (TokenSid(TokenOwner, defaultOwner) && ::EqualSid(owner, defaultOwner));
}

std::wstring PrivateAcl() {
    std::wstring acl = kSystemAndAdministratorsAcl;
    SidBuffer user;
    // Without the account's SID the list stays at SYSTEM and Administrators. When the account is
    // SYSTEM, its SID S-1-5-18 is added although SY is in the list already, which grants nothing
    // more.
    wchar_t* text = nullptr;
    if (TokenSid(TokenUser, user) && ::ConvertSidToStringSidW(user, &text)) {
        acl += L"(A;;FA;;;" + std::wstring(text) + L")";
        ::LocalFree(text);
    }
    return acl;
}

SecurityAttributes::SecurityAttributes(const std::wstring& acl) {
    // When this throws, the destructor does not run, and there is no descriptor yet to free.
    if (!::ConvertStringSecurityDescriptorToSecurityDescriptorW(acl.c_str(), SDDL_REVISION_1, &descriptor_, nullptr))
        throw std::runtime_error("cannot make an access list: " + SystemMessage(::GetLastError()));
    // FALSE keeps child processes from inheriting the handle. The structure points to descriptor_,
    // so it may be used only while this object lives.
    attributes_ = {sizeof attributes_, descriptor_, FALSE};
}

SecurityAttributes::~SecurityAttributes() { ::LocalFree(descriptor_); }

bool OnlyTrustedMayReadOrWrite(const ACL* acl) {
    // A null list grants everyone everything, but a list with no entries grants nobody anything:
    // that one passes the loop untouched and gives true.
    if (!acl) return false;
    for (DWORD i = 0; i < acl->AceCount; ++i) {
        void* entry = nullptr;
        if (!::GetAce(const_cast<ACL*>(acl), i, &entry)) return false;
        const auto* header = static_cast<const ACE_HEADER*>(entry);
        // A deny entry only takes rights away, and an inherit-only entry counts for what is made
        // below the folder, not for the object itself.
        if (header->AceType == ACCESS_DENIED_ACE_TYPE || (header->AceFlags & INHERIT_ONLY_ACE)) continue;
        // Other kinds of entry may grant access too, and their SID may lie elsewhere, so a list
        // that has one is refused unread.
        if (header->AceType != ACCESS_ALLOWED_ACE_TYPE) return false;
        auto* allowed = static_cast<ACCESS_ALLOWED_ACE*>(entry);
        PSID sid = &allowed->SidStart;
        // An entry for Everyone with FILE_GENERIC_EXECUTE (0x1200A0) shares no bit with
        // kReadOrWrite and passes; with FILE_GENERIC_READ it shares FILE_READ_DATA (0x1) and the
        // list is refused.
        if ((allowed->Mask & kReadOrWrite) != 0 && !IsWellKnown(sid, WinLocalSystemSid) &&
            !IsWellKnown(sid, WinBuiltinAdministratorsSid) && !IsRunningAccount(sid))
            return false;
    }
    return true;
}

SECURITY_ATTRIBUTES* PrivateSecurity() {
    // Made on the first call and kept until the program ends, so callers may hold the pointer but
    // must not free it.
    static SecurityAttributes privateSecurity(PrivateAcl());
    return privateSecurity.Get();
}

bool OwnedByOther(HANDLE handle) {
    PSID owner = nullptr;
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    if (::GetSecurityInfo(handle, SE_FILE_OBJECT, OWNER_SECURITY_INFORMATION, &owner, nullptr, nullptr, nullptr,
                          &descriptor) != ERROR_SUCCESS)
        return true;
    const bool other = !owner || !IsTrustedOwner(owner);
    ::LocalFree(descriptor);
    return other;
}

unsigned long GivePrivateAcl(HANDLE handle) {
    BOOL present = FALSE;
    BOOL defaulted = FALSE;
    PACL acl = nullptr;
    if (!::GetSecurityDescriptorDacl(PrivateSecurity()->lpSecurityDescriptor, &present, &acl, &defaulted))
        return ::GetLastError();
    // acl points into the descriptor PrivateSecurity keeps, so it is not freed here. The protected
    // flag is what drops the entries inherited from the folder.
    return ::SetSecurityInfo(handle, SE_FILE_OBJECT, DACL_SECURITY_INFORMATION | PROTECTED_DACL_SECURITY_INFORMATION,
                             nullptr, nullptr, acl, nullptr);
}

unsigned long CopySecurity(HANDLE from, HANDLE to) {
    PSID owner = nullptr;
    PSID group = nullptr;
    PACL acl = nullptr;
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    const SECURITY_INFORMATION parts = OWNER_SECURITY_INFORMATION | GROUP_SECURITY_INFORMATION | DACL_SECURITY_INFORMATION;
    DWORD err = ::GetSecurityInfo(from, SE_FILE_OBJECT, parts, &owner, &group, &acl, nullptr, &descriptor);
    if (err != ERROR_SUCCESS) return err;
    SECURITY_DESCRIPTOR_CONTROL control = 0;
    DWORD revision = 0;
    ::GetSecurityDescriptorControl(descriptor, &control, &revision);
    // An access list that took entries from its folder takes them again from
    // the folder the file stays in; a protected one stays as it is.
    const SECURITY_INFORMATION inheritance =
        (control & SE_DACL_PROTECTED) ? PROTECTED_DACL_SECURITY_INFORMATION : UNPROTECTED_DACL_SECURITY_INFORMATION;
    // Has to come before the call below: without the restore privilege, Windows refuses most
    // owners other than the process's own.
    MayRestoreOwners();
    // owner, group and acl all point into descriptor, which may be freed only after this call.
    err = ::SetSecurityInfo(to, SE_FILE_OBJECT, parts | inheritance, owner, group, acl, nullptr);
    ::LocalFree(descriptor);
    return err;
}

}  // namespace kov
