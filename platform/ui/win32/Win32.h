// The Windows headers as the Win32 back end uses them. Every file of the back
// end includes this first: the system's narrow/wide name macros (MessageBox,
// GetWindowText, DrawText, ...) are removed again so that they never rename
// the window model's own functions; the back end calls the wide functions by
// their full names.
//
// Internal to the Win32 back end.
#pragma once

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#include <commctrl.h>
#include <commdlg.h>
#include <shellapi.h>
#include <shlwapi.h>

#undef CreateWindow
#undef DrawText
#undef GetMessage
#undef GetOpenFileName
#undef GetDlgItemText
#undef GetWindowText
#undef LoadBitmap
#undef MessageBox
#undef PeekMessage
#undef PropertySheet
#undef PostThreadMessage
#undef SetDlgItemText
#undef SetWindowText
#undef WinHelp
