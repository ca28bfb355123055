// Frames of the DDE socket protocol, shared by server and client.
//
// A frame is a u32 little-endian body length (1..kMaxFrame) and the body: a
// type byte and the type's fields. Texts are a u16 length and the bytes,
// data a u32 length and the bytes.
//   Connect       client -> server  service text, topic text
//   ConnectReply  server -> client  u8 accepted
//   AdviseStart   client -> server  item text, format name
//   AdviseStop    client -> server  item text, format name
//   Poke          client -> server  item text, format name, data
//   Disconnect    either way        (nothing)
//   AdviseData    server -> client  item text, format name, data
//   Ack           server -> client  u32 result of the transaction
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dde/Dde.h"
#include "platform/loop/WaitHandle.h"

namespace platform::dde::wire {

enum Type : std::uint8_t {
  kConnect = 1,
  kConnectReply = 2,
  kAdviseStart = 3,
  kAdviseStop = 4,
  kPoke = 5,
  kDisconnect = 6,
  kAdviseData = 7,
  kAck = 9,
};

class Writer {
 public:
  explicit Writer(Type type) : bytes_(4, 0) { bytes_.push_back(type); }
  Writer& U8(std::uint8_t v) {
    bytes_.push_back(v);
    return *this;
  }
  Writer& U32(std::uint32_t v) {
    for (int i = 0; i < 4; ++i) bytes_.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    return *this;
  }
  Writer& Text(std::string_view s) {
    std::size_t n = s.size() > 0xFFFF ? 0xFFFF : s.size();
    bytes_.push_back(static_cast<std::uint8_t>(n));
    bytes_.push_back(static_cast<std::uint8_t>(n >> 8));
    bytes_.insert(bytes_.end(), s.begin(), s.begin() + n);
    return *this;
  }
  Writer& Data(const void* data, std::uint32_t size) {
    U32(size);
    const auto* p = static_cast<const std::uint8_t*>(data);
    bytes_.insert(bytes_.end(), p, p + size);
    return *this;
  }
  // The finished frame, length prefix included.
  std::vector<std::uint8_t> Finish() {
    std::uint32_t n = static_cast<std::uint32_t>(bytes_.size() - 4);
    for (int i = 0; i < 4; ++i) bytes_[i] = static_cast<std::uint8_t>(n >> (8 * i));
    return std::move(bytes_);
  }

 private:
  std::vector<std::uint8_t> bytes_;
};

// Reads fields from a body; every read checks the end, and a failed read
// makes ok() false for good.
class Reader {
 public:
  explicit Reader(const std::vector<std::uint8_t>& body) : p_(body.data()), end_(body.data() + body.size()) {}
  std::uint8_t U8() {
    if (!Need(1)) return 0;
    return *p_++;
  }
  std::uint32_t U32() {
    if (!Need(4)) return 0;
    std::uint32_t v = std::uint32_t(p_[0]) | (std::uint32_t(p_[1]) << 8) | (std::uint32_t(p_[2]) << 16) |
                      (std::uint32_t(p_[3]) << 24);
    p_ += 4;
    return v;
  }
  std::string Text() {
    if (!Need(2)) return {};
    std::size_t n = p_[0] | (p_[1] << 8);
    p_ += 2;
    if (!Need(n)) return {};
    std::string s(reinterpret_cast<const char*>(p_), n);
    p_ += n;
    return s;
  }
  std::vector<std::uint8_t> Data() {
    std::uint32_t n = U32();
    if (!Need(n)) return {};
    std::vector<std::uint8_t> d(p_, p_ + n);
    p_ += n;
    return d;
  }
  bool ok() const { return ok_; }
  bool AtEnd() const { return ok_ && p_ == end_; }

 private:
  bool Need(std::size_t n) {
    if (!ok_ || static_cast<std::size_t>(end_ - p_) < n) ok_ = false;
    return ok_;
  }
  const std::uint8_t* p_;
  const std::uint8_t* end_;
  bool ok_ = true;
};

enum class Take { Incomplete, Frame, Invalid };

// Takes the first whole frame's body out of `buffer`. Invalid when the
// announced length is 0 or above kMaxFrame (nothing is allocated for it).
inline Take TakeFrame(std::vector<std::uint8_t>& buffer, std::vector<std::uint8_t>& body) {
  if (buffer.size() < 4) return Take::Incomplete;
  std::uint32_t n = std::uint32_t(buffer[0]) | (std::uint32_t(buffer[1]) << 8) | (std::uint32_t(buffer[2]) << 16) |
                    (std::uint32_t(buffer[3]) << 24);
  if (n == 0 || n > kMaxFrame) return Take::Invalid;
  if (buffer.size() - 4 < n) return Take::Incomplete;
  body.assign(buffer.begin() + 4, buffer.begin() + 4 + n);
  buffer.erase(buffer.begin(), buffer.begin() + 4 + n);
  return Take::Frame;
}

// True when `buffer` holds at least one whole frame or an invalid header.
inline bool HasFrame(const std::vector<std::uint8_t>& buffer) {
  if (buffer.size() < 4) return false;
  std::uint32_t n = std::uint32_t(buffer[0]) | (std::uint32_t(buffer[1]) << 8) | (std::uint32_t(buffer[2]) << 16) |
                    (std::uint32_t(buffer[3]) << 24);
  return n == 0 || n > kMaxFrame || buffer.size() - 4 >= n;
}

// A connected or listening socket, as the message loop waits on it. The
// platform file of this layer (Posix.cpp) makes, uses and closes them; the
// server and the client only hand them on.
using Socket = loop::WaitHandle;

// Writes the whole frame, waiting at most `timeoutMs` for the socket to take
// it. False when the peer is gone or does not read.
bool SendAll(Socket socket, const std::vector<std::uint8_t>& frame, int timeoutMs);

// Reads what is waiting (at most 64 KiB) and appends it. Returns the count
// read, 0 at end of file, -1 when nothing was waiting (or on a signal), -2 on
// an error.
long ReadSome(Socket socket, std::vector<std::uint8_t>& buffer);

// The user id of the peer of a connected socket, or false.
bool PeerUser(Socket socket, unsigned& uid);
// The process at the other end: for a client, the process that made the
// server's listening socket.
bool PeerProcess(Socket socket, int& pid);

void CloseSocket(Socket socket);

// A registered service name: the socket listening at the service's path
// and the lock that holds the name for as long as it is registered.
struct Listener {
  Socket socket;
  std::string path;            // the socket file
  std::uint64_t fileId = 0;    // the socket file's identity: only our own is removed
  std::intptr_t lock = -1;     // the service's lock, held while registered
};

// Registers `name` at `path` (ServicePath): takes the service's lock (which
// settles which of several starting servers gets the name), then listens.
// False, with the reason on the error stream, when another server holds the
// name or the socket cannot be made.
bool Listen(const std::string& name, const std::string& path, Listener& listener);
// Gives the name up: the socket file goes first (a client from now on finds
// no service rather than a socket nobody accepts on), the lock last.
void StopListening(Listener& listener);

// Takes one waiting client. A client of another user is refused (closed,
// and said on the error stream). Invalid when there is none to take.
Socket AcceptClient(const Listener& listener);

}  // namespace platform::dde::wire
