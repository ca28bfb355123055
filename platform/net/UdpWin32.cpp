// Windows Sockets implementation of the UDP socket layer. The layer's error
// codes are the Windows Sockets numbers, so most failures pass through as
// WSAGetLastError gives them. Sockets are non-blocking from the start:
// receiving never waits, and waiting is done by WaitForData.
#include <winsock2.h>
#include <ws2tcpip.h>
#include <mstcpip.h>

#include <atomic>
#include <chrono>

#include "platform/net/LastError.h"
#include "platform/net/Udp.h"

namespace platform::net {
namespace {

// Counts the starts not yet stopped; each counted start matches one WSAStartup, which
// StopSocketLayer undoes with one WSACleanup.
std::atomic<int> startCount{0};

std::int32_t Fail(std::int32_t code) {
  SetLastError(code);
  return code;
}

// Codes from 10000 to 11999, the Windows Sockets range the layer's codes share, pass through
// unchanged, including ones not named in SocketError. Anything else, 0 included, becomes
// kSockInvalidArgument.
std::int32_t FailWsa() {
  const int error = ::WSAGetLastError();
  return Fail(error >= 10000 && error < 12000 ? error : kSockInvalidArgument);
}

sockaddr_in MakeAddress(std::uint32_t address, std::uint16_t port) {
  sockaddr_in sa{};
  sa.sin_family = AF_INET;
  sa.sin_addr.s_addr = htonl(address);
  sa.sin_port = htons(port);
  return sa;
}

bool Started() { return startCount.load() > 0; }

SOCKET Sock(SocketHandle socket) { return static_cast<SOCKET>(socket); }

thread_local SocketWait g_socketWait = nullptr;

}  // namespace

std::int32_t StartSocketLayer(std::uint8_t wantMajor, std::uint8_t wantMinor,
                              std::uint8_t* grantedMajor, std::uint8_t* grantedMinor) {
  // Versions below 1.1 are refused before the system is asked.
  if (wantMajor < 1 || (wantMajor == 1 && wantMinor < 1)) return Fail(kSockInvalidArgument);
  WSADATA data;
  // The system is always asked for 2.2, while the caller is told 1.1. A WSAStartup failure returns
  // its own code and is not counted.
  if (const int rc = ::WSAStartup(MAKEWORD(2, 2), &data)) return Fail(rc);
  if (grantedMajor) *grantedMajor = 1;
  if (grantedMinor) *grantedMinor = 1;
  startCount.fetch_add(1);
  return 0;
}

// After the loop, `count` holds the value that was actually decremented. WSACleanup therefore runs
// only when a start was taken off; a stop without a start calls nothing.
void StopSocketLayer() {
  int count = startCount.load();
  while (count > 0 && !startCount.compare_exchange_weak(count, count - 1)) {
  }
  if (count > 0) ::WSACleanup();
}

std::int32_t LookupHostIpv4(const char* name, std::uint32_t* address) {
  if (!Started()) return Fail(kSockNotInitialised);
  if (!name || !*name) return Fail(kSockHostNotFound);
  addrinfo hints{};
  hints.ai_family = AF_INET;
  hints.ai_socktype = SOCK_DGRAM;
  addrinfo* list = nullptr;
  // getaddrinfo here returns Windows Sockets codes, matched to the layer's lookup errors. Any
  // other code counts as permanent.
  if (const int rc = ::getaddrinfo(name, nullptr, &hints, &list)) {
    switch (rc) {
      case WSAHOST_NOT_FOUND: return Fail(kSockHostNotFound);
      case WSATRY_AGAIN: return Fail(kSockTryAgain);
      case WSANO_DATA: return Fail(kSockNoData);
      default: return Fail(kSockNoRecovery);
    }
  }
  // Only the first AF_INET entry is used; with none, the result stays kSockNoData.
  std::int32_t result = Fail(kSockNoData);
  for (addrinfo* entry = list; entry; entry = entry->ai_next) {
    if (entry->ai_family == AF_INET && entry->ai_addr) {
      const auto* sa = reinterpret_cast<const sockaddr_in*>(entry->ai_addr);
      if (address) *address = ntohl(sa->sin_addr.s_addr);
      result = 0;
      break;
    }
  }
  ::freeaddrinfo(list);
  return result;
}

std::int32_t OpenUdpSocket(SocketHandle* socketOut) {
  if (!Started()) return Fail(kSockNotInitialised);
  // WSA_FLAG_NO_HANDLE_INHERIT keeps child processes from inheriting the socket.
  SOCKET s = ::WSASocketW(AF_INET, SOCK_DGRAM, IPPROTO_UDP, nullptr, 0, WSA_FLAG_NO_HANDLE_INHERIT);
  if (s == INVALID_SOCKET) return FailWsa();
  // In non-blocking mode, recvfrom and recv return WSAEWOULDBLOCK instead of waiting.
  u_long nonBlocking = 1;
  ::ioctlsocket(s, FIONBIO, &nonBlocking);
  *socketOut = static_cast<SocketHandle>(s);
  return 0;
}

std::int32_t BindSocket(SocketHandle socket, std::uint32_t address, std::uint16_t port) {
  sockaddr_in sa = MakeAddress(address, port);
  if (::bind(Sock(socket), reinterpret_cast<sockaddr*>(&sa), sizeof sa) != 0) return FailWsa();
  return 0;
}

std::int32_t LocalPort(SocketHandle socket, std::uint16_t* port) {
  sockaddr_in sa{};
  int size = sizeof sa;
  if (::getsockname(Sock(socket), reinterpret_cast<sockaddr*>(&sa), &size) != 0) return FailWsa();
  if (port) *port = ntohs(sa.sin_port);
  return 0;
}

std::int32_t ConnectSocket(SocketHandle socket, std::uint32_t address, std::uint16_t port) {
  sockaddr_in sa = MakeAddress(address, port);
  if (::connect(Sock(socket), reinterpret_cast<sockaddr*>(&sa), sizeof sa) != 0) return FailWsa();
  return 0;
}

std::int32_t SendDatagram(SocketHandle socket, const void* data, std::size_t size) {
  if (::send(Sock(socket), static_cast<const char*>(data), static_cast<int>(size), 0) == SOCKET_ERROR)
    return FailWsa();
  return 0;
}

std::int32_t SendDatagramTo(SocketHandle socket, const void* data, std::size_t size,
                            std::uint32_t address, std::uint16_t port) {
  sockaddr_in sa = MakeAddress(address, port);
  if (::sendto(Sock(socket), static_cast<const char*>(data), static_cast<int>(size), 0,
               reinterpret_cast<sockaddr*>(&sa), sizeof sa) == SOCKET_ERROR)
    return FailWsa();
  return 0;
}

std::int32_t ReceiveDatagram(SocketHandle socket, void* buffer, std::size_t capacity,
                             std::size_t* received, std::uint32_t* fromAddress,
                             std::uint16_t* fromPort) {
  sockaddr_in sa{};
  int size = sizeof sa;
  // With flags 0, only the socket's non-blocking mode keeps this call from waiting; an empty queue
  // gives WSAEWOULDBLOCK, passed on as kSockWouldBlock.
  const int got = ::recvfrom(Sock(socket), static_cast<char*>(buffer), static_cast<int>(capacity), 0,
                             reinterpret_cast<sockaddr*>(&sa), &size);
  if (got == SOCKET_ERROR) {
    // A datagram longer than the buffer arrives cut, with WSAEMSGSIZE.
    if (::WSAGetLastError() != WSAEMSGSIZE) return FailWsa();
    // The sender is stored for a cut datagram too. For example, 600 octets into 512 gives
    // *received 512 and kSockMessageSize.
    if (fromAddress) *fromAddress = ntohl(sa.sin_addr.s_addr);
    if (fromPort) *fromPort = ntohs(sa.sin_port);
    if (received) *received = capacity;
    return Fail(kSockMessageSize);
  }
  if (fromAddress) *fromAddress = ntohl(sa.sin_addr.s_addr);
  if (fromPort) *fromPort = ntohs(sa.sin_port);
  if (received) *received = static_cast<std::size_t>(got);
  return 0;
}

std::int32_t BytesWaiting(SocketHandle socket, std::uint32_t* count) {
  u_long waiting = 0;
  if (::ioctlsocket(Sock(socket), FIONREAD, &waiting) != 0) return FailWsa();
  if (count) *count = static_cast<std::uint32_t>(waiting);
  return 0;
}

// Per thread, so one thread's wait does not affect another's.
SocketWait SetSocketWait(SocketWait wait) {
  SocketWait previous = g_socketWait;
  g_socketWait = wait;
  return previous;
}

std::int32_t WaitForData(SocketHandle socket, std::int32_t timeoutMs, bool* ready) {
  using Clock = std::chrono::steady_clock;
  // A zero or negative time-out makes a single zero-length WSAPoll look.
  const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs > 0 ? timeoutMs : 0);
  if (ready) *ready = false;
  for (;;) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    // Rounded up so the wait never ends early: 7.6 ms left, truncated to 7, waits 8.
    int leftMs = left.count() > 0 ? static_cast<int>(left.count()) + 1 : 0;
    WSAPOLLFD entry{Sock(socket), POLLRDNORM, 0};
    int rc;
    // The installed wait only sleeps; the zero-length WSAPoll then decides whether the socket
    // really is readable.
    if (g_socketWait && leftMs > 0) {
      if (!g_socketWait(socket, leftMs)) return 0;
      rc = ::WSAPoll(&entry, 1, 0);
    } else {
      rc = ::WSAPoll(&entry, 1, leftMs);
    }
    if (rc < 0) return FailWsa();
    if (rc == 0) {
      // Without an installed wait, a zero result means the full time has passed. With one, the
      // loop checks the clock and waits again for whatever time is left.
      if (!g_socketWait || Clock::now() >= deadline) return 0;
      continue;
    }
    // POLLNVAL means the handle is not an open socket.
    if (entry.revents & POLLNVAL) return Fail(kSockNotSocket);
    // A pending error (the peer's port closed arrives as a reset on Windows)
    // ends the wait with that error.
    char sink;
    // Peeking one octet leaves the datagram queued and tells apart a datagram with data (1, or
    // WSAEMSGSIZE when it is longer than the probe), an empty one (0), and a pending error.
    const int peeked = ::recv(Sock(socket), &sink, sizeof sink, MSG_PEEK);
    const int error = peeked == SOCKET_ERROR ? ::WSAGetLastError() : 0;
    if (peeked > 0 || error == WSAEMSGSIZE) {  // a datagram with data waits (longer than the probe)
      if (ready) *ready = true;
      return 0;
    }
    // The recv clears the reset notice so later calls do not see it again. The caller gets
    // kSockConnectionRefused, the same code the POSIX side reports for a closed peer port.
    if (error == WSAECONNRESET) {
      ::recv(Sock(socket), &sink, sizeof sink, 0);  // take the error notice
      return Fail(kSockConnectionRefused);
    }
    // WSAEWOULDBLOCK means nothing is left to read, so the loop looks again; any other error ends
    // the wait.
    if (error != 0 && error != WSAEWOULDBLOCK) return FailWsa();
    // Only an empty datagram is taken off the queue; the loop then looks again until the deadline.
    if (peeked == 0) ::recv(Sock(socket), &sink, sizeof sink, 0);  // an empty datagram: dropped
    // Checked after each drop, so empty datagrams arriving steadily cannot stretch the wait.
    if (Clock::now() >= deadline) return 0;
  }
}

// kInvalidSocket is ignored, so a handle that was never opened can be passed.
void CloseSocket(SocketHandle socket) {
  if (socket != kInvalidSocket) ::closesocket(Sock(socket));
}

}  // namespace platform::net
