/*
 * Sets a variable of this process through the wide-character API, where a null value removes it;
 * an empty value is turned into that.
 */
#include "tests/support/EnvironmentVariable.h"

#include "platform/win32/Utf16.h"
#include "platform/win32/WindowsApi.h"

namespace kovtest {

void PutEnvironmentVariable(const std::string& name, const std::string& value) {
    ::SetEnvironmentVariableW(kov::Utf16(name).c_str(), value.empty() ? nullptr : kov::Utf16(value).c_str());
}

}  // namespace kovtest
