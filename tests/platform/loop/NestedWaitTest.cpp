// The modal-style wait for one descriptor: it ends when the descriptor is
// readable, when the time is up, or on a quit (which goes on to the enclosing
// loops), and handles the thread's messages meanwhile.
#include "platform/loop/NestedWait.h"

#include <unistd.h>

#include <chrono>

#include <gtest/gtest.h>

#include "platform/loop/MessageLoop.h"
#include "support/Watchdog.h"

using namespace platform::loop;
using namespace std::chrono_literals;

namespace {

class NestedWaitTest : public ::testing::Test {
 protected:
  void SetUp() override {
    loop().Reset();
    ASSERT_EQ(0, ::pipe(fds_));
  }
  void TearDown() override {
    loop().Reset();
    ::close(fds_[0]);
    ::close(fds_[1]);
  }
  static MessageLoop& loop() { return MessageLoop::Current(); }
  void Write() { ASSERT_EQ(1, ::write(fds_[1], "x", 1)); }
  int fds_[2] = {-1, -1};
  test_support::Watchdog watchdog_{10s};
};

TEST_F(NestedWaitTest, EndsWhenTheDescriptorIsReadableAndLeavesItsDataAlone) {
  Write();
  EXPECT_EQ(WaitNested(WaitHandle::FromNative(fds_[0]), 5000), NestedWaitResult::Ready);
  char c = 0;
  EXPECT_EQ(1, ::read(fds_[0], &c, 1));  // still there for the caller
  EXPECT_EQ(loop().Depth(), 0);
}

TEST_F(NestedWaitTest, HandlesMessagesWhileWaitingAndEndsWhenTheDataComes) {
  // A timer stands for the window's painting and the link: it keeps running
  // during the wait; its third tick makes the descriptor readable.
  int ticks = 0;
  int depthSeen = -1;
  loop().SetTimer(10, [&](TimerId) {
    depthSeen = loop().Depth();
    if (++ticks == 3) Write();
  });
  bool taskRan = false;
  loop().PostTask([&] { taskRan = true; });
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(WaitNested(WaitHandle::FromNative(fds_[0]), 5000), NestedWaitResult::Ready);
  EXPECT_LT(std::chrono::steady_clock::now() - start, 4s);
  EXPECT_TRUE(taskRan);
  EXPECT_EQ(ticks, 3);
  EXPECT_EQ(depthSeen, 1);  // dispatched from the nested run
}

TEST_F(NestedWaitTest, TimesOutOnASilentDescriptorAndCleansUp) {
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(WaitNested(WaitHandle::FromNative(fds_[0]), 60), NestedWaitResult::TimedOut);
  EXPECT_GE(std::chrono::steady_clock::now() - start, 55ms);
  // Its timer and source are gone: nothing is due afterwards.
  Write();
  Message m;
  EXPECT_FALSE(loop().PeekMessage(m, true));
}

TEST_F(NestedWaitTest, AQuitEndsTheWaitAndReachesTheEnclosingLoop) {
  loop().PostQuit(5);
  EXPECT_EQ(WaitNested(WaitHandle::FromNative(fds_[0]), 5000), NestedWaitResult::Quit);
  Message m;
  EXPECT_FALSE(loop().GetMessage(m));  // posted again
  EXPECT_EQ(m.wParam, 5u);
}

TEST_F(NestedWaitTest, EndsAtItsTimeEvenWhileMessagesKeepComing) {
  // A task that posts itself again keeps the queue busy; timers come last,
  // so the wait must notice its time without its timer.
  std::function<void()> again = [&] { loop().PostTask(again); };
  loop().PostTask(again);
  EXPECT_EQ(WaitNested(WaitHandle::FromNative(fds_[0]), 50), NestedWaitResult::TimedOut);
}

}  // namespace
