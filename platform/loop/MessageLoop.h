// The thread's message loop: posted messages (quit among them), thread
// timers and wait sources (WaitHandle: a socket or the like), taken one at a time with GetMessage and run
// with Dispatch. Modal dialogs and the property sheet run nested loops on the
// same queue (RunUntil), so a DDE callback can run inside a modal loop.
//
// One loop per thread, reached with MessageLoop::Current(). The loop is not
// thread-safe: only its own thread may call it.
//
// Order in which GetMessage hands things out (as the Windows queue does):
//   1. posted messages, first in first out;
//   2. the quit message, once no posted message is left;
//   3. one "source ready" message per readable source;
//   4. one timer message per due timer (timers come last; a timer that is due
//      again before its message was taken still yields one message).
// When nothing is due, GetMessage sleeps in the thread's Waiter until a
// source becomes readable or the next timer falls due.
//
// Quit and nested runs: PostQuit makes GetMessage return false once. Run()
// ends on it. RunUntil() (the modal loop) ends on it too and posts the quit
// again before returning, so that every enclosing loop ends as well, the way
// a Windows modal loop passes WM_QUIT on.
#pragma once

#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <span>
#include <vector>

#include "platform/loop/WaitHandle.h"

namespace platform::loop {

// Message ids with a fixed meaning. Ids from kMsgUser up are free for callers.
constexpr unsigned kMsgQuit = 0x0012;         // wParam: exit code
constexpr unsigned kMsgTimer = 0x0113;        // wParam: TimerId
constexpr unsigned kMsgSourceReady = 0x03FF;  // wParam: SourceId whose handle is readable
constexpr unsigned kMsgTask = 0x03FE;         // wParam: id of a task posted with PostTask
constexpr unsigned kMsgUser = 0x0400;

using TimerId = std::uintptr_t;   // 0 is never a valid timer
using SourceId = std::uintptr_t;  // 0 is never a valid source

struct Message {
  std::uintptr_t window = 0;  // target window, 0 for a thread message
  unsigned id = 0;            // message id
  std::uintptr_t wParam = 0;  // first parameter
  std::intptr_t lParam = 0;   // second parameter
};

// One handle the loop waits on, filled in by the Waiter.
struct WaitItem {
  WaitHandle handle;   // to watch for reading
  bool ready = false;  // set by the Waiter: readable, at end of file, or in error
};

// The back end that sleeps. The loop decides what is due; the waiter only
// blocks until a handle is readable or the time-out passes.
class Waiter {
 public:
  virtual ~Waiter() = default;
  // Blocks until at least one item's handle is readable (or hung up or in
  // error), or `timeoutMs` milliseconds have passed (-1: no limit, 0: just
  // look). Sets `ready` on every item that can be read; clears the others.
  // May return early with nothing ready (the loop then looks again).
  virtual void Wait(std::span<WaitItem> items, int timeoutMs) = 0;
};

// The headless waiter, built on poll().
std::unique_ptr<Waiter> MakePollWaiter();

using TimerProc = std::function<void(TimerId)>;
using SourceProc = std::function<void(SourceId)>;
using WindowDispatcher = std::function<void(const Message&)>;

class MessageLoop {
 public:
  MessageLoop();
  ~MessageLoop();
  MessageLoop(const MessageLoop&) = delete;
  MessageLoop& operator=(const MessageLoop&) = delete;

  // The calling thread's loop, created on first use with the poll waiter.
  static MessageLoop& Current();

  // Replaces the back end that sleeps; call before the loop runs (for
  // instance when the FLTK back end starts). Null restores the poll waiter.
  void SetWaiter(std::unique_ptr<Waiter> waiter);

  // Drops every posted message, the pending quit, all timers and sources, the
  // window dispatcher and the run depth. For program start and for tests.
  void Reset();

  // Appends a message to the queue.
  void Post(const Message& message);
  void PostThreadMessage(unsigned id, std::uintptr_t wParam = 0, std::intptr_t lParam = 0) {
    Post(Message{0, id, wParam, lParam});
  }
  // Posts a kMsgTask message; Dispatch runs `task`. Lets platform code defer
  // work to message dispatch (a DDE callback runs from Dispatch, never from
  // inside the call that caused it). Tasks dropped by Reset never run.
  void PostTask(std::function<void()> task);
  // Makes GetMessage return false (with a kMsgQuit message) once the posted
  // messages ahead of it are taken. A second PostQuit before that only
  // replaces the exit code.
  void PostQuit(int exitCode = 0);

  // Starts a periodic thread timer that falls due every `elapseMs` ms (0 is
  // taken as 1). Its kMsgTimer message carries the id; Dispatch calls `proc`
  // when one is given. Returns the new timer's id (never 0).
  TimerId SetTimer(unsigned elapseMs, TimerProc proc = {});
  // Stops the timer; a timer message already taken but not yet dispatched
  // does nothing. Returns false when the id is unknown.
  bool KillTimer(TimerId id);

  // Watches `handle` for reading: while it is readable (or at end of file), the
  // loop hands out a kMsgSourceReady message for it, and Dispatch calls
  // `proc`. The callback must read what is there or remove the source, or the
  // loop keeps handing the source out. Returns the source's id (never 0).
  SourceId AddSource(WaitHandle handle, SourceProc proc);
  // Stops watching; a pending kMsgSourceReady message for it does nothing.
  bool RemoveSource(SourceId id);

  // Takes the next message, sleeping until there is one. Returns false when
  // the message is the quit message (it is still stored in `message`).
  bool GetMessage(Message& message);
  // Takes (remove = true) or only looks at the next message without
  // sleeping. Returns false when nothing is due.
  bool PeekMessage(Message& message, bool remove);
  // Runs a message: calls the timer's or source's callback, hands messages
  // addressed to a window to the window dispatcher; other thread messages
  // and the quit message do nothing.
  void Dispatch(const Message& message);

  // Routes messages with a non-zero `window` (installed by the UI layer).
  void SetWindowDispatcher(WindowDispatcher dispatcher);

  // Runs GetMessage/Dispatch until a quit message; returns its exit code.
  int Run();
  // The modal loop: runs messages until `done()` is true (tested before each
  // message) and returns true; when a quit message arrives first, posts it
  // again and returns false.
  bool RunUntil(const std::function<bool()>& done);
  // How many Run/RunUntil calls are active on this loop.
  int Depth() const { return depth_; }

 private:
  using Clock = std::chrono::steady_clock;
  struct Timer {
    std::chrono::milliseconds interval;
    Clock::time_point due;
    TimerProc proc;
  };
  struct Source {
    WaitHandle handle;
    SourceProc proc;
    bool queued;  // a kMsgSourceReady message for it is waiting in ready_
  };

  bool Next(Message& message, bool remove, bool block);
  void PollSources(int timeoutMs);
  int MsUntilNextTimer(Clock::time_point now) const;

  std::unique_ptr<Waiter> waiter_;
  std::deque<Message> posted_;
  bool quitPending_ = false;
  int quitCode_ = 0;
  std::deque<SourceId> ready_;        // sources found readable, oldest first
  std::map<TimerId, Timer> timers_;   // ordered by id: equal due times go in creation order
  std::map<SourceId, Source> sources_;
  std::map<std::uintptr_t, std::function<void()>> tasks_;
  std::uintptr_t nextTask_ = 1;
  TimerId nextTimer_ = 1;
  SourceId nextSource_ = 1;
  WindowDispatcher windowDispatcher_;
  int depth_ = 0;
};

}  // namespace platform::loop
