// Client side of the DDE layer: a blocking conversation (POSIX).
#include <errno.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <cstring>

#include "platform/dde/Wire.h"

namespace platform::dde {
namespace {

using Clock = std::chrono::steady_clock;

int MsLeft(Clock::time_point deadline) {
  auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
  // Clamped at 0 because poll treats a negative timeout as waiting forever; an expired deadline
  // must return at once.
  return left < 0 ? 0 : static_cast<int>(left);
}

wire::Socket Sock(int fd) { return wire::Socket::FromNative(fd); }

}  // namespace

DdeClient::~DdeClient() { Disconnect(); }

bool DdeClient::Connect(std::string_view service, std::string_view topic, int timeoutMs, std::string& error,
                        int serverProcess) {
  // Earlier conversations are dropped and the flags reset, so Refused and ForeignServer describe
  // only this attempt.
  Disconnect();
  refused_ = false;
  foreign_ = false;
  std::string path = ServicePath(service);
  if (path.empty()) {
    error = "no usable runtime directory for the service socket";
    return false;
  }
  int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) {
    error = std::string("socket: ") + std::strerror(errno);
    return false;
  }
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  std::memcpy(addr.sun_path, path.c_str(), path.size() + 1);
  if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
    // A socket file nobody accepts on is left over from a server that ended;
    // it says nothing about the conversation, so it is not called a refusal
    // (callers retry until a new server replaces the file).
    int e = errno;
    error = "service " + std::string(service) + " not available: " +
            (e == ECONNREFUSED ? std::string("no server accepts on its socket") : std::string(std::strerror(e)));
    ::close(fd);
    return false;
  }
  unsigned uid = 0;
  // A socket owned by another user is rejected before any frame is sent.
  if (!wire::PeerUser(Sock(fd), uid) || uid != ::geteuid()) {
    error = "service " + std::string(service) + " belongs to another user";
    ::close(fd);
    return false;
  }
  // pid stays 0 when PeerProcess fails, and the error then shows "(0)".
  int pid = 0;
  if (serverProcess != 0 && (!wire::PeerProcess(Sock(fd), pid) || pid != serverProcess)) {
    // Closed before the connect frame: the server drops the socket without
    // telling its callback, so its own conversation goes on undisturbed.
    foreign_ = true;
    error = "service " + std::string(service) + " is held by another process (" + std::to_string(pid) + ")";
    ::close(fd);
    return false;
  }
  // The buffers are cleared so that bytes or advises from an earlier conversation are never read
  // as this one's.
  fd_ = fd;
  peerClosed_ = false;
  in_.clear();
  advises_.clear();
  if (!wire::SendAll(Sock(fd_), wire::Writer(wire::kConnect).Text(service).Text(topic).Finish(), timeoutMs)) {
    error = "the server does not take the connect";
    Disconnect();
    return false;
  }
  // The reply wait gets a fresh timeoutMs that starts after the connect frame was sent.
  auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
  std::vector<std::uint8_t> body;
  bool refused = false;
  while (ReadFrame(MsLeft(deadline), body)) {
    wire::Reader r(body);
    // Other frames are skipped. A reply byte of 1 with nothing after it accepts; any other reply
    // refuses.
    if (r.U8() != wire::kConnectReply) continue;
    if (r.U8() == 1 && r.AtEnd()) return true;
    refused = true;
    break;
  }
  // A server that closes while the reply is awaited counts as a refusal, not as a time-out.
  if (refused || peerClosed_) {
    refused_ = true;
    error = "the server refused the conversation on topic " + std::string(topic);
  } else {
    error = "the server did not answer the connect in time";
  }
  Disconnect();
  return false;
}

bool DdeClient::ReadFrame(int timeoutMs, std::vector<std::uint8_t>& body) {
  body.clear();
  auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
  for (;;) {
    // Frames already buffered are taken first; the socket is polled only when no whole frame is
    // there. One deadline covers all reads.
    switch (wire::TakeFrame(in_, body)) {
      case wire::Take::Frame:
        return true;
      case wire::Take::Invalid:
        peerClosed_ = true;
        return false;
      case wire::Take::Incomplete:
        break;
    }
    if (fd_ < 0 || peerClosed_) return false;
    pollfd p{fd_, POLLIN, 0};
    int n = ::poll(&p, 1, MsLeft(deadline));
    // An interrupted poll retries with the time that is left.
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    long got = wire::ReadSome(Sock(fd_), in_);
    // After end of stream (0) or -2, the loop still takes any whole frame left in in_ before
    // returning false.
    if (got == 0 || got == -2) peerClosed_ = true;
  }
}

// True for frames consumed here (disconnect, advise data); false hands the frame back to the
// caller.
bool DdeClient::HandleUnsolicited(const std::vector<std::uint8_t>& body) {
  wire::Reader r(body);
  std::uint8_t type = r.U8();
  if (type == wire::kDisconnect) {
    peerClosed_ = true;
    return true;
  }
  if (type != wire::kAdviseData) return false;
  Advise a;
  a.item = r.Text();
  r.Text();  // format name
  a.data = r.Data();
  // Advise data with trailing bytes is dropped but still counts as handled. Queued data lets
  // WaitAdvise return advises that arrived during a Transact.
  if (r.AtEnd()) advises_.push_back(std::move(a));
  return true;
}

bool DdeClient::Transact(const std::vector<std::uint8_t>& frame, int timeoutMs, std::uint32_t& result) {
  if (!Connected()) return false;
  auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
  // The send and the wait for the ack share one deadline.
  if (!wire::SendAll(Sock(fd_), frame, timeoutMs)) return false;
  std::vector<std::uint8_t> body;
  while (ReadFrame(MsLeft(deadline), body)) {
    if (HandleUnsolicited(body)) {
      if (peerClosed_) return false;
      continue;
    }
    wire::Reader r(body);
    // Frames other than an ack are ignored. Bytes after the ack's result make the transaction
    // fail.
    if (r.U8() != wire::kAck) continue;
    result = r.U32();
    return r.AtEnd();
  }
  return false;
}

bool DdeClient::StartAdvise(std::string_view item, std::string_view format, int timeoutMs) {
  std::uint32_t result = 0;
  // An advise start also needs a non-zero result; StopAdvise needs only the ack.
  return Transact(wire::Writer(wire::kAdviseStart).Text(item).Text(format).Finish(), timeoutMs, result) && result;
}

bool DdeClient::StopAdvise(std::string_view item, std::string_view format, int timeoutMs) {
  std::uint32_t result = 0;
  return Transact(wire::Writer(wire::kAdviseStop).Text(item).Text(format).Finish(), timeoutMs, result);
}

bool DdeClient::Poke(std::string_view item, std::string_view format, const void* data, std::uint32_t size,
                     int timeoutMs, std::uintptr_t* result) {
  std::uint32_t r = 0;
  bool ok = Transact(wire::Writer(wire::kPoke).Text(item).Text(format).Data(data, size).Finish(), timeoutMs, r);
  // result is written even when the transaction failed.
  if (result) *result = r;
  return ok;
}

bool DdeClient::WaitAdvise(std::vector<std::uint8_t>& data, int timeoutMs, std::string* item) {
  auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
  std::vector<std::uint8_t> body;
  // Queued advises are handed out without reading the socket.
  while (advises_.empty()) {
    if (!ReadFrame(MsLeft(deadline), body)) return false;
    HandleUnsolicited(body);
    // Data that arrived before the server closed is still handed out.
    if (peerClosed_ && advises_.empty()) return false;
  }
  data = std::move(advises_.front().data);
  if (item) *item = advises_.front().item;
  advises_.pop_front();
  return true;
}

void DdeClient::Disconnect() {
  if (fd_ < 0) return;
  // No disconnect frame is sent to a peer that already closed, and the send is limited to 1000 ms.
  if (!peerClosed_) wire::SendAll(Sock(fd_), wire::Writer(wire::kDisconnect).Finish(), 1000);
  ::close(fd_);
  fd_ = -1;
  peerClosed_ = false;
  in_.clear();
}

}  // namespace platform::dde
