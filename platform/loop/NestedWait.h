// A modal-style wait for one handle (a socket): instead of sleeping outside the
// message loop, the thread runs a nested loop until the handle is
// readable or the time is up. Posted messages, timers and sources (the
// driver link, the toolkit's drawing) go on being handled meanwhile.
#pragma once

#include "platform/loop/WaitHandle.h"

namespace platform::loop {

enum class NestedWaitResult {
  Ready,     // the handle is readable (or at end of file, or in error)
  TimedOut,  // `timeoutMs` passed first
  Quit,      // a quit message arrived first; it was posted again for the enclosing loops
};

// Runs the calling thread's loop until `handle` is readable or `timeoutMs`
// milliseconds have passed (0 or less: one look at what is due). Nothing the
// handle holds is read.
NestedWaitResult WaitNested(WaitHandle handle, int timeoutMs);

}  // namespace platform::loop
