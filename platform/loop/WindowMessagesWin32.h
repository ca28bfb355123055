// Windows only: how a window back end takes part in the waiter's handling of
// the thread's window messages (QueueWaiterWin32.cpp). The back end's filter
// sees each message before it is translated and dispatched, so that dialog
// keys (Tab, Enter, Escape, the Alt mnemonics) reach its windows the way a
// dialog box's own loop hands them to IsDialogMessage.
#pragma once

struct tagMSG;

namespace platform::loop {

// Returns true when it handled the message (the waiter then neither
// translates nor dispatches it).
using WindowMessageFilter = bool (*)(tagMSG& message);

// Installs the filter for the calling thread; nullptr removes it.
void SetWindowMessageFilter(WindowMessageFilter filter);

}  // namespace platform::loop
