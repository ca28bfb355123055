/*
 * Exercises the thread's message loop through its shared instance: the order of posted messages,
 * quits and tasks, periodic timers that fall due only after posted messages, readable-descriptor
 * sources, nested modal runs and a pluggable waiter. Messages are taken with GetMessage or
 * PeekMessage and handed to Dispatch, which runs the timer or source callback named by the id
 * carried in wParam, or the posted task. Run and RunUntil combine taking and dispatching until a
 * quit or their predicate ends them. Since every test gets the same loop from Current(), the
 * fixture resets it before and after each test.
 */
#include "platform/loop/MessageLoop.h"

#include <unistd.h>

#include <chrono>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/Watchdog.h"

using namespace platform::loop;
using namespace std::chrono_literals;

namespace {

class LoopTest : public ::testing::Test {
 protected:
  // Resetting on both sides keeps timers, sources, queued messages or a swapped waiter left by one
  // test from reaching the next, because Current() returns the same loop each time.
  void SetUp() override { loop().Reset(); }
  void TearDown() override { loop().Reset(); }
  static MessageLoop& loop() { return MessageLoop::Current(); }
  test_support::Watchdog watchdog_{10s};
};

// Owns a pipe whose read end feeds a loop source; a test that closes the write end itself sets
// fds[1] to -1 so the destructor skips it and does not close it twice.
struct Pipe {
  int fds[2];
  Pipe() { EXPECT_EQ(0, ::pipe(fds)); }
  ~Pipe() {
    ::close(fds[0]);
    if (fds[1] >= 0) ::close(fds[1]);
  }
  // An ASSERT inside a void member only returns from Write, but a short write still marks the test
  // as failed.
  void Write(const std::string& s) { ASSERT_EQ(ssize_t(s.size()), ::write(fds[1], s.data(), s.size())); }
};

TEST_F(LoopTest, PostedMessagesComeInOrderAndQuitWaitsForThem) {
  // The quit is posted first yet comes out last: GetMessage hands out both user messages, then
  // reports the quit by returning false with id kMsgQuit and the exit code 7 in wParam.
  loop().PostQuit(7);
  loop().PostThreadMessage(kMsgUser + 1, 10, -1);
  loop().PostThreadMessage(kMsgUser + 2, 20, -2);
  Message m;
  ASSERT_TRUE(loop().GetMessage(m));
  EXPECT_EQ(kMsgUser + 1, m.id);
  EXPECT_EQ(10u, m.wParam);
  EXPECT_EQ(-1, m.lParam);
  ASSERT_TRUE(loop().GetMessage(m));
  EXPECT_EQ(kMsgUser + 2, m.id);
  EXPECT_FALSE(loop().GetMessage(m));
  EXPECT_EQ(kMsgQuit, m.id);
  EXPECT_EQ(7u, m.wParam);
  EXPECT_FALSE(loop().PeekMessage(m, true)) << "the quit is handed out once";
}

TEST_F(LoopTest, PeekLooksWithoutTakingOrSleeping) {
  Message m;
  EXPECT_FALSE(loop().PeekMessage(m, false));
  loop().PostThreadMessage(kMsgUser);
  // With false, PeekMessage reports the waiting message but leaves it queued, so the following
  // take still finds it; with true it removes it, so the last peek sees an empty queue.
  EXPECT_TRUE(loop().PeekMessage(m, false));
  EXPECT_TRUE(loop().PeekMessage(m, true));
  EXPECT_FALSE(loop().PeekMessage(m, true));
}

TEST_F(LoopTest, TimerIsPeriodicUntilKilledAndComesAfterPostedMessages) {
  int fired = 0;
  // The callback receives its own id, kills its timer on the third tick and posts the quit that
  // makes Run return 0; KillTimer on that id afterwards reports false because the timer is already
  // gone.
  TimerId id = loop().SetTimer(5, [&](TimerId t) {
    ++fired;
    EXPECT_NE(0u, t);
    if (fired == 3) {
      EXPECT_TRUE(loop().KillTimer(t));
      loop().PostQuit(0);
    }
  });
  ASSERT_NE(0u, id);
  EXPECT_EQ(0, loop().Run());
  EXPECT_EQ(3, fired);
  EXPECT_FALSE(loop().KillTimer(id));

  // A due timer waits behind posted messages.
  TimerId t2 = loop().SetTimer(1);
  // Sleeping past the 1 ms period makes the timer due before the user message is posted, yet
  // GetMessage still hands out the posted message first.
  std::this_thread::sleep_for(5ms);
  loop().PostThreadMessage(kMsgUser);
  Message m;
  ASSERT_TRUE(loop().GetMessage(m));
  EXPECT_EQ(kMsgUser, m.id);
  ASSERT_TRUE(loop().GetMessage(m));
  EXPECT_EQ(kMsgTimer, m.id);
  EXPECT_EQ(t2, m.wParam);
  loop().Dispatch(m);  // no callback: nothing happens
}

TEST_F(LoopTest, KilledTimerMessageTakenEarlierDoesNothing) {
  int fired = 0;
  TimerId id = loop().SetTimer(1, [&](TimerId) { ++fired; });
  Message m;
  ASSERT_TRUE(loop().GetMessage(m));
  ASSERT_EQ(kMsgTimer, m.id);
  // The timer message is taken before the kill, and Dispatch looks the timer up at dispatch time,
  // so the stale message runs no callback.
  loop().KillTimer(id);
  loop().Dispatch(m);
  EXPECT_EQ(0, fired);
}

TEST_F(LoopTest, SourceRunsWhenReadableAndAtEndOfFile) {
  Pipe p;
  std::string got;
  bool eof = false;
  // A read of 0 means the write end was closed, so the callback removes its own source from inside
  // its callback and quits Run; any positive read is appended.
  SourceId id = loop().AddSource(WaitHandle::FromNative(p.fds[0]), [&](SourceId s) {
    char buf[16];
    ssize_t n = ::read(p.fds[0], buf, sizeof buf);
    if (n > 0) {
      got.append(buf, n);
    } else {
      eof = true;
      loop().RemoveSource(s);
      loop().PostQuit(0);
    }
  });
  ASSERT_NE(0u, id);
  p.Write("abc");
  Message m;
  ASSERT_TRUE(loop().GetMessage(m));
  EXPECT_EQ(kMsgSourceReady, m.id);
  EXPECT_EQ(id, m.wParam);
  loop().Dispatch(m);
  EXPECT_EQ("abc", got);
  ::close(p.fds[1]);
  // Closing the write end makes the read end ready again with end-of-file, which drives the Run
  // below; -1 tells Pipe's destructor the descriptor is already closed.
  p.fds[1] = -1;
  loop().Run();
  EXPECT_TRUE(eof);
  // The source removed itself in its callback, so a second removal finds nothing and reports
  // false.
  EXPECT_FALSE(loop().RemoveSource(id));
}

TEST_F(LoopTest, RemovedSourceMessageDoesNothing) {
  Pipe p;
  int calls = 0;
  SourceId id = loop().AddSource(WaitHandle::FromNative(p.fds[0]), [&](SourceId) { ++calls; });
  p.Write("x");
  Message m;
  ASSERT_TRUE(loop().PeekMessage(m, true));
  ASSERT_EQ(kMsgSourceReady, m.id);
  // The ready message was taken before the removal; Dispatch drops it, and no further ready
  // message comes even though the unread byte is still in the pipe.
  loop().RemoveSource(id);
  loop().Dispatch(m);
  EXPECT_EQ(0, calls);
  EXPECT_FALSE(loop().PeekMessage(m, true));
}

TEST_F(LoopTest, QuitEndsInnermostModalRunAndReachesOuterRun) {
  std::vector<std::string> trace;
  loop().PostThreadMessage(kMsgUser);
  loop().SetWindowDispatcher([&](const Message&) {});
  // The outer loop dispatches a timer whose callback runs a modal loop; a
  // quit posted inside ends the modal loop and then the outer one.
  TimerId timer = loop().SetTimer(1, [&](TimerId t) {
    loop().KillTimer(t);
    // Depth counts nested runs: the callback runs at depth 1 under the outer Run, and is back at 1
    // after the modal RunUntil returns.
    EXPECT_EQ(1, loop().Depth());
    loop().PostQuit(5);
    // The predicate never holds, so only the quit can end this run; RunUntil returns false for it,
    // and the quit is passed on so the outer Run still returns 5.
    bool ended = loop().RunUntil([] { return false; });
    trace.push_back(ended ? "modal done" : "modal quit");
    EXPECT_EQ(1, loop().Depth());
  });
  ASSERT_NE(0u, timer);
  EXPECT_EQ(5, loop().Run());
  EXPECT_EQ(std::vector<std::string>{"modal quit"}, trace);
  EXPECT_EQ(0, loop().Depth());
}

TEST_F(LoopTest, RunUntilEndsWhenDone) {
  int n = 0;
  // Three messages for window 42 go to the window dispatcher; RunUntil stops as soon as the count
  // reaches 2, leaving the third queued.
  for (int i = 0; i < 3; ++i) loop().Post(Message{42, kMsgUser, 0, 0});
  loop().SetWindowDispatcher([&](const Message& m) {
    EXPECT_EQ(42u, m.window);
    ++n;
  });
  EXPECT_TRUE(loop().RunUntil([&] { return n == 2; }));
  Message m;
  EXPECT_TRUE(loop().PeekMessage(m, false)) << "the third message is still queued";
}

TEST_F(LoopTest, ExceptionFromCallbackLeavesLoopUsable) {
  loop().SetTimer(1, [](TimerId t) { throw int(-9); });
  try {
    // The exception thrown by the timer callback passes out of Run to the caller; Depth back at 0
    // shows the nesting count is unwound on that path as well.
    loop().Run();
    FAIL();
  } catch (int code) {
    EXPECT_EQ(-9, code);
  }
  EXPECT_EQ(0, loop().Depth());
}

// The waiter is pluggable: a fake one that records the time-outs it gets.
class RecordingWaiter : public Waiter {
 public:
  explicit RecordingWaiter(std::vector<int>* timeouts) : timeouts_(timeouts) {}
  // Records each time-out, marks every item not ready and sleeps for the time-out, so a waiting
  // timer can fall due without any handle becoming ready.
  void Wait(std::span<WaitItem> items, int timeoutMs) override {
    timeouts_->push_back(timeoutMs);
    for (auto& item : items) item.ready = false;
    if (timeoutMs > 0) std::this_thread::sleep_for(std::chrono::milliseconds(timeoutMs));
  }
  std::vector<int>* timeouts_;
};

TEST_F(LoopTest, WaiterSleepsUntilNextTimer) {
  std::vector<int> timeouts;
  loop().SetWaiter(std::make_unique<RecordingWaiter>(&timeouts));
  loop().SetTimer(200);
  Message m;
  ASSERT_TRUE(loop().GetMessage(m));
  EXPECT_EQ(kMsgTimer, m.id);
  // Dropping the fake here keeps the loop from writing into timeouts after this test's local
  // vector is gone.
  loop().SetWaiter(nullptr);
  ASSERT_FALSE(timeouts.empty());
  // The waiter is told how long until the timer falls due, not "forever".
  EXPECT_GT(timeouts.front(), 0);
  // Set just before the wait, the first time-out lies in (0, 200]: for example 199 if a
  // millisecond has passed since SetTimer.
  EXPECT_LE(timeouts.front(), 200);
}

}  // namespace

namespace {

TEST_F(LoopTest, PostedTaskRunsFromDispatchInQueueOrder) {
  std::vector<int> order;
  loop().PostThreadMessage(kMsgUser);
  // Posted after the user message, the task is queued behind it as a kMsgTask message, and only
  // Dispatch runs it.
  loop().PostTask([&] { order.push_back(1); });
  EXPECT_TRUE(order.empty()) << "a task never runs inside PostTask";
  Message m;
  ASSERT_TRUE(loop().GetMessage(m));
  EXPECT_EQ(kMsgUser, m.id);
  ASSERT_TRUE(loop().GetMessage(m));
  EXPECT_EQ(kMsgTask, m.id);
  loop().Dispatch(m);
  loop().Dispatch(m);  // a task runs once
  EXPECT_EQ(std::vector<int>{1}, order);
}

}  // namespace
