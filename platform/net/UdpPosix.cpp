// POSIX implementation of the UDP socket layer.
#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>

#include "platform/net/LastError.h"
#include "platform/net/Udp.h"

namespace platform::net {
namespace {

// Counts the starts not yet stopped; the layer counts as started while this is above zero. It is
// atomic, so threads may start and stop at the same time.
std::atomic<int> startCount{0};

// Maps errno to the socket layer's codes.
std::int32_t FromErrno(int error) {
  // Any errno without a counterpart in this list falls back to kSockInvalidArgument.
  switch (error) {
    case EINTR: return kSockInterrupted;
    case EACCES:
    case EPERM: return kSockAccessDenied;
    case EMFILE:
    case ENFILE: return kSockTooManySockets;
    case EAGAIN: return kSockWouldBlock;
    case EBADF:
    case ENOTSOCK: return kSockNotSocket;
    case EMSGSIZE: return kSockMessageSize;
    case EAFNOSUPPORT:
    case EPROTONOSUPPORT: return kSockAddressFamily;
    case EADDRINUSE: return kSockAddressInUse;
    case EADDRNOTAVAIL: return kSockAddressNotAvailable;
    case ENETDOWN: return kSockNetworkDown;
    case ENETUNREACH: return kSockNetworkUnreachable;
    case ECONNRESET: return kSockConnectionReset;
    case ENOBUFS:
    case ENOMEM: return kSockNoBuffers;
    case ENOTCONN:
    case EDESTADDRREQ: return kSockNotConnected;
    case ETIMEDOUT: return kSockTimedOut;
    case ECONNREFUSED: return kSockConnectionRefused;
    case EHOSTUNREACH:
    case EHOSTDOWN: return kSockHostUnreachable;
    default: return kSockInvalidArgument;
  }
}

// Leaves `code` as the last error and returns it.
std::int32_t Fail(std::int32_t code) {
  SetLastError(code);
  return code;
}

// Copies errno before any other call can change it, then maps it and stores it as the last error.
std::int32_t FailErrno(const char* operation) {
  int error = errno;
  return Fail(FromErrno(error));
}

sockaddr_in MakeAddress(std::uint32_t address, std::uint16_t port) {
  sockaddr_in sa{};
  sa.sin_family = AF_INET;
  sa.sin_addr.s_addr = htonl(address);
  sa.sin_port = htons(port);
  return sa;
}

bool Started() { return startCount.load() > 0; }

// The wait WaitForData uses on this thread instead of poll(), when one is set.
thread_local SocketWait g_socketWait = nullptr;

}  // namespace

// POSIX needs no system setup, so a start only checks the version and counts itself. A request for
// 2.2 is granted 1.1; a request for 1.0 fails with kSockInvalidArgument and is not counted.
std::int32_t StartSocketLayer(std::uint8_t wantMajor, std::uint8_t wantMinor,
                              std::uint8_t* grantedMajor, std::uint8_t* grantedMinor) {
  // Versions below 1.1 are not offered.
  if (wantMajor < 1 || (wantMajor == 1 && wantMinor < 1)) return Fail(kSockInvalidArgument);
  if (grantedMajor) *grantedMajor = 1;
  if (grantedMinor) *grantedMinor = 1;
  startCount.fetch_add(1);
  return 0;
}

// Decrements only while the count is positive, so a stop without a start leaves it at zero instead
// of going negative. On failure, including a spurious one, compare_exchange_weak reloads `count`
// and the loop tries again.
void StopSocketLayer() {
  int count = startCount.load();
  while (count > 0 && !startCount.compare_exchange_weak(count, count - 1)) {
  }
}

// Needs a started layer. A null or empty name is reported as not found without any lookup.
std::int32_t LookupHostIpv4(const char* name, std::uint32_t* address) {
  if (!Started()) return Fail(kSockNotInitialised);
  if (!name || !*name) return Fail(kSockHostNotFound);
  addrinfo hints{};
  hints.ai_family = AF_INET;
  hints.ai_socktype = SOCK_DGRAM;
  addrinfo* list = nullptr;
  // Asking only for AF_INET datagram entries keeps the list to IPv4 addresses.
  int rc = getaddrinfo(name, nullptr, &hints, &list);
  if (rc != 0) {
    // EAI_NODATA and EAI_ADDRFAMILY exist only on some systems, hence the guards. Any code not
    // listed here counts as a permanent failure.
    switch (rc) {
      case EAI_NONAME: return Fail(kSockHostNotFound);
      case EAI_AGAIN: return Fail(kSockTryAgain);
#ifdef EAI_NODATA
      case EAI_NODATA: return Fail(kSockNoData);
#endif
#ifdef EAI_ADDRFAMILY
      case EAI_ADDRFAMILY: return Fail(kSockNoData);
#endif
      default: return Fail(kSockNoRecovery);
    }
  }
  // Assumes no IPv4 address until the scan finds an AF_INET entry; only the first such entry is
  // used.
  std::int32_t result = Fail(kSockNoData);
  for (addrinfo* entry = list; entry; entry = entry->ai_next) {
    if (entry->ai_family == AF_INET && entry->ai_addr) {
      const auto* sa = reinterpret_cast<const sockaddr_in*>(entry->ai_addr);
      if (address) *address = ntohl(sa->sin_addr.s_addr);
      result = 0;
      break;
    }
  }
  // Freed on both outcomes, after the address has been copied out of the list.
  freeaddrinfo(list);
  return result;
}

// SOCK_CLOEXEC keeps the descriptor from passing into programs this process executes. The socket
// itself stays blocking; ReceiveDatagram and WaitForData ask for no waiting on each call instead.
std::int32_t OpenUdpSocket(SocketHandle* socketOut) {
  if (!Started()) return Fail(kSockNotInitialised);
  int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
  // On failure *socketOut is left unchanged.
  if (fd < 0) return FailErrno("socket");
  *socketOut = fd;
  return 0;
}

// Address 0 with port 0 binds to any local address and a free port; LocalPort then tells which
// port was chosen.
std::int32_t BindSocket(SocketHandle socket, std::uint32_t address, std::uint16_t port) {
  sockaddr_in sa = MakeAddress(address, port);
  if (::bind(static_cast<int>(socket), reinterpret_cast<sockaddr*>(&sa), sizeof sa) != 0)
    return FailErrno("bind");
  return 0;
}

std::int32_t LocalPort(SocketHandle socket, std::uint16_t* port) {
  sockaddr_in sa{};
  socklen_t size = sizeof sa;
  if (::getsockname(static_cast<int>(socket), reinterpret_cast<sockaddr*>(&sa), &size) != 0)
    return FailErrno("getsockname");
  if (port) *port = ntohs(sa.sin_port);
  return 0;
}

// For UDP, connect sends nothing. It only fixes the peer, after which errors such as ICMP port
// unreachable can show up on this socket.
std::int32_t ConnectSocket(SocketHandle socket, std::uint32_t address, std::uint16_t port) {
  sockaddr_in sa = MakeAddress(address, port);
  if (::connect(static_cast<int>(socket), reinterpret_cast<sockaddr*>(&sa), sizeof sa) != 0)
    return FailErrno("connect");
  return 0;
}

// MSG_NOSIGNAL keeps a failed send from raising SIGPIPE. A send interrupted by a signal is
// retried; any other failure is reported.
std::int32_t SendDatagram(SocketHandle socket, const void* data, std::size_t size) {
  for (;;) {
    ssize_t sent = ::send(static_cast<int>(socket), data, size, MSG_NOSIGNAL);
    if (sent >= 0) return 0;
    if (errno != EINTR) return FailErrno("send");
  }
}

std::int32_t SendDatagramTo(SocketHandle socket, const void* data, std::size_t size,
                            std::uint32_t address, std::uint16_t port) {
  sockaddr_in sa = MakeAddress(address, port);
  for (;;) {
    ssize_t sent = ::sendto(static_cast<int>(socket), data, size, MSG_NOSIGNAL,
                            reinterpret_cast<sockaddr*>(&sa), sizeof sa);
    if (sent >= 0) return 0;
    if (errno != EINTR) return FailErrno("sendto");
  }
}

std::int32_t ReceiveDatagram(SocketHandle socket, void* buffer, std::size_t capacity,
                             std::size_t* received, std::uint32_t* fromAddress,
                             std::uint16_t* fromPort) {
  sockaddr_in sa{};
  socklen_t size = sizeof sa;
  // MSG_DONTWAIT makes an empty queue return EAGAIN at once, which maps to kSockWouldBlock,
  // whatever the socket's blocking mode.
  for (;;) {
    // MSG_TRUNC makes the call report the datagram's real length.
    ssize_t got = ::recvfrom(static_cast<int>(socket), buffer, capacity, MSG_DONTWAIT | MSG_TRUNC,
                             reinterpret_cast<sockaddr*>(&sa), &size);
    if (got < 0) {
      if (errno == EINTR) continue;
      return FailErrno("recvfrom");
    }
    // The sender is stored even when the datagram is cut.
    if (fromAddress) *fromAddress = ntohl(sa.sin_addr.s_addr);
    if (fromPort) *fromPort = ntohs(sa.sin_port);
    // With MSG_TRUNC, `got` can exceed capacity. A 600-octet datagram into a 512-octet buffer
    // gives got 600, 512 octets stored, *received 512 and kSockMessageSize; the rest of the
    // datagram is gone.
    if (static_cast<std::size_t>(got) > capacity) {
      if (received) *received = capacity;
      return Fail(kSockMessageSize);
    }
    if (received) *received = static_cast<std::size_t>(got);
    return 0;
  }
}

std::int32_t BytesWaiting(SocketHandle socket, std::uint32_t* count) {
  int waiting = 0;
  if (::ioctl(static_cast<int>(socket), FIONREAD, &waiting) != 0) return FailErrno("ioctl");
  // A negative count from the system is reported as 0.
  if (count) *count = waiting > 0 ? static_cast<std::uint32_t>(waiting) : 0;
  return 0;
}

// Per thread: a wait installed on one thread leaves WaitForData on other threads sleeping in
// poll().
SocketWait SetSocketWait(SocketWait wait) {
  SocketWait previous = g_socketWait;
  g_socketWait = wait;
  return previous;
}

std::int32_t WaitForData(SocketHandle socket, std::int32_t timeoutMs, bool* ready) {
  using Clock = std::chrono::steady_clock;
  // A zero or negative time-out puts the deadline at now, so the loop makes one zero-length poll
  // and returns.
  const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs > 0 ? timeoutMs : 0);
  const int fd = static_cast<int>(socket);
  if (ready) *ready = false;
  for (;;) {
    // duration_cast truncates, so 7.6 ms left gives 7, which the next line turns into 8.
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    // Round up, so a wait never ends a fraction of a millisecond early.
    int leftMs = left.count() > 0 ? static_cast<int>(left.count()) + 1 : 0;
    pollfd entry{fd, POLLIN, 0};
    int rc;
    // The installed wait only sleeps. A zero-length poll afterwards checks the socket itself,
    // since the wait may return before the socket is readable.
    if (g_socketWait && leftMs > 0) {
      if (!g_socketWait(socket, leftMs)) return 0;  // abandoned: as if the time ran out
      rc = ::poll(&entry, 1, 0);
    } else {
      rc = ::poll(&entry, 1, leftMs);
    }
    if (rc < 0) {
      if (errno == EINTR) continue;
      return FailErrno("poll");
    }
    if (rc == 0) {
      if (!g_socketWait || Clock::now() >= deadline) return 0;  // time is up
      continue;  // the installed wait may return early
    }
    // POLLNVAL means the descriptor is not open; this ends the wait instead of counting as
    // readable.
    if (entry.revents & POLLNVAL) return Fail(kSockNotSocket);
    std::uint32_t waiting = 0;
    // A datagram with data is reported ready but not taken; the caller reads it with
    // ReceiveDatagram.
    if (std::int32_t error = BytesWaiting(socket, &waiting)) return error;
    if (waiting > 0) {
      if (ready) *ready = true;
      return 0;
    }
    // Readable with nothing to read: an empty datagram (dropped here) or a
    // pending error such as an ICMP port unreachable (reported).
    char sink;
    // One octet is enough because the datagram is empty or only an error is pending. EAGAIN or
    // EINTR is not a failure; the loop simply looks again.
    ssize_t got = ::recv(fd, &sink, sizeof sink, MSG_DONTWAIT);
    if (got < 0 && errno != EAGAIN && errno != EINTR) return FailErrno("recv");
    // Checked after each drop, so a steady stream of empty datagrams cannot keep the wait going
    // past its deadline.
    if (Clock::now() >= deadline) return 0;
  }
}

// Closing kInvalidSocket does nothing, so a handle that was never opened can be closed
// unconditionally.
void CloseSocket(SocketHandle socket) {
  if (socket != kInvalidSocket) ::close(static_cast<int>(socket));
}

}  // namespace platform::net
