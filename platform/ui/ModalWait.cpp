/*
 * Counts nested waits per thread: the first one installs a socket wait that runs the message loop
 * and saves the previous one, and the last one restores it.
 */
#include "platform/ui/ModalWait.h"

#include "platform/loop/NestedWait.h"
#include "platform/net/Udp.h"

namespace platform::ui {
namespace {

thread_local int g_depth = 0;
thread_local net::SocketWait g_previousWait = nullptr;

bool WaitInLoop(net::SocketHandle socket, std::int32_t timeoutMs) {
  // Only a quit result of the nested wait turns into false.
  return loop::WaitNested(loop::WaitHandle::FromNative(socket), timeoutMs) != loop::NestedWaitResult::Quit;
}

}  // namespace

ModalWait::ModalWait() {
  if (g_depth++ == 0) g_previousWait = net::SetSocketWait(&WaitInLoop);
  if (Window* front = FrontWindow(); front && front->IsWindowEnabled()) {
    front->EnableWindow(false);
    front_ = WindowRef(front);
    disabled_ = true;
  }
}

ModalWait::~ModalWait() {
  if (disabled_)
    if (Window* front = front_.Get()) front->EnableWindow(true);
  if (--g_depth == 0) net::SetSocketWait(g_previousWait);
}

}  // namespace platform::ui
