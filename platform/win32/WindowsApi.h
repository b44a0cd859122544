#pragma once

// The one way into <windows.h>, for platform/win32/ and ui/win32/ only. It
// undoes the macros that would rename the program's own members and clash
// with the names of its dialog framework.
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef UNICODE
#define UNICODE
#endif
#include <windows.h>

#undef DeleteFile
#undef CreateFolder
#undef MessageBox
#undef GetWindowText
#undef SetWindowText
#undef TextOut
#undef DrawText
#undef LoadString
#undef IDOK
#undef IDCANCEL
#undef IDYES
#undef IDNO
#undef MB_OK
#undef MB_ICONEXCLAMATION
#undef LB_ERR
