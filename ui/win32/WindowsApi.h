#pragma once

// The one way into <windows.h> for the native dialogs. It undoes the macros
// that would rename the dialog framework's own members and clash with its
// names (IDOK, MB_OK, LB_ERR...); the Win32 values are spelled out where
// they are needed.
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
