#include "tests/support/Links.h"

#include "platform/win32/Utf16.h"
#include "platform/win32/WindowsApi.h"

namespace kovtest {
namespace {

// Wine 8 reports success and makes nothing: what counts is the reparse
// point found afterwards.
bool MakeLink(const std::string& link, const std::string& target, DWORD flags) {
    const std::wstring wideLink = kov::Utf16(link);
    ::CreateSymbolicLinkW(wideLink.c_str(), kov::Utf16(target).c_str(), flags);
    const DWORD attributes = ::GetFileAttributesW(wideLink.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT);
}

}  // namespace

bool MakeFileLink(const std::string& link, const std::string& target) { return MakeLink(link, target, 0); }

bool MakeFolderLink(const std::string& link, const std::string& target) {
    return MakeLink(link, target, SYMBOLIC_LINK_FLAG_DIRECTORY);
}

}  // namespace kovtest
