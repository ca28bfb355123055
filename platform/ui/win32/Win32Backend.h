// The Win32 back end: shows the property sheet and every dialog as real
// Win32 windows with real controls, built from our own templates in dialog
// units of the dialog font; mirrors the window model's state into the
// controls as it changes, and turns the user's clicks, choices, typing and
// focus moves into the operations of UserAction.h, so pages see the same
// notifications a UI script produces. Message boxes are MessageBox, the
// open-file dialog GetOpenFileName, help opens in the browser through
// ShellExecute. The model's own modal run stays in charge: the loop's waiter
// sleeps on the thread's message queue and hands each window message to this
// back end first (IsDialogMessage and the sheet's keys).
//
// This header carries no Windows type: code above the platform layer may
// include it to pick the back end.
#pragma once

#include <memory>
#include <string>

#include "platform/ui/Backend.h"

namespace platform::ui::win32 {

// Sets the dialog base units from the dialog font and installs the back end
// (window back end and the loop's waiter) for the calling thread; the
// returned object uninstalls it when destroyed. Returns nullptr and a clear
// message in `error` (UTF-8) when the windows cannot be shown.
std::unique_ptr<Backend> CreateBackend(std::string& error);

}  // namespace platform::ui::win32
