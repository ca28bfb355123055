// Portable part of the message loop: queue, quit, timers, sources. No system
// headers here; the sleeping is done by the Waiter.
#include "platform/loop/MessageLoop.h"

#include <algorithm>
#include <climits>

namespace platform::loop {

// Each loop starts with the poll waiter until SetWaiter replaces it.
MessageLoop::MessageLoop() : waiter_(MakePollWaiter()) {}
MessageLoop::~MessageLoop() = default;

MessageLoop& MessageLoop::Current() {
  // thread_local gives each thread its own loop, built on the first call.
  thread_local MessageLoop loop;
  return loop;
}

void MessageLoop::SetWaiter(std::unique_ptr<Waiter> waiter) {
  waiter_ = waiter ? std::move(waiter) : MakePollWaiter();
}

// The id counters and the waiter are kept, so ids handed out after a Reset never repeat earlier
// ones.
void MessageLoop::Reset() {
  posted_.clear();
  quitPending_ = false;
  quitCode_ = 0;
  ready_.clear();
  timers_.clear();
  sources_.clear();
  tasks_.clear();
  windowDispatcher_ = nullptr;
  depth_ = 0;
}

void MessageLoop::Post(const Message& message) { posted_.push_back(message); }

// Only the id travels in the message. The callable waits in tasks_ until Dispatch takes it out.
void MessageLoop::PostTask(std::function<void()> task) {
  std::uintptr_t id = nextTask_++;
  tasks_[id] = std::move(task);
  PostThreadMessage(kMsgTask, id);
}

void MessageLoop::PostQuit(int exitCode) {
  quitPending_ = true;
  quitCode_ = exitCode;
}

TimerId MessageLoop::SetTimer(unsigned elapseMs, TimerProc proc) {
  TimerId id = nextTimer_++;
  // The first message falls due one interval from now. An elapse of 0 becomes 1 ms.
  std::chrono::milliseconds interval(std::max(elapseMs, 1u));
  timers_[id] = Timer{interval, Clock::now() + interval, std::move(proc)};
  return id;
}

bool MessageLoop::KillTimer(TimerId id) { return timers_.erase(id) != 0; }

SourceId MessageLoop::AddSource(WaitHandle handle, SourceProc proc) {
  SourceId id = nextSource_++;
  sources_[id] = Source{handle, std::move(proc), false};
  return id;
}

bool MessageLoop::RemoveSource(SourceId id) {
  if (sources_.erase(id) == 0) return false;
  // Also drops the id from ready_, so Next never hands out a removed source; its sources_.at would
  // throw.
  ready_.erase(std::remove(ready_.begin(), ready_.end(), id), ready_.end());
  return true;
}

// Returns −1 (wait without limit) when there are no timers and 0 when one is overdue. The wait is
// rounded up, so the loop never wakes before the timer is due: 2.3 ms left waits 3 ms.
int MessageLoop::MsUntilNextTimer(Clock::time_point now) const {
  if (timers_.empty()) return -1;
  auto next = Clock::time_point::max();
  for (const auto& [id, timer] : timers_) next = std::min(next, timer.due);
  if (next <= now) return 0;
  auto ms = std::chrono::ceil<std::chrono::milliseconds>(next - now).count();
  return ms > INT_MAX ? INT_MAX : static_cast<int>(ms);
}

void MessageLoop::PollSources(int timeoutMs) {
  std::vector<WaitItem> items;
  std::vector<SourceId> ids;
  for (const auto& [id, source] : sources_) {
    // A source that already has a message waiting is not watched again, so each source has at most
    // one message pending.
    if (source.queued) continue;
    items.push_back(WaitItem{source.handle, false});
    ids.push_back(id);
  }
  waiter_->Wait(items, timeoutMs);
  for (size_t i = 0; i < items.size(); ++i) {
    if (!items[i].ready) continue;
    auto it = sources_.find(ids[i]);  // the waiter may have run code that removed it
    if (it == sources_.end() || it->second.queued) continue;
    it->second.queued = true;
    ready_.push_back(ids[i]);
  }
}

// Without blocking, it polls the sources once with a zero time-out and looks again. `looked` stops
// a second poll. With blocking, it sleeps and then rechecks everything, since the waiter may wake
// with nothing ready.
bool MessageLoop::Next(Message& message, bool remove, bool block) {
  bool looked = false;
  for (;;) {
    if (!posted_.empty()) {
      message = posted_.front();
      if (remove) posted_.pop_front();
      return true;
    }
    if (quitPending_) {
      message = Message{0, kMsgQuit, static_cast<std::uintptr_t>(quitCode_), 0};
      if (remove) quitPending_ = false;
      return true;
    }
    if (!ready_.empty()) {
      SourceId id = ready_.front();
      message = Message{0, kMsgSourceReady, id, 0};
      if (remove) {
        ready_.pop_front();
        sources_.at(id).queued = false;
      }
      return true;
    }
    auto now = Clock::now();
    Timer* due = nullptr;
    TimerId dueId = 0;
    for (auto& [id, timer] : timers_) {
      // The strict comparison keeps the lowest id when due times are equal.
      if (timer.due <= now && (!due || timer.due < due->due)) {
        due = &timer;
        dueId = id;
      }
    }
    if (due) {
      message = Message{0, kMsgTimer, dueId, 0};
      // The timer is rescheduled from now, not from its old due time, so missed periods collapse
      // into one message.
      if (remove) due->due = now + due->interval;
      return true;
    }
    if (!block) {
      if (looked) return false;
      looked = true;
      PollSources(0);
      continue;
    }
    PollSources(MsUntilNextTimer(now));
  }
}

bool MessageLoop::GetMessage(Message& message) {
  // A blocking Next always finds a message.
  Next(message, true, true);
  return message.id != kMsgQuit;
}

bool MessageLoop::PeekMessage(Message& message, bool remove) { return Next(message, remove, false); }

void MessageLoop::Dispatch(const Message& message) {
  if (message.window != 0) {
    if (windowDispatcher_) windowDispatcher_(message);
    return;
  }
  if (message.id == kMsgTimer) {
    auto it = timers_.find(message.wParam);
    if (it == timers_.end() || !it->second.proc) return;
    TimerProc proc = it->second.proc;  // the callback may kill its own timer
    proc(message.wParam);
  } else if (message.id == kMsgTask) {
    auto it = tasks_.find(message.wParam);
    if (it == tasks_.end()) return;
    // The task is taken out before it runs, so it runs once even if a nested loop dispatches
    // during it.
    std::function<void()> task = std::move(it->second);
    tasks_.erase(it);
    task();
  } else if (message.id == kMsgSourceReady) {
    auto it = sources_.find(message.wParam);
    if (it == sources_.end()) return;
    SourceProc proc = it->second.proc;  // the callback may remove its own source
    proc(message.wParam);
  }
}

void MessageLoop::SetWindowDispatcher(WindowDispatcher dispatcher) {
  windowDispatcher_ = std::move(dispatcher);
}

namespace {
// Keeps Depth() right when a callback throws out of a run.
struct DepthGuard {
  int& depth;
  explicit DepthGuard(int& d) : depth(d) { ++depth; }
  ~DepthGuard() { --depth; }
};
}  // namespace

int MessageLoop::Run() {
  DepthGuard guard(depth_);
  Message message;
  while (GetMessage(message)) Dispatch(message);
  // The exit code went in as a uintptr_t and is converted back, so PostQuit(-1) returns −1.
  return static_cast<int>(message.wParam);
}

bool MessageLoop::RunUntil(const std::function<bool()>& done) {
  DepthGuard guard(depth_);
  Message message;
  while (!done()) {
    if (!GetMessage(message)) {
      // The quit is posted again so that the enclosing loops end as well.
      PostQuit(static_cast<int>(message.wParam));
      return false;
    }
    Dispatch(message);
  }
  return true;
}

}  // namespace platform::loop
