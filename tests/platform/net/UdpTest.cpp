// The UDP socket layer on loopback: dotted addresses, name lookup, datagrams
// both ways, the bytes-waiting query, timed waits and the error codes.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <vector>

#include "platform/net/LastError.h"
#include "platform/net/Udp.h"

namespace platform::net {
namespace {

constexpr std::uint32_t kLoopback = 0x7F000001;

class UdpTest : public testing::Test {
 protected:
  void SetUp() override {
    std::uint8_t major = 0, minor = 0;
    // Each test asks for version 1.1 and expects exactly 1.1 back through the out-parameters.
    ASSERT_EQ(StartSocketLayer(1, 1, &major, &minor), 0);
    EXPECT_EQ(major, 1);
    EXPECT_EQ(minor, 1);
  }
  void TearDown() override {
    // Sockets are closed before the layer stops; a test that closes one itself removes it from
    // sockets_ first.
    for (SocketHandle s : sockets_) CloseSocket(s);
    StopSocketLayer();
  }
  // Opens a UDP socket bound to loopback on port 0 so the system picks a free port, reports that
  // port, and keeps the socket for TearDown; EXPECT rather than ASSERT lets it still return a
  // value.
  SocketHandle Bound(std::uint16_t* port) {
    SocketHandle s = kInvalidSocket;
    EXPECT_EQ(OpenUdpSocket(&s), 0);
    EXPECT_EQ(BindSocket(s, kLoopback, 0), 0);
    EXPECT_EQ(LocalPort(s, port), 0);
    sockets_.push_back(s);
    return s;
  }
  std::vector<SocketHandle> sockets_;
};

TEST(ParseDottedIpv4, AcceptsOnlyFourDecimalNumbers) {
  // Only four dot-separated decimal fields of 0..255 pass; hex, a four-digit field with leading
  // zeros, trailing spaces, empty fields, too few or too many fields, words, empty text and null
  // all fail.
  struct Case {
    const char* text;
    bool ok;
    std::uint32_t address;
  } cases[] = {
      {"127.0.0.1", true, 0x7F000001},
      {"192.168.1.255", true, 0xC0A801FF},
      {"0.0.0.0", true, 0},
      {"256.1.1.1", false, 0},
      {"1.2.3", false, 0},
      {"1.2.3.4.5", false, 0},
      {"1.2.3.4 ", false, 0},
      {"1..3.4", false, 0},
      {"0x7f.0.0.1", false, 0},
      {"1.2.3.0004", false, 0},
      {"printer", false, 0},
      {"", false, 0},
      {nullptr, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text ? c.text : "(null)");
    // The sentinel must come back unchanged for every rejected text, so a failed parse never
    // writes the output.
    std::uint32_t address = 0xDEADBEEF;
    EXPECT_EQ(ParseDottedIpv4(c.text, &address), c.ok);
    EXPECT_EQ(address, c.ok ? c.address : 0xDEADBEEF);
  }
}

TEST_F(UdpTest, NameLookupFindsLocalhostAndReportsUnknownNames) {
  std::uint32_t address = 0;
  ASSERT_EQ(LookupHostIpv4("localhost", &address), 0);
  EXPECT_EQ(address >> 24, 127u);
  const std::int32_t code = LookupHostIpv4("no-such-host.invalid", &address);
  // An unknown name may yield any code from kSockHostNotFound to kSockNoData, and the same code is
  // left as the thread's last error.
  EXPECT_TRUE(code >= kSockHostNotFound && code <= kSockNoData) << code;
  EXPECT_EQ(GetLastError(), code);
}

TEST_F(UdpTest, DatagramsTravelBothWaysAndWaitsAreBounded) {
  std::uint16_t agentPort = 0, clientPort = 0;
  SocketHandle agent = Bound(&agentPort);
  SocketHandle client = Bound(&clientPort);
  ASSERT_EQ(ConnectSocket(client, kLoopback, agentPort), 0);

  // Nothing waits yet: the wait runs out after about its bound.
  bool ready = true;
  auto start = std::chrono::steady_clock::now();
  // A 30 ms wait on an empty socket returns 0 with ready false, and the receive below reports
  // kSockWouldBlock instead of blocking.
  ASSERT_EQ(WaitForData(agent, 30, &ready), 0);
  EXPECT_FALSE(ready);
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(30));
  std::uint32_t waiting = 99;
  ASSERT_EQ(BytesWaiting(agent, &waiting), 0);
  EXPECT_EQ(waiting, 0u);
  char buffer[16];
  std::size_t got = 0;
  EXPECT_EQ(ReceiveDatagram(agent, buffer, sizeof buffer, &got), kSockWouldBlock);

  ASSERT_EQ(SendDatagram(client, "hello", 5), 0);
  ASSERT_EQ(WaitForData(agent, 2000, &ready), 0);
  EXPECT_TRUE(ready);
  ASSERT_EQ(BytesWaiting(agent, &waiting), 0);
  EXPECT_EQ(waiting, 5u);
  std::uint32_t from = 0;
  std::uint16_t fromPort = 0;
  // from and fromPort give the sender: loopback and the port Bound gave the client.
  ASSERT_EQ(ReceiveDatagram(agent, buffer, sizeof buffer, &got, &from, &fromPort), 0);
  EXPECT_EQ(std::string(buffer, got), "hello");
  EXPECT_EQ(from, kLoopback);
  EXPECT_EQ(fromPort, clientPort);

  // An empty datagram is dropped by the wait; the next one is reported.
  ASSERT_EQ(SendDatagramTo(agent, "", 0, kLoopback, clientPort), 0);
  ASSERT_EQ(SendDatagramTo(agent, "back", 4, kLoopback, clientPort), 0);
  ASSERT_EQ(WaitForData(client, 2000, &ready), 0);
  ASSERT_TRUE(ready);
  ASSERT_EQ(ReceiveDatagram(client, buffer, sizeof buffer, &got), 0);
  EXPECT_EQ(std::string(buffer, got), "back");

  // A datagram longer than the buffer is cut and reported.
  ASSERT_EQ(SendDatagram(client, "0123456789abcdefXYZ", 19), 0);
  ASSERT_EQ(WaitForData(agent, 2000, &ready), 0);
  // 19 bytes sent into a 16-byte buffer: the receive fills all 16, returns kSockMessageSize and
  // also sets it as the last error.
  EXPECT_EQ(ReceiveDatagram(agent, buffer, sizeof buffer, &got), kSockMessageSize);
  EXPECT_EQ(got, sizeof buffer);
  EXPECT_EQ(GetLastError(), kSockMessageSize);
}

TEST_F(UdpTest, ClosedPeerPortIsReportedAsRefused) {
  std::uint16_t gonePort = 0, clientPort = 0;
  SocketHandle gone = Bound(&gonePort);
  CloseSocket(gone);
  // Closed here, so it leaves sockets_ to avoid a second close in TearDown; its port is still
  // known but nothing is bound to it.
  sockets_.pop_back();
  SocketHandle client = Bound(&clientPort);
  ASSERT_EQ(ConnectSocket(client, kLoopback, gonePort), 0);
  ASSERT_EQ(SendDatagram(client, "x", 1), 0);
  bool ready = true;
  // The refusal for the datagram sent to the dead port surfaces from the wait as
  // kSockConnectionRefused, with ready false.
  EXPECT_EQ(WaitForData(client, 2000, &ready), kSockConnectionRefused);
  EXPECT_FALSE(ready);
}

TEST_F(UdpTest, BindingATakenPortFails) {
  std::uint16_t port = 0;
  Bound(&port);
  SocketHandle second = kInvalidSocket;
  ASSERT_EQ(OpenUdpSocket(&second), 0);
  sockets_.push_back(second);
  // Binding a second socket to the exact port the first one holds fails with kSockAddressInUse.
  EXPECT_EQ(BindSocket(second, kLoopback, port), kSockAddressInUse);
}

TEST(LastError, IsKeptPerThread) {
  SetLastError(1234);
  std::int32_t seenByOther = -1;
  std::thread other([&] {
    seenByOther = GetLastError();
    SetLastError(99);
  });
  other.join();
  // The new thread starts with last error 0, and its own SetLastError(99) does not reach the main
  // thread's 1234.
  EXPECT_EQ(seenByOther, 0);
  EXPECT_EQ(GetLastError(), 1234);
}

TEST(SocketLayer, RefusesOldVersionsAndSocketsBeforeStart) {
  // No fixture runs here, so the layer is not started: version 1.0 is refused with
  // kSockInvalidArgument, and OpenUdpSocket then reports kSockNotInitialised and leaves s as
  // kInvalidSocket.
  EXPECT_EQ(StartSocketLayer(1, 0, nullptr, nullptr), kSockInvalidArgument);
  SocketHandle s = kInvalidSocket;
  EXPECT_EQ(OpenUdpSocket(&s), kSockNotInitialised);
  EXPECT_EQ(s, kInvalidSocket);
}

}  // namespace
}  // namespace platform::net
