// The headless waiter: sleeps in poll().
#include <poll.h>

#include <vector>

#include "platform/loop/MessageLoop.h"

namespace platform::loop {
namespace {

class PollWaiter final : public Waiter {
 public:
  void Wait(std::span<WaitItem> items, int timeoutMs) override {
    fds_.resize(items.size());
    for (size_t i = 0; i < items.size(); ++i) {
      fds_[i] = pollfd{static_cast<int>(items[i].handle.Native()), POLLIN, 0};
      items[i].ready = false;
    }
    int n = ::poll(fds_.data(), fds_.size(), timeoutMs < 0 ? -1 : timeoutMs);
    if (n <= 0) return;  // time-out, or a signal interrupted the sleep: the loop looks again
    for (size_t i = 0; i < items.size(); ++i)
      items[i].ready = (fds_[i].revents & (POLLIN | POLLHUP | POLLERR | POLLNVAL)) != 0;
  }

 private:
  std::vector<pollfd> fds_;
};

}  // namespace

std::unique_ptr<Waiter> MakePollWaiter() { return std::make_unique<PollWaiter>(); }

}  // namespace platform::loop
