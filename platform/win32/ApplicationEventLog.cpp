#include "platform/ApplicationEventLog.h"

#include "platform/win32/Utf16.h"
#include "platform/win32/WindowsApi.h"

namespace kov {
namespace {

WORD EventType(Priority priority) {
    switch (priority) {
    case Priority::Error: return EVENTLOG_ERROR_TYPE;
    case Priority::Warning: return EVENTLOG_WARNING_TYPE;
    case Priority::Info: return EVENTLOG_INFORMATION_TYPE;
    }
    return EVENTLOG_INFORMATION_TYPE;
}

}  // namespace

// The message table's text for every event id is "%1": the event's one
// string is its whole text, so Event Viewer shows it as written.
bool WriteApplicationEvent(const std::string& text, Priority priority, int eventId) {
    HANDLE source = ::RegisterEventSourceW(nullptr, Utf16(kEventSource).c_str());
    if (!source) return false;
    const std::wstring wide = Utf16(text);
    LPCWSTR strings[] = {wide.c_str()};
    const BOOL reported = ::ReportEventW(source, EventType(priority), 0, static_cast<DWORD>(eventId), nullptr, 1, 0,
                                         strings, nullptr);
    ::DeregisterEventSource(source);
    return reported != 0;
}

}  // namespace kov
