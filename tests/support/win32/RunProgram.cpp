/*
 * Starts a program with CreateProcessW, waits for it and returns its exit status and output. Three
 * StandardFile objects stand behind the child's standard handles, so the child can write at length
 * while this side only waits. Quoted builds the one command line that Windows hands over in place
 * of a list, and EnvironmentBlock the variables. A program that cannot be started gives status -1
 * and a message in place of its error output.
 */
#include "tests/support/RunProgram.h"

#include <algorithm>
#include <stdexcept>

#include "platform/win32/Utf16.h"
#include "platform/win32/WindowsApi.h"
#include "util/NameCompare.h"

namespace kovtest {
namespace {

using kov::Utf16;
using kov::Utf8;

// One argument as the child's command line splitter will read it back.
std::wstring Quoted(const std::wstring& argument) {
    if (!argument.empty() && argument.find_first_of(L" \t\"") == std::wstring::npos) return argument;
    std::wstring quoted = L"\"";
    for (std::size_t i = 0;; ++i) {
        // Backslashes are special only in front of a quote, so each run of them is counted before
        // it is written.
        std::size_t backslashes = 0;
        while (i < argument.size() && argument[i] == L'\\') {
            ++i;
            ++backslashes;
        }
        if (i == argument.size()) {
            quoted.append(backslashes * 2, L'\\');
            break;
        }
        // In front of a quote the run is doubled and one more escapes the quote: one backslash
        // becomes three, none becomes one. In front of any other character it stays as it is.
        quoted.append(argument[i] == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
        quoted += argument[i];
    }
    return quoted + L"\"";
}

// This process's environment with the given variables set; an empty value
// removes the variable.
std::wstring EnvironmentBlock(const std::map<std::string, std::string>& changes) {
    std::vector<std::wstring> entries;
    wchar_t* own = ::GetEnvironmentStringsW();
    // The block is a row of null-terminated strings, and an empty one ends it.
    for (const wchar_t* entry = own; *entry; entry += std::wcslen(entry) + 1) {
        const std::string text = Utf8(entry);
        // Starts at 1 because Windows keeps entries such as "=C:=C:\work", whose names begin with
        // the equals sign; the name here is "=C:".
        const auto equals = text.find('=', 1);
        const std::string name = text.substr(0, equals);
        // Windows ignores case in variable names, so a change to PATH must also drop an entry
        // spelled Path.
        const bool changed = std::any_of(changes.begin(), changes.end(),
                                         [&](const auto& change) { return kov::EqualsIgnoreCase(change.first, name); });
        if (!changed) entries.push_back(entry);
    }
    ::FreeEnvironmentStringsW(own);
    // The old entries are already left out, so skipping an empty value is what removes the
    // variable.
    for (const auto& [name, value] : changes)
        if (!value.empty()) entries.push_back(Utf16(name + "=" + value));
    // Windows expects the block in order of name, without regard to case.
    std::sort(entries.begin(), entries.end(),
              [](const std::wstring& a, const std::wstring& b) { return kov::LessIgnoreCase(Utf8(a), Utf8(b)); });
    std::wstring block;
    // A=1 and B=2 become "A=1", null, "B=2", null, and the null added below ends the block.
    for (const std::wstring& entry : entries) block += entry + L'\0';
    return block + L'\0';
}

// A temporary file the child inherits as one of its standard handles.
class StandardFile {
public:
    explicit StandardFile(const std::string& content) {
        wchar_t folder[MAX_PATH];
        ::GetTempPathW(MAX_PATH, folder);
        wchar_t name[MAX_PATH];
        ::GetTempFileNameW(folder, L"kov", 0, name);
        name_ = name;
        // TRUE makes the handle inheritable; without it the handle's value would mean nothing in
        // the child.
        SECURITY_ATTRIBUTES inherited{sizeof inherited, nullptr, TRUE};
        handle_ = ::CreateFileW(name, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherited,
                                CREATE_ALWAYS, FILE_ATTRIBUTE_TEMPORARY, nullptr);
        if (handle_ == INVALID_HANDLE_VALUE) throw std::runtime_error("cannot make a temporary file");
        // The child shares this handle's position, so it is set back to the start after the write;
        // otherwise the child would find no input.
        DWORD put = 0;
        ::WriteFile(handle_, content.data(), static_cast<DWORD>(content.size()), &put, nullptr);
        ::SetFilePointer(handle_, 0, nullptr, FILE_BEGIN);
    }
    ~StandardFile() {
        ::CloseHandle(handle_);
        ::DeleteFileW(name_.c_str());
    }
    // A copy would close the handle and delete the file a second time.
    StandardFile(const StandardFile&) = delete;
    StandardFile& operator=(const StandardFile&) = delete;

    HANDLE Handle() const { return handle_; }
    // Goes back to the start first, as the child's writes have moved the shared position; meant
    // for after the child has ended.
    std::string Content() const {
        std::string content;
        ::SetFilePointer(handle_, 0, nullptr, FILE_BEGIN);
        char buffer[4096];
        DWORD got = 0;
        while (::ReadFile(handle_, buffer, sizeof buffer, &got, nullptr) && got > 0) content.append(buffer, got);
        return content;
    }

private:
    std::wstring name_;
    HANDLE handle_;
};

}  // namespace

ProgramResult RunProgram(const std::string& program, const std::vector<std::string>& arguments,
                         const std::map<std::string, std::string>& environment, const std::string& input) {
    StandardFile in(input), out(""), err("");
    // The program's own name comes first, as the child counts it as argument 0.
    std::wstring commandLine = Quoted(Utf16(program));
    for (const std::string& argument : arguments) commandLine += L" " + Quoted(Utf16(argument));
    std::wstring block = EnvironmentBlock(environment);

    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = in.Handle();
    startup.hStdOutput = out.Handle();
    startup.hStdError = err.Handle();
    PROCESS_INFORMATION process{};
    // CreateProcessW may write into the command line, so it gets a string of its own that can be
    // changed. TRUE lets the child inherit the three handles, and the flag says that the block
    // holds wide characters.
    if (!::CreateProcessW(Utf16(program).c_str(), commandLine.data(), nullptr, nullptr, TRUE,
                          CREATE_UNICODE_ENVIRONMENT, block.data(), nullptr, &startup, &process))
        return ProgramResult{-1, false, "", "cannot start " + program};
    ::WaitForSingleObject(process.hProcess, INFINITE);
    DWORD status = 0;
    ::GetExitCodeProcess(process.hProcess, &status);
    ::CloseHandle(process.hThread);
    ::CloseHandle(process.hProcess);
    // The unsigned status becomes an int, so 0xC0000005 is returned as -1073741819.
    return ProgramResult{static_cast<int>(status), false, out.Content(), err.Content()};
}

}  // namespace kovtest
