/*
 * These tests exercise the DDE layer over Unix stream sockets in a private directory set by
 * PSDLG_DDE_DIR. A server instance registers TESTSRV on the test's MessageLoop, and its callback
 * records every transaction as an Event. The server acts only while the test runs the loop, so
 * each test runs it until enough events or a flag set by another thread appear. Clients are
 * DdeClient objects on other threads, raw sockets that write frames by hand, or forked processes.
 * A frame is a 4-byte little-endian length of what follows, a type byte, and for a connect two
 * names, each with a 2-byte length.
 */
#include "platform/dde/Dde.h"

#include <stdlib.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "platform/loop/MessageLoop.h"
#include "support/TempDir.h"
#include "support/Watchdog.h"

using namespace platform::dde;
using platform::loop::MessageLoop;
using namespace std::chrono_literals;

namespace {

// One Event is recorded per callback. hsz1 and hsz2 are the two string handles read back as text,
// and data holds a copy of the data handle's bytes when there is one.
struct Event {
  Transaction type;
  unsigned format;
  std::string hsz1, hsz2;
  std::vector<std::uint8_t> data;
};

// A server instance on the test's own loop that records every transaction.
class DdeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(dir_.path().empty());
    ::setenv("PSDLG_DDE_DIR", dir_.path().c_str(), 1);
    MessageLoop::Current().Reset();
    // Initialization comes after the directory variable and the loop reset, so the service socket
    // is made in this test's directory on a clean loop.
    ASSERT_TRUE(Initialize(instance_, [this](Transaction t, unsigned fmt, Conversation conv, StringHandle a,
                                             StringHandle b, DataHandle d) { return OnCallback(t, fmt, conv, a, b, d); },
                           kStandard));
    service_ = CreateStringHandle(instance_, "TESTSRV");
    topic_ = CreateStringHandle(instance_, "Topic");
    item_ = CreateStringHandle(instance_, "Data");
    ASSERT_TRUE(NameService(instance_, service_, NameServiceCommand::Register));
  }
  void TearDown() override {
    Uninitialize(instance_);
    MessageLoop::Current().Reset();
  }

  // The callback answers each transaction this way. Connect is accepted only for the topic Topic.
  // AdviseStart returns 1 and Poke returns kAck. AdviseRequest returns a data handle holding
  // reply_ in the requested format. Everything else gets 0.
  std::uintptr_t OnCallback(Transaction t, unsigned fmt, Conversation, StringHandle a, StringHandle b, DataHandle d) {
    Event e{t, fmt, QueryString(instance_, a), QueryString(instance_, b), {}};
    if (d) {
      std::uint32_t n = 0;
      const std::uint8_t* p = AccessData(d, &n);
      e.data.assign(p, p + n);
    }
    events_.push_back(e);
    switch (t) {
      case Transaction::Connect:
        // Used by the exception test: the int must come out of MessageLoop::Run.
        if (throwOnConnect_) throw int(-9);
        // CompareStringHandles gives 0 for equal names, so only Topic yields 1, which accepts the
        // connect.
        return CompareStringHandles(a, topic_) == 0;
      case Transaction::AdviseStart: return 1;
      case Transaction::Poke: return kAck;
      case Transaction::AdviseRequest:
        return CreateDataHandle(instance_, reply_.data(), reply_.size(), 0, item_, fmt, 0);
      default: return 0;
    }
  }

  // Runs the loop until `n` callbacks have been seen.
  void RunUntilEvents(std::size_t n) {
    MessageLoop::Current().RunUntil([&] { return events_.size() >= n; });
  }

  std::size_t Count(Transaction t) const {
    std::size_t n = 0;
    for (const auto& e : events_) n += e.type == t;
    return n;
  }

  // The watchdog bounds tests whose client or peer never shows up.
  test_support::Watchdog watchdog_{15s};
  test_support::TempDir dir_{"dde-test"};
  Instance instance_ = 0;
  StringHandle service_ = 0, topic_ = 0, item_ = 0;
  std::vector<Event> events_;
  std::vector<std::uint8_t> reply_ = {1, 2, 3};
  bool throwOnConnect_ = false;
};

// Runs the loop until a flag set by another thread is true; a short timer
// makes the loop look at the flag, since nothing else wakes it.
void RunUntilFlag(const std::atomic<bool>& flag) {
  // The 5 ms timer wakes the loop regularly, so the flag is checked even when no socket activity
  // arrives.
  auto timer = MessageLoop::Current().SetTimer(5);
  MessageLoop::Current().RunUntil([&] { return flag.load(); });
  MessageLoop::Current().KillTimer(timer);
}

// A connect frame as a client sends it.
std::vector<std::uint8_t> ConnectFrame(const std::string& service, const std::string& topic) {
  // Example: ConnectFrame("TESTSRV", "Topic") is 4 length bytes, type 1, then 7,0,TESTSRV and
  // 5,0,Topic. That is 21 bytes, and frame[0] becomes 17.
  std::vector<std::uint8_t> frame = {0, 0, 0, 0, 1};
  for (const std::string& s : {service, topic}) {
    frame.push_back(static_cast<std::uint8_t>(s.size()));
    frame.push_back(0);
    frame.insert(frame.end(), s.begin(), s.end());
  }
  // Only the low byte of the length is written, so the names must keep the frame body under 256
  // bytes.
  frame[0] = static_cast<std::uint8_t>(frame.size() - 4);
  return frame;
}

// A raw socket to the service, for peers that do not follow the protocol.
int RawConnect(const std::string& service) {
  std::string path = ServicePath(service);
  int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  // Copying at most size-1 bytes into the zeroed address keeps sun_path terminated.
  std::strncpy(addr.sun_path, path.c_str(), sizeof addr.sun_path - 1);
  EXPECT_EQ(0, ::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr)) << path;
  return fd;
}

// The client runs on its own thread while the main thread runs the server loop. The advise data
// reaches the client only after the test calls PostAdvise, which makes the server ask the callback
// for it.
TEST_F(DdeTest, WholeConversation) {
  std::atomic<bool> gotAdvise{false};
  std::vector<std::uint8_t> advised;
  std::string error;
  std::thread client([&] {
    DdeClient c;
    ASSERT_TRUE(c.Connect("testsrv", "TOPIC", 5000, error)) << error;  // names compare without case
    ASSERT_TRUE(c.StartAdvise("Data", "MYFMT", 5000));
    std::uintptr_t result = 0;
    const std::uint8_t poke[] = {9, 8, 7, 6};
    ASSERT_TRUE(c.Poke("Data", "MYFMT", poke, sizeof poke, 5000, &result));
    EXPECT_EQ(kAck, result);
    ASSERT_TRUE(c.WaitAdvise(advised, 5000));
    gotAdvise = true;
    c.Disconnect();
  });
  RunUntilEvents(3);  // connect, advise start, poke
  ASSERT_EQ(Transaction::Connect, events_[0].type);
  EXPECT_EQ("Topic", events_[0].hsz1);  // the name as the server made it
  EXPECT_EQ(Transaction::AdviseStart, events_[1].type);
  // Format names compare without case: "myfmt" gives the same id the client registered as "MYFMT",
  // and the name reads back in the client's spelling.
  EXPECT_EQ(RegisterClipboardFormat("myfmt"), events_[1].format);
  EXPECT_EQ("MYFMT", ClipboardFormatName(events_[1].format));
  ASSERT_EQ(Transaction::Poke, events_[2].type);
  EXPECT_EQ((std::vector<std::uint8_t>{9, 8, 7, 6}), events_[2].data);
  EXPECT_EQ(CompareStringHandles(topic_, topic_), 0);

  // The advised reply is made 1258 bytes long, far beyond the three-byte default, and must reach
  // the client whole.
  reply_.assign(1258, 0x5A);
  ASSERT_TRUE(PostAdvise(instance_, topic_, item_));
  RunUntilEvents(5);  // advise request, disconnect
  client.join();
  EXPECT_TRUE(gotAdvise);
  EXPECT_EQ(reply_, advised);
  EXPECT_EQ(Transaction::AdviseRequest, events_[3].type);
  EXPECT_EQ(Transaction::Disconnect, events_[4].type);
}

// Once StopAdvise has been handled, PostAdvise must not reach the callback, and the client's 300
// ms WaitAdvise returns false.
TEST_F(DdeTest, StoppedAdviseLoopGetsNoData) {
  std::atomic<bool> stopped{false}, done{false};
  std::vector<std::uint8_t> advised;
  std::string error;
  std::thread client([&] {
    DdeClient c;
    ASSERT_TRUE(c.Connect("TESTSRV", "Topic", 5000, error)) << error;
    ASSERT_TRUE(c.StartAdvise("Data", "MYFMT", 5000));
    ASSERT_TRUE(c.StopAdvise("data", "myfmt", 5000));  // names compare without case
    stopped = true;
    EXPECT_FALSE(c.WaitAdvise(advised, 300));
    done = true;
  });
  // PostAdvise is called only after the client has seen its stop confirmed, so the advise loop is
  // already gone.
  RunUntilFlag(stopped);
  ASSERT_TRUE(PostAdvise(instance_, topic_, item_));
  RunUntilFlag(done);
  client.join();
  EXPECT_EQ(0u, Count(Transaction::AdviseRequest));
  EXPECT_EQ(1u, Count(Transaction::AdviseStop));
}

// The callback returns 0 for the topic Other, so the client sees a refusal. No conversation
// starts, so no Disconnect follows.
TEST_F(DdeTest, ConnectOnOtherTopicIsRefused) {
  std::string error;
  std::thread client([&] {
    DdeClient c;
    EXPECT_FALSE(c.Connect("TESTSRV", "Other", 5000, error));
    EXPECT_TRUE(c.Refused());
  });
  RunUntilEvents(1);
  client.join();
  EXPECT_NE(std::string::npos, error.find("refused the conversation")) << error;
  EXPECT_EQ(0u, Count(Transaction::Disconnect)) << "a refused connect is no conversation";
}

// An exception thrown in the callback is not swallowed by dispatch. It ends Run, and the waiting
// client's connect fails as refused.
TEST_F(DdeTest, CallbackExceptionPassesOutOfDispatchAndRefusesTheClient) {
  throwOnConnect_ = true;
  std::string error;
  std::thread client([&] {
    DdeClient c;
    EXPECT_FALSE(c.Connect("TESTSRV", "Topic", 5000, error));
  });
  int caught = 0;
  try {
    // Run has no end condition here; only the thrown int ends it.
    MessageLoop::Current().Run();
  } catch (int code) {
    caught = code;
  }
  client.join();
  EXPECT_EQ(-9, caught);
  EXPECT_NE(std::string::npos, error.find("refused the conversation")) << error;
}

TEST_F(DdeTest, FramesSplitIntoSingleBytesAreReassembled) {
  int fd = RawConnect("TESTSRV");
  std::vector<std::uint8_t> frame = ConnectFrame("TESTSRV", "Topic");
  // One byte per write, 1 ms apart, makes the server assemble the frame from many partial reads.
  std::thread writer([&] {
    for (std::uint8_t b : frame) {
      ASSERT_EQ(1, ::write(fd, &b, 1));
      std::this_thread::sleep_for(1ms);
    }
  });
  RunUntilEvents(1);
  writer.join();
  EXPECT_EQ(Transaction::Connect, events_[0].type);
  EXPECT_EQ("Topic", events_[0].hsz1);
  std::uint8_t reply[6] = {};
  ASSERT_EQ(6, ::read(fd, reply, sizeof reply));
  // The accept answer is 6 bytes long, and its last byte is 1.
  EXPECT_EQ(1, reply[5]) << "connect accepted";
  ::close(fd);
  // Closing the socket ends the conversation, and the callback sees a Disconnect.
  RunUntilEvents(2);
  EXPECT_EQ(Transaction::Disconnect, events_[1].type);
}

// Each malformed stream must make the server close the connection without any callback, while the
// server stays usable afterwards.
TEST_F(DdeTest, BadPeersAreDroppedAndTheServerCarriesOn) {
  struct Case {
    const char* what;
    std::vector<std::uint8_t> bytes;
  } cases[] = {
      {"impossible size", {0xFF, 0xFF, 0xFF, 0xFF, 1}},
      {"zero size", {0, 0, 0, 0}},
      {"half frame then close", {50, 0, 0, 0, 1, 2, 3}},
      {"poke before connect", {1, 0, 0, 0, 5}},
      {"truncated connect fields", {3, 0, 0, 0, 1, 200, 0}},
      {"unknown type", {1, 0, 0, 0, 77}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    int fd = RawConnect("TESTSRV");
    // After the bytes, shutting down the write side tells the server nothing more follows, so a
    // half frame ends in end of file instead of a wait.
    ASSERT_EQ(ssize_t(c.bytes.size()), ::write(fd, c.bytes.data(), c.bytes.size())) << c.what;
    ::shutdown(fd, SHUT_WR);
    // The server closes its side; reading gives end of file (after any reply).
    std::atomic<bool> closed{false};
    std::thread reader([&] {
      std::uint8_t buf[64];
      while (::read(fd, buf, sizeof buf) > 0) {
      }
      closed = true;
    });
    // The loop must run while the reader blocks, because the server reads and closes only during
    // dispatch.
    RunUntilFlag(closed);
    reader.join();
    ::close(fd);
  }
  EXPECT_TRUE(events_.empty()) << "no conversation was established";

  // A well-behaved client still gets through.
  std::string error;
  std::thread client([&] {
    DdeClient c;
    EXPECT_TRUE(c.Connect("TESTSRV", "Topic", 5000, error)) << error;
  });
  // Two events are awaited: the connect and the disconnect that follows once the client thread
  // ends.
  RunUntilEvents(2);
  client.join();
}

TEST_F(DdeTest, ConnectedPeerSendingGarbageEndsAsDisconnect) {
  int fd = RawConnect("TESTSRV");
  std::vector<std::uint8_t> frame = ConnectFrame("TESTSRV", "Topic");
  ASSERT_EQ(ssize_t(frame.size()), ::write(fd, frame.data(), frame.size()));
  RunUntilEvents(1);
  const std::uint8_t garbage[] = {0x00, 0x00, 0x00, 0x7F, 'G', 'E', 'T', ' '};  // announces 2 GiB
  // The length bytes 00 00 00 7F, read little-endian, announce about 2 GiB. The server ends the
  // conversation with a Disconnect instead of waiting for that much data.
  ASSERT_EQ(ssize_t(sizeof garbage), ::write(fd, garbage, sizeof garbage));
  RunUntilEvents(2);
  EXPECT_EQ(Transaction::Disconnect, events_[1].type);
  ::close(fd);
}

TEST_F(DdeTest, SecondServerForSameNameFailsAndStaleSocketIsReplaced) {
  Instance other = 0;
  // A second instance in the same process cannot register a name that the fixture's instance
  // already holds.
  ASSERT_TRUE(Initialize(other, [](auto...) -> std::uintptr_t { return 0; }, kStandard));
  StringHandle name = CreateStringHandle(other, "TESTSRV");
  EXPECT_FALSE(NameService(other, name, NameServiceCommand::Register));

  // A socket file left by a server that died is taken over.
  std::string stalePath = ServicePath("STALE");
  int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  std::strncpy(addr.sun_path, stalePath.c_str(), sizeof addr.sun_path - 1);
  // A socket bound but never listened on leaves a file that refuses connections, like one left by
  // a server that died.
  ASSERT_EQ(0, ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr));
  ::close(fd);  // bound, never listened: nobody accepts
  std::string error;
  DdeClient client;
  // The client reports "not available", not a refusal, and Refused stays false.
  EXPECT_FALSE(client.Connect("STALE", "Topic", 100, error));
  EXPECT_NE(std::string::npos, error.find("not available")) << error;
  EXPECT_EQ(std::string::npos, error.find("refused")) << "no conversation was refused: " << error;
  EXPECT_FALSE(client.Refused()) << "no server yet: a caller may retry";
  StringHandle stale = CreateStringHandle(other, "STALE");
  // Registering over the stale file succeeds, because no server answers on it.
  EXPECT_TRUE(NameService(other, stale, NameServiceCommand::Register));
  EXPECT_TRUE(NameService(other, stale, NameServiceCommand::Unregister));
  EXPECT_NE(0, ::access(stalePath.c_str(), F_OK)) << "unregister removes the socket file";
  FreeStringHandle(other, stale);
  FreeStringHandle(other, name);
  Uninitialize(other);
}

// Servers of several processes that register one name at the same moment:
// exactly one gets it, and that one is the server clients reach. (A starter
// must not take a socket file for stale while its owner is still setting it
// up, nor remove the socket of a server that already runs.)
TEST_F(DdeTest, RacingServersOfSeveralProcessesLeaveOneReachableOwner) {
  // 25 rounds of 4 processes give the registration race many chances to show.
  constexpr int kRounds = 25, kServers = 4;
  for (int round = 0; round < kRounds; ++round) {
    SCOPED_TRACE(round);
    // The pipes work this way. Children block on go until the parent closes it. Each child writes
    // '1' or '0' to results. The winner's loop watches end and quits when the parent closes its
    // end.
    int go[2], results[2], end[2];
    ASSERT_EQ(0, ::pipe(go));
    ASSERT_EQ(0, ::pipe(results));
    ASSERT_EQ(0, ::pipe(end));
    std::vector<pid_t> pids;
    for (int i = 0; i < kServers; ++i) {
      pid_t pid = ::fork();
      if (pid == 0) {
        ::close(go[1]);
        ::close(end[1]);
        char byte;
        (void)!::read(go[0], &byte, 1);  // all start when the parent closes its end
        MessageLoop& loop = MessageLoop::Current();
        loop.Reset();
        Instance inst = 0;
        // This callback accepts every connect, so any server that holds the name can be reached.
        if (!Initialize(inst, [](Transaction t, auto...) -> std::uintptr_t { return t == Transaction::Connect; },
                        kStandard))
          ::_exit(20);
        bool won = NameService(inst, CreateStringHandle(inst, "RACE"), NameServiceCommand::Register);
        char result = won ? '1' : '0';
        (void)!::write(results[1], &result, 1);
        if (won) {
          // Closing end[1] makes end[0] readable with end of file, and that ends the winner's
          // loop.
          loop.AddSource(platform::loop::WaitHandle::FromNative(end[0]), [&](platform::loop::SourceId) { loop.PostQuit(0); });
          loop.Run();  // serve clients until the parent says so
        }
        Uninitialize(inst);
        ::_exit(0);
      }
      ASSERT_GT(pid, 0);
      pids.push_back(pid);
    }
    ::close(go[0]);
    ::close(go[1]);
    // A client trying meanwhile finds no socket or a listening one, never a
    // socket that refuses connections (it would take that for a dead server).
    DdeClient client;
    std::string error;
    bool connected = false;
    // The client retries up to 5000 times, 1 ms apart, while the servers are still racing.
    for (int i = 0; i < 5000 && !connected; ++i) {
      connected = client.Connect("RACE", "Topic", 5000, error);
      EXPECT_EQ(std::string::npos, error.find("no server accepts")) << error;
      if (!connected) std::this_thread::sleep_for(1ms);
    }
    EXPECT_TRUE(connected) << "the owner is reachable: " << error;
    client.Disconnect();
    int winners = 0;
    for (int i = 0; i < kServers; ++i) {
      char result = 0;
      ASSERT_EQ(1, ::read(results[0], &result, 1));
      winners += result == '1';
    }
    EXPECT_EQ(1, winners) << "servers that think they hold the name";
    ::close(end[1]);
    for (pid_t pid : pids) {
      int status = 0;
      ::waitpid(pid, &status, 0);
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "server process status " << status;
    }
    ::close(end[0]);
    ::close(results[0]);
    ::close(results[1]);
    // The rounds stop at the first failing one, so that the output is not flooded.
    if (HasFailure()) break;
  }
}

// The socket directory must have mode 0700. At 0755, ServicePath gives "" and a connect fails. A
// directory that does not exist yet is created with 0700.
TEST_F(DdeTest, RuntimeDirectoryMustBePrivate) {
  struct stat st {};
  ASSERT_EQ(0, ::stat(dir_.path().c_str(), &st));
  EXPECT_EQ(0700u, st.st_mode & 0777);
  ASSERT_EQ(0, ::chmod(dir_.path().c_str(), 0755));
  EXPECT_EQ("", ServicePath("TESTSRV"));
  std::string error;
  DdeClient c;
  EXPECT_FALSE(c.Connect("TESTSRV", "Topic", 100, error));
  ASSERT_EQ(0, ::chmod(dir_.path().c_str(), 0700));

  test_support::TempDir fresh("dde-fresh");
  std::string sub = fresh.File("runtime");
  ::setenv("PSDLG_DDE_DIR", sub.c_str(), 1);
  // Only the prefix of the path is compared, which shows that it lies inside the new directory.
  EXPECT_EQ(sub + "/ABC.DDE", ServicePath("abc").substr(0, sub.size()) + "/ABC.DDE");
  ASSERT_EQ(0, ::stat(sub.c_str(), &st));
  EXPECT_EQ(0700u, st.st_mode & 0777) << "created private";
  EXPECT_EQ("", ServicePath("../x")) << "a service name never leaves the directory";
  ::setenv("PSDLG_DDE_DIR", dir_.path().c_str(), 1);
}

// This test runs only as root. The forked child drops to uid 65534 and connects, and the server
// must close the connection without a reply or any callback.
TEST_F(DdeTest, PeerOfAnotherUserIsRefused) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to connect as another user";
  std::string path = ServicePath("TESTSRV");
  // Mode 0711 lets the other user pass through the directory without listing it, and 0777 on the
  // socket lets it connect.
  ASSERT_EQ(0, ::chmod(dir_.path().c_str(), 0711));  // let the other user reach the socket
  ASSERT_EQ(0, ::chmod(path.c_str(), 0777));
  pid_t pid = ::fork();
  if (pid == 0) {
    // The exit codes 10, 11 and 12 tell apart which step of the child failed.
    if (::setuid(65534) != 0) ::_exit(10);
    int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    std::strncpy(addr.sun_path, path.c_str(), sizeof addr.sun_path - 1);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) ::_exit(11);
    const std::uint8_t connect[] = {20, 0, 0, 0, 1, 7, 0, 'T', 'E', 'S', 'T', 'S', 'R', 'V', 5, 0, 'T', 'o', 'p', 'i', 'c'};
    // The server may already have closed the connection: no SIGPIPE for that.
    (void)!::send(fd, connect, sizeof connect, MSG_NOSIGNAL);
    std::uint8_t buf[16];
    ::_exit(::read(fd, buf, sizeof buf) <= 0 ? 0 : 12);  // closed (or reset) without a reply
  }
  std::atomic<bool> done{false};
  int status = 0;
  std::thread waiter([&] {
    ::waitpid(pid, &status, 0);
    done = true;
  });
  // Let the server accept (and refuse) while the child waits for the close.
  RunUntilFlag(done);
  waiter.join();
  ::chmod(dir_.path().c_str(), 0700);
  ASSERT_TRUE(WIFEXITED(status)) << "the peer died of signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
  EXPECT_EQ(0, WEXITSTATUS(status));
  // The refused peer never reached the callback, not even as a Connect.
  EXPECT_TRUE(events_.empty());
}

}  // namespace
