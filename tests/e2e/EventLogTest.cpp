// On Windows a run's summary goes to the Application event log under the
// program's source, and Event Viewer shows the text from the program's own
// message table.

#ifdef _WIN32

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "platform/ApplicationEventLog.h"
#include "platform/win32/Utf16.h"
#include "platform/win32/WindowsApi.h"
#include "run/RunSummary.h"
#include "tests/support/ProgramFixture.h"

namespace {

using kov::ExitStatus;

// Wine 8 answers the event log's calls and keeps nothing: ReportEventW
// succeeds, and ReadEventLogW finds no record.
bool RunsUnderWine() {
    return ::GetProcAddress(::GetModuleHandleW(L"ntdll.dll"), "wine_get_version") != nullptr;
}

// What Event Viewer shows for an event: the message of its id in the
// source's message file, with the event's strings put in.
std::wstring EventViewerText(HMODULE messageFile, int eventId, const std::wstring& text) {
    const DWORD_PTR strings[] = {reinterpret_cast<DWORD_PTR>(text.c_str())};
    wchar_t* formatted = nullptr;
    const DWORD length = ::FormatMessageW(
        FORMAT_MESSAGE_FROM_HMODULE | FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_ARGUMENT_ARRAY, messageFile,
        static_cast<DWORD>(eventId), 0, reinterpret_cast<LPWSTR>(&formatted), 0,
        reinterpret_cast<va_list*>(const_cast<DWORD_PTR*>(strings)));
    const std::wstring shown = length ? std::wstring(formatted, length) : L"(no message " + std::to_wstring(eventId) + L")";
    ::LocalFree(formatted);
    return shown;
}

TEST(EventMessagesTest, EveryOutcomesEventShowsTheSummaryAsWritten) {
    HMODULE program =
        ::LoadLibraryExW(kov::Utf16(KOV_PCI_UTIL_BINARY).c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    ASSERT_NE(program, nullptr) << "cannot load " << KOV_PCI_UTIL_BINARY << ": " << ::GetLastError();
    for (const ExitStatus status : {ExitStatus::AllDone, ExitStatus::FileError, ExitStatus::CannotStart,
                                    ExitStatus::ClearNumbersFound, ExitStatus::AnotherRunHoldsTheDrive,
                                    ExitStatus::SomethingLeftUndone}) {
        const std::wstring summary = L"kov_pci_util: run summary: status " +
                                     std::to_wstring(static_cast<int>(status)) + L" (100% \u00e9t\u00e9)";
        EXPECT_EQ(kov::Utf8(EventViewerText(program, kov::EventIdOf(status), summary)), kov::Utf8(summary + L"\r\n"));
    }
    ::FreeLibrary(program);
}

TEST(EventLogTest, TheSystemTakesAnEventOfTheProgramsSource) {
    EXPECT_TRUE(kov::WriteApplicationEvent("kov_pci_util: an event written by the test", kov::Priority::Warning,
                                           kov::EventIdOf(ExitStatus::SomethingLeftUndone)));
}

struct ReadEvent {
    std::wstring source;
    DWORD id = 0;
    WORD type = 0;
    std::wstring text;
};

// The newest event of the source in the Application log, if there is one.
std::optional<ReadEvent> NewestEventOf(const std::wstring& source) {
    HANDLE log = ::OpenEventLogW(nullptr, L"Application");
    if (!log) return std::nullopt;
    std::vector<BYTE> buffer(0x10000);
    std::optional<ReadEvent> found;
    DWORD read = 0, needed = 0;
    while (!found && ::ReadEventLogW(log, EVENTLOG_BACKWARDS_READ | EVENTLOG_SEQUENTIAL_READ, 0, buffer.data(),
                                     static_cast<DWORD>(buffer.size()), &read, &needed)) {
        for (DWORD at = 0; at < read && !found;) {
            const auto* record = reinterpret_cast<const EVENTLOGRECORD*>(buffer.data() + at);
            const auto* name = reinterpret_cast<const wchar_t*>(record + 1);
            if (name == source && record->NumStrings >= 1)
                found = ReadEvent{name, record->EventID & 0xFFFF, record->EventType,
                                  reinterpret_cast<const wchar_t*>(buffer.data() + at + record->StringOffset)};
            at += record->Length;
        }
    }
    ::CloseEventLog(log);
    return found;
}

class EventLogRunTest : public kovtest::ProgramFixture {
protected:
    // The summary line that ends standard error, without its line end.
    static std::string SummaryOf(const std::string& err) {
        const std::size_t start = err.find("kov_pci_util: run summary: ");
        return start == std::string::npos ? "" : err.substr(start, err.find('\n', start) - start);
    }
};

TEST_F(EventLogRunTest, ARunsSummaryIsReadBackFromTheApplicationLog) {
    const auto run = Run({"-AUTORUN"});
    ASSERT_EQ(run.exitStatus, 0) << run.err;
    const std::string summary = SummaryOf(run.err);
    ASSERT_NE(summary, "") << run.err;

    const std::optional<ReadEvent> event = NewestEventOf(kov::Utf16(kov::kEventSource));
    if (!event && RunsUnderWine()) GTEST_SKIP() << "Wine keeps no event log: ReportEventW succeeds, nothing is read back";
    ASSERT_TRUE(event) << "no event of " << kov::kEventSource << " in the Application log";
    EXPECT_EQ(event->id, static_cast<DWORD>(kov::EventIdOf(ExitStatus::AllDone)));
    EXPECT_EQ(event->type, EVENTLOG_INFORMATION_TYPE);
    EXPECT_EQ(kov::Utf8(event->text), summary);
}

}  // namespace

#endif
