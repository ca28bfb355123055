/*
 * Tests DriverLink by playing the driver on a second thread with a DdeClient while the test thread
 * calls DriverLink's static functions and runs the message loop. A driver connects to service
 * ZQPSSRV on topic DDI, starts an advise on item Data in format ZQPSFMT, pokes a LinkMessage and
 * waits for the advised reply. The test side meanwhile calls ReceiveSettings and then ReplyOk or
 * ReplyCancel, and checks the latch. The fixture points PSDLG_DDE_DIR at a fresh temp directory
 * and resets the loop before each test, then stops the link and resets the loop afterwards, so no
 * latch value or queued message carries into the next test.
 */
#include "link/DriverLink.h"

#include <stdlib.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "link/LinkMessage.h"
#include "platform/dde/Dde.h"
#include "platform/loop/MessageLoop.h"
#include "support/TempDir.h"
#include "support/Watchdog.h"

using platform::dde::DdeClient;
using platform::loop::MessageLoop;
using namespace std::chrono_literals;

namespace {

// The driver's side, run on its own thread against the link on the test's
// thread.
class Driver {
 public:
  // The thread starts inside the initializer, so client_ must stay declared before thread_: it is
  // then constructed before the body can use it.
  explicit Driver(std::function<void(DdeClient&)> body) : thread_([this, body] { body(client_); }) {}
  // Joining here makes every local a body captures by reference outlive the thread, even when an
  // ASSERT leaves the test early.
  ~Driver() { Join(); }
  void Join() {
    if (thread_.joinable()) thread_.join();
  }

  // Connects once the service is up (the link starts after the thread).
  static bool ConnectRetry(DdeClient& c, const char* topic = "DDI", std::string* error = nullptr) {
    // Retries up to 250 times, 20 ms apart, because the link registers the service only after this
    // thread has started. A refusal means the server answered, so retrying stops at once. The last
    // error is copied out only on failure.
    std::string e;
    for (int i = 0; i < 250; ++i) {
      if (c.Connect("ZQPSSRV", topic, 2000, e)) return true;
      if (c.Refused()) break;
      std::this_thread::sleep_for(20ms);
    }
    if (error) *error = e;
    return false;
  }
  // The advise on Data is what later carries the link's reply into WaitAdvise.
  static bool Open(DdeClient& c) {
    std::string error;
    if (!ConnectRetry(c, "DDI", &error)) {
      ADD_FAILURE() << "connect: " << error;
      return false;
    }
    return c.StartAdvise("Data", "ZQPSFMT", 2000);
  }

 private:
  DdeClient client_;
  std::thread thread_;
};

// Byte i holds i*13+1 cut to eight bits (byte 20 is 261 & 0xFF = 5), so a shifted or dropped byte
// shows up, including in feedDirection at 1244.
SettingsRecord DemoRecord() {
  SettingsRecord r;
  for (std::size_t i = 0; i < SettingsRecord::kStorageSize; ++i) r.Data()[i] = static_cast<std::uint8_t>(i * 13 + 1);
  r.SetText("modelName", "Demo");
  return r;
}

std::vector<std::uint8_t> FullMessage(std::uint32_t window, const SettingsRecord& r) {
  // Status 0 and the given owner window, returned as exactly kSize (1258) bytes.
  LinkMessage m = LinkMessage::Make(0, window, r);
  return std::vector<std::uint8_t>(m.Data(), m.Data() + LinkMessage::kSize);
}

class DriverLinkTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(dir_.path().empty());
    ::setenv("PSDLG_DDE_DIR", dir_.path().c_str(), 1);
    MessageLoop::Current().Reset();
  }
  void TearDown() override {
    DriverLink::Stop();
    MessageLoop::Current().Reset();
  }
  test_support::Watchdog watchdog_{30s};
  test_support::TempDir dir_{"link-test"};
};

TEST_F(DriverLinkTest, ReceiveThenReplyOkRoundTrip) {
  const SettingsRecord sent = DemoRecord();
  std::vector<std::uint8_t> reply;
  Driver driver([&](DdeClient& c) {
    ASSERT_TRUE(Driver::Open(c));
    // Four distinct bytes in the window prove that it is read whole and in order.
    auto poke = FullMessage(0x00010203, sent);
    std::uintptr_t ack = 0;
    ASSERT_TRUE(c.Poke("Data", "ZQPSFMT", poke.data(), poke.size(), 5000, &ack));
    EXPECT_EQ(platform::dde::kAck, ack);
    ASSERT_TRUE(c.WaitAdvise(reply, 10000));
    c.Disconnect();
  });
  std::uint32_t window = 0;
  SettingsRecord got;
  ASSERT_TRUE(DriverLink::ReceiveSettings(window, got));
  EXPECT_EQ(0x00010203u, window);
  EXPECT_EQ(sent, got) << "record and feedDirection arrive byte for byte";
  EXPECT_EQ(DriverLink::kRunning, DriverLink::Latch());

  // The reply is a full 1258-byte message with status 1 and owner window 0 that carries the record
  // back, and the link ends in kStopped.
  EXPECT_TRUE(DriverLink::ReplyOk(got));
  driver.Join();
  ASSERT_EQ(LinkMessage::kSize, reply.size());
  LinkMessage m;
  std::memcpy(m.Data(), reply.data(), reply.size());
  EXPECT_EQ(1258u, m.Length());
  EXPECT_EQ(1u, m.Status());
  EXPECT_EQ(0u, m.OwnerWindow());
  EXPECT_EQ(sent, m.Settings());
  EXPECT_EQ(DriverLink::kStopped, DriverLink::Latch());
}

// Pokes of 0 and 28 bytes are acknowledged yet leave ReceiveSettings waiting. Only the full
// message ends it, and only its length counts.
TEST_F(DriverLinkTest, EmptyAnd28BytePokesDoNotEndTheReceive) {
  const SettingsRecord sent = DemoRecord();
  Driver driver([&](DdeClient& c) {
    ASSERT_TRUE(Driver::Open(c));
    std::vector<std::uint8_t> ignored28(28, 0xEE);
    std::uintptr_t ack = 0;
    ASSERT_TRUE(c.Poke("Data", "ZQPSFMT", nullptr, 0, 5000, &ack));
    EXPECT_EQ(platform::dde::kAck, ack);
    ASSERT_TRUE(c.Poke("Data", "ZQPSFMT", ignored28.data(), 28, 5000, &ack));
    EXPECT_EQ(platform::dde::kAck, ack);
    auto poke = FullMessage(77, sent);
    ASSERT_TRUE(c.Poke("Data", "ZQPSFMT", poke.data(), poke.size(), 5000));
  });
  std::uint32_t window = 0;
  SettingsRecord got;
  ASSERT_TRUE(DriverLink::ReceiveSettings(window, got));
  EXPECT_EQ(77u, window);
  EXPECT_EQ(sent, got);
  EXPECT_EQ(1258u, DriverLink::ReceivedLength());
}

TEST_F(DriverLinkTest, LongAndShortPokes) {
  const SettingsRecord sent = DemoRecord();
  const auto full = FullMessage(0xAABBCCDD, sent);
  struct Case {
    std::size_t size;
    std::uint32_t window;     // expected ownerWindow
    std::size_t recordBytes;  // record bytes that arrive; the rest stays 0
  } cases[] = {
      {2000, 0xAABBCCDD, 1246},  // only the first 1258 bytes are taken
      {1258, 0xAABBCCDD, 1246},
      {100, 0xAABBCCDD, 88},
      {12, 0xAABBCCDD, 0},
      {11, 0, 0},  // too short to reach ownerWindow
      {1, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.size);
    std::vector<std::uint8_t> poke(c.size, 0x99);
    // Pokes longer than the message carry trailing 0x99 bytes, which must not reach the record.
    std::memcpy(poke.data(), full.data(), std::min(c.size, full.size()));
    Driver driver([&](DdeClient& client) {
      ASSERT_TRUE(Driver::Open(client));
      ASSERT_TRUE(client.Poke("Data", "ZQPSFMT", poke.data(), poke.size(), 5000));
    });
    // Preset to 12345, so the 11-byte and 1-byte cases show that the receive writes 0 rather than
    // leaving the value alone.
    std::uint32_t window = 12345;
    SettingsRecord got;
    ASSERT_TRUE(DriverLink::ReceiveSettings(window, got));
    EXPECT_EQ(c.window, window);
    EXPECT_EQ(std::min<std::size_t>(c.size, 1258), DriverLink::ReceivedLength());
    for (std::size_t i = 0; i < SettingsRecord::kStorageSize; ++i) {
      std::uint8_t want = i < c.recordBytes ? sent.Data()[i] : 0;
      ASSERT_EQ(want, got.Data()[i]) << "record byte " << i;
    }
    driver.Join();
    // Ends each case's link, as TearDown does after the last case.
    DriverLink::Stop();
  }
}

// No driver connects, so the receive runs out its time and latches kTimedOut.
TEST_F(DriverLinkTest, NoPokeWithinTimeoutFails) {
  std::uint32_t window = 0;
  SettingsRecord got;
  EXPECT_FALSE(DriverLink::ReceiveSettings(window, got));
  EXPECT_EQ(DriverLink::kTimedOut, DriverLink::Latch());
}

TEST_F(DriverLinkTest, ConnectOnAnotherTopicFailsTheReceiveWithMinus9) {
  std::string error;
  // The refusal makes ConnectRetry stop early, and the error text comes from the client.
  Driver driver([&](DdeClient& c) { EXPECT_FALSE(Driver::ConnectRetry(c, "OTHER", &error)); });
  std::uint32_t window = 0;
  SettingsRecord got;
  EXPECT_FALSE(DriverLink::ReceiveSettings(window, got));
  EXPECT_EQ(DriverLink::kWrongTopic, DriverLink::Latch());
  driver.Join();
  EXPECT_NE(std::string::npos, error.find("refused the conversation")) << error;
}

// The poke to item Other still completes, but with ack 0, and it ends the receive with kWrongItem.
TEST_F(DriverLinkTest, PokeToAnotherItemFailsTheReceiveWithMinus10) {
  Driver driver([&](DdeClient& c) {
    ASSERT_TRUE(Driver::Open(c));
    std::vector<std::uint8_t> poke(1258, 1);
    std::uintptr_t ack = 1;
    EXPECT_TRUE(c.Poke("Other", "ZQPSFMT", poke.data(), poke.size(), 5000, &ack));
    EXPECT_EQ(0u, ack) << "the failed poke is not acknowledged";
  });
  std::uint32_t window = 0;
  SettingsRecord got;
  EXPECT_FALSE(DriverLink::ReceiveSettings(window, got));
  EXPECT_EQ(DriverLink::kWrongItem, DriverLink::Latch());
}

// A disconnect before any poke ends the wait without data, keeps the latch at kRunning and leaves
// a quit message queued.
TEST_F(DriverLinkTest, DisconnectDuringReceiveIsNoMessage) {
  Driver driver([&](DdeClient& c) {
    ASSERT_TRUE(Driver::Open(c));
    c.Disconnect();
  });
  std::uint32_t window = 0;
  SettingsRecord got;
  EXPECT_FALSE(DriverLink::ReceiveSettings(window, got));
  EXPECT_EQ(DriverLink::kRunning, DriverLink::Latch()) << "the wait ended with latch 0 but without data";
  platform::loop::Message m;
  ASSERT_TRUE(MessageLoop::Current().PeekMessage(m, false));
  EXPECT_EQ(platform::loop::kMsgQuit, m.id) << "the disconnect posted a quit";
}

TEST_F(DriverLinkTest, ReplyCancelSendsExactly8Bytes) {
  std::vector<std::uint8_t> reply;
  std::atomic<bool> poked{false};
  Driver driver([&](DdeClient& c) {
    ASSERT_TRUE(Driver::Open(c));
    auto poke = FullMessage(1, DemoRecord());
    ASSERT_TRUE(c.Poke("Data", "ZQPSFMT", poke.data(), poke.size(), 5000));
    poked = true;
    ASSERT_TRUE(c.WaitAdvise(reply, 10000));
    // A poke while no receive waits is acknowledged and dropped.
    std::uintptr_t ack = 0;
    EXPECT_TRUE(c.Poke("Data", "ZQPSFMT", poke.data(), poke.size(), 5000, &ack));
    EXPECT_EQ(platform::dde::kAck, ack);
    c.Disconnect();
  });
  std::uint32_t window = 0;
  SettingsRecord got;
  ASSERT_TRUE(DriverLink::ReceiveSettings(window, got));
  EXPECT_TRUE(DriverLink::ReplyCancel());
  driver.Join();
  // Cancel is just the header: length 8 and status 2, both little-endian.
  EXPECT_EQ((std::vector<std::uint8_t>{8, 0, 0, 0, 2, 0, 0, 0}), reply);
  EXPECT_EQ(DriverLink::kStopped, DriverLink::Latch());
}

// The driver holds the conversation open after its reply. ReplyOk still succeeds and stops the
// link, and release then lets the thread end so the destructor's join returns.
TEST_F(DriverLinkTest, ReplyWithoutDisconnectTimesOutAndStillStops) {
  std::atomic<bool> release{false};
  Driver driver([&](DdeClient& c) {
    ASSERT_TRUE(Driver::Open(c));
    auto poke = FullMessage(1, DemoRecord());
    ASSERT_TRUE(c.Poke("Data", "ZQPSFMT", poke.data(), poke.size(), 5000));
    std::vector<std::uint8_t> reply;
    EXPECT_TRUE(c.WaitAdvise(reply, 10000));
    while (!release) std::this_thread::sleep_for(10ms);  // never disconnects in time
  });
  std::uint32_t window = 0;
  SettingsRecord got;
  ASSERT_TRUE(DriverLink::ReceiveSettings(window, got));
  EXPECT_TRUE(DriverLink::ReplyOk(got)) << "a reply time-out is ignored";
  EXPECT_EQ(DriverLink::kStopped, DriverLink::Latch());
  release = true;
}

// A second Start throws kWrongState, and a null buffer throws kNullBuffer. After Stop, Receive
// returns the latch once its 10-unit wait ends instead of throwing.
TEST_F(DriverLinkTest, StopThenStartWorksAgain) {
  DriverLink::Start();
  EXPECT_EQ(DriverLink::kRunning, DriverLink::Latch());
  try {
    DriverLink::Start();
    FAIL() << "a second Start must raise -1";
  } catch (int code) {
    EXPECT_EQ(DriverLink::kWrongState, code);
  }
  DriverLink::Stop();
  EXPECT_EQ(DriverLink::kStopped, DriverLink::Latch());
  DriverLink::Start();
  EXPECT_EQ(DriverLink::kRunning, DriverLink::Latch());
  try {
    DriverLink::Receive(nullptr, 10, 10);
    FAIL() << "a null buffer must raise -20";
  } catch (int code) {
    EXPECT_EQ(DriverLink::kNullBuffer, code);
  }
  DriverLink::Stop();
  // While the stopped status stands, the wrong-state code is not raised:
  // the receive runs into its time-out and reports the latch, 1.
  std::uint8_t buffer[4];
  EXPECT_EQ(DriverLink::kStopped, DriverLink::Receive(buffer, sizeof buffer, 10));
  DriverLink::Start();
  EXPECT_EQ(DriverLink::kRunning, DriverLink::Latch()) << "Start clears the latch first";
}

// Traced from the table: reporting 0 always clears the latch. A nonzero latch keeps its value
// against any other code. A negative code reported onto latch 0 is stored. Whenever the code is
// negative and the latch afterwards is negative, the call throws that latch, as in 0 then −9, or
// −9 then −3.
TEST_F(DriverLinkTest, LatchRule) {
  struct Case {
    int start;
    int code;
    int latch;   // afterwards
    bool thrown;
  } cases[] = {
      {0, 0, 0, false},   {0, 2, 2, false},   {0, -9, -9, true},  {2, -9, 2, false}, {2, 0, 0, false},
      {1, -5, 1, false},  {-9, -3, -9, true}, {-9, 0, 0, false},  {2, 1, 2, false},
  };
  for (const auto& c : cases) {
    // Reach the start value through the rule itself.
    DriverLink::Stop();  // latch 1
    if (c.start != 1) {
      DriverLink::Report(0);
      try {
        DriverLink::Report(c.start);
      } catch (int) {
      }
    }
    ASSERT_EQ(c.start, DriverLink::Latch());
    bool thrown = false;
    try {
      DriverLink::Report(c.code);
    } catch (int v) {
      thrown = true;
      EXPECT_EQ(c.latch, v);
    }
    EXPECT_EQ(c.thrown, thrown) << c.start << " then " << c.code;
    EXPECT_EQ(c.latch, DriverLink::Latch()) << c.start << " then " << c.code;
  }
}

// Outside the link's own wait (the property sheet's modal loop) a connect on
// another topic is refused without throwing through the loop.
TEST_F(DriverLinkTest, WrongTopicOutsideAWaitIsRefusedQuietly) {
  // No receive is waiting, so Start is needed for the service to answer at all.
  DriverLink::Start();
  std::atomic<bool> done{false};
  std::string error;
  Driver driver([&](DdeClient& c) {
    EXPECT_FALSE(Driver::ConnectRetry(c, "OTHER", &error));
    done = true;
  });
  auto timer = MessageLoop::Current().SetTimer(5);
  // The refusal latches kWrongTopic but must not surface as an exception from the running loop.
  EXPECT_NO_THROW(MessageLoop::Current().RunUntil([&] { return done.load(); }));
  MessageLoop::Current().KillTimer(timer);
  driver.Join();
  EXPECT_NE(std::string::npos, error.find("refused the conversation")) << error;
  EXPECT_EQ(DriverLink::kWrongTopic, DriverLink::Latch());
}

}  // namespace

namespace {

// A driver that disconnects while the property sheet's modal loop runs ends
// that loop through the quit message; no reply is sent.
TEST_F(DriverLinkTest, DisconnectDuringModalLoopEndsIt) {
  std::atomic<bool> disconnect{false};
  Driver driver([&](DdeClient& c) {
    ASSERT_TRUE(Driver::Open(c));
    auto poke = FullMessage(5, DemoRecord());
    ASSERT_TRUE(c.Poke("Data", "ZQPSFMT", poke.data(), poke.size(), 5000));
    while (!disconnect) std::this_thread::sleep_for(5ms);
    c.Disconnect();
  });
  std::uint32_t window = 0;
  SettingsRecord got;
  ASSERT_TRUE(DriverLink::ReceiveSettings(window, got));
  disconnect = true;
  // The predicate never becomes true, so the loop can end only through the quit message that the
  // disconnect posts.
  bool ended = MessageLoop::Current().RunUntil([] { return false; });  // the sheet
  EXPECT_FALSE(ended) << "the modal loop ended by the quit message";
  driver.Join();
  EXPECT_EQ(DriverLink::kRunning, DriverLink::Latch());
}

}  // namespace
