// The Windows waiter: sleeps in MsgWaitForMultipleObjects on the thread's
// message queue and one event per watched socket. Window messages that
// arrive meanwhile (DDEML's own windows, the system's) are dispatched here,
// so a DDE conversation goes on while the loop sleeps or runs a modal loop.
#include <winsock2.h>
#include <windows.h>
// Our own names, not the system's wide/narrow macros.
#undef GetMessage
#undef PeekMessage
#undef PostThreadMessage

#include <vector>

#include "platform/loop/MessageLoop.h"
#include "platform/loop/WindowMessagesWin32.h"

namespace platform::loop {
namespace {

thread_local WindowMessageFilter g_filter = nullptr;

// Dispatches the queued window messages; returns how many there were.
int PumpWindowMessages() {
  MSG msg;
  int n = 0;
  while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    ++n;
    if (msg.message == WM_QUIT) {
      // Our loop keeps its own quit; a system quit is passed on to it.
      MessageLoop::Current().PostQuit(static_cast<int>(msg.wParam));
      continue;
    }
    if (g_filter && g_filter(msg)) continue;
    ::TranslateMessage(&msg);
    ::DispatchMessageW(&msg);
  }
  return n;
}

class QueueWaiter final : public Waiter {
 public:
  void Wait(std::span<WaitItem> items, int timeoutMs) override {
    // Window messages already queued run first: they may be what the loop
    // is waiting for. When there were any, the wait does not sleep: what
    // they did (a key that ends a dialog, a task they posted) is for the
    // loop to see now, not after the next message or timer.
    const bool pumped = PumpWindowMessages() > 0;
    events_.clear();
    for (WaitItem& item : items) {
      item.ready = false;
      WSAEVENT event = ::WSACreateEvent();
      ::WSAEventSelect(static_cast<SOCKET>(item.handle.Native()), event, FD_READ | FD_CLOSE | FD_ACCEPT);
      events_.push_back(event);
    }
    if (Readable(items) == 0 && !pumped) {
      ::MsgWaitForMultipleObjects(static_cast<DWORD>(events_.size()), events_.data(), FALSE,
                                  timeoutMs < 0 ? INFINITE : static_cast<DWORD>(timeoutMs), QS_ALLINPUT);
      Readable(items);
    }
    for (size_t i = 0; i < items.size(); ++i) {
      ::WSAEventSelect(static_cast<SOCKET>(items[i].handle.Native()), nullptr, 0);
      ::WSACloseEvent(events_[i]);
    }
    PumpWindowMessages();
  }

 private:
  // Marks the readable sockets (data, end of stream or an error waiting);
  // returns how many there are.
  static int Readable(std::span<WaitItem> items) {
    if (items.empty()) return 0;
    std::vector<WSAPOLLFD> fds(items.size());
    for (size_t i = 0; i < items.size(); ++i) fds[i] = WSAPOLLFD{static_cast<SOCKET>(items[i].handle.Native()), POLLRDNORM, 0};
    if (::WSAPoll(fds.data(), static_cast<ULONG>(fds.size()), 0) <= 0) return 0;
    int n = 0;
    for (size_t i = 0; i < items.size(); ++i) {
      items[i].ready = (fds[i].revents & (POLLRDNORM | POLLHUP | POLLERR | POLLNVAL)) != 0;
      n += items[i].ready;
    }
    return n;
  }

  std::vector<HANDLE> events_;
};

}  // namespace

void SetWindowMessageFilter(WindowMessageFilter filter) { g_filter = filter; }

std::unique_ptr<Waiter> MakeSystemWaiter() { return std::make_unique<QueueWaiter>(); }

}  // namespace platform::loop
