#include "platform/loop/NestedWait.h"

#include <chrono>

#include "platform/loop/MessageLoop.h"

namespace platform::loop {

NestedWaitResult WaitNested(WaitHandle handle, int timeoutMs) {
  using Clock = std::chrono::steady_clock;
  MessageLoop& loop = MessageLoop::Current();
  const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs > 0 ? timeoutMs : 0);
  bool ready = false;
  bool timedOut = false;
  const SourceId source = loop.AddSource(handle, [&](SourceId id) {
    ready = true;
    loop.RemoveSource(id);  // the caller reads the handle, not this loop
  });
  // The timer wakes an idle loop; the deadline also ends a loop that is kept
  // busy by messages, since timers come last.
  const TimerId timer = loop.SetTimer(timeoutMs > 0 ? static_cast<unsigned>(timeoutMs) : 0,
                                      [&](TimerId) { timedOut = true; });
  const bool finished = loop.RunUntil([&] { return ready || timedOut || Clock::now() >= deadline; });
  loop.KillTimer(timer);
  loop.RemoveSource(source);
  if (ready) return NestedWaitResult::Ready;
  return finished ? NestedWaitResult::TimedOut : NestedWaitResult::Quit;
}

}  // namespace platform::loop
