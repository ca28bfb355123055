#include "snmp/SnmpSession.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

#include "platform/net/LastError.h"

namespace snmp {
namespace net = platform::net;

namespace {

// Reads a whole-number setting from the environment; `fallback` when it is
// missing, not a number or outside [low, high].
long NumberSetting(const char* name, long fallback, long low, long high) {
  const char* text = std::getenv(name);
  if (!text || !*text) return fallback;
  char* end = nullptr;
  long value = std::strtol(text, &end, 10);
  if (*end != '\0' || value < low || value > high) return fallback;
  return value;
}

// Steps through the elements of a received datagram; never reads past its end.
class Reader {
 public:
  Reader(const std::uint8_t* at, const std::uint8_t* end) : at_(at), end_(end) {}

  // Reads the element at the current position; it must carry `tag`.
  // Afterwards content()/length() describe it and the position is behind it.
  bool Next(std::uint8_t tag) {
    std::uint8_t found = 0;
    if (at_ >= end_) return false;
    if (!BerBuffer::View(at_, end_).ReadHeader(&found, &length_, &content_)) return false;
    if (found != tag) return false;
    at_ = Behind();
    return true;
  }

  // Reads the element at the current position whatever its tag.
  bool NextAny(std::uint8_t* tag) {
    if (at_ >= end_) return false;
    if (!BerBuffer::View(at_, end_).ReadHeader(tag, &length_, &content_)) return false;
    at_ = Behind();
    return true;
  }

  // Steps into the element just read; an empty one has nothing to read.
  void Enter() { at_ = content_ ? content_ : end_; }

  const std::uint8_t* content() const { return content_; }
  std::uint32_t length() const { return length_; }

 private:
  // The octet behind the element just read (its header when the content is empty).
  const std::uint8_t* Behind() {
    if (content_) return content_ + length_;
    // Empty content: tag octet plus the length octets.
    const std::uint8_t first = at_[1];
    return at_ + 2 + ((first & 0x80) ? (first & 0x7F) : 0);
  }

  const std::uint8_t* at_;
  const std::uint8_t* end_;
  const std::uint8_t* content_ = nullptr;
  std::uint32_t length_ = 0;
};

int Fail(std::int32_t code) {
  net::SetLastError(code);
  return 0;
}

}  // namespace

std::array<std::int32_t, kSnmpSends> SendWaits(std::int32_t exchangeMs) {
  std::array<std::int32_t, kSnmpSends> waits{};
  constexpr std::int64_t kParts = (1 << kSnmpSends) - 1;  // 1 + 2 + 4 + 8 + 16
  std::int64_t given = 0;
  for (int send = 0; send < kSnmpSends; ++send) {
    // The last wait takes what the rounding of the others left over.
    const std::int64_t share = send + 1 < kSnmpSends ? exchangeMs * (std::int64_t{1} << send) / kParts
                                                     : exchangeMs - given;
    waits[send] = static_cast<std::int32_t>(share < 1 ? 1 : share);
    given += waits[send];
  }
  return waits;
}

std::unique_ptr<SnmpSession> SnmpSession::Open(const char* host, const char* community) {
  std::unique_ptr<SnmpSession> session(new (std::nothrow) SnmpSession());
  if (!session) {
    net::SetLastError(kSnmpErrorNoMemory);
    return nullptr;
  }
  std::uint8_t major = 0, minor = 0;
  if (std::int32_t error = net::StartSocketLayer(1, 1, &major, &minor)) {
    net::SetLastError(error);
    return nullptr;
  }
  session->layerStarted_ = true;
  if (major != 1 || minor != 1) {
    std::printf("Version: %u.%u\n", major, minor);
    net::SetLastError(kSnmpErrorVersion);
    return nullptr;
  }
  if (std::int32_t error = net::OpenUdpSocket(&session->socket_)) {
    net::SetLastError(error);
    return nullptr;
  }
  std::uint32_t address = 0;
  if (!net::ParseDottedIpv4(host, &address)) {
    if (std::int32_t error = net::LookupHostIpv4(host, &address)) {
      net::SetLastError(error);
      return nullptr;
    }
  }
  session->port_ = static_cast<std::uint16_t>(
      NumberSetting("PSDLG_SNMP_PORT", kSnmpDefaultPort, 1, 65535));
  session->waitMs_ = static_cast<std::int32_t>(
      NumberSetting("PSDLG_SNMP_WAIT_MS", kSnmpDefaultWaitMs, 1, 60000));
  session->waits_ = SendWaits(session->waitMs_);
  if (std::int32_t error = net::ConnectSocket(session->socket_, address, session->port_)) {
    net::SetLastError(error);
    return nullptr;
  }
  session->community_ = community ? community : "";
  session->lastRequestId_ = 256;
  return session;
}

SnmpSession::~SnmpSession() {
  net::CloseSocket(socket_);
  if (layerStarted_) net::StopSocketLayer();
}

int SnmpSession::Close(std::unique_ptr<SnmpSession> session) {
  session.reset();
  return 1;
}

int SnmpSession::Request(std::uint8_t pduTag, VarBindList& list, std::int32_t* errorStatus,
                         std::int32_t* errorIndex) {
  const std::int32_t requestId = ++lastRequestId_;
  BerBuffer message = BerBuffer::FromMessage(community_.c_str(), pduTag, requestId, list);
  if (message.Empty()) return Fail(kSnmpErrorNoMemory);

  // Every send carries the same request id, so an answer to an earlier send
  // that arrives while a later one waits is taken all the same.
  for (int send = 0; send < kSnmpSends; ++send) {
    if (net::SendDatagram(socket_, message.Data(), message.Length()) != 0) return Fail(kSnmpErrorIo);
    bool ready = false;
    if (net::WaitForData(socket_, waits_[send], &ready) != 0) return Fail(kSnmpErrorIo);
    if (!ready) continue;  // silent: send again

    // Datagrams with another request id (late answers to earlier requests)
    // are dropped; the wait for the next one is bounded like this send's.
    for (int datagram = 0; datagram < kSnmpForeignDatagrams; ++datagram) {
      if (datagram > 0) {
        if (net::WaitForData(socket_, waits_[send], &ready) != 0) return Fail(kSnmpErrorIo);
        if (!ready) return Fail(kSnmpErrorNoAnswer);
      }
      std::size_t received = 0;
      if (net::ReceiveDatagram(socket_, receiveBuffer_, sizeof receiveBuffer_, &received) != 0)
        return Fail(kSnmpErrorIo);
      int taken = TakeAnswer(receiveBuffer_, received, requestId, list, errorStatus, errorIndex);
      if (taken < 0) return 0;
      if (taken > 0) return 1;
    }
    return Fail(kSnmpErrorForeignIds);
  }
  return Fail(kSnmpErrorNoAnswer);
}

int SnmpSession::TakeAnswer(const std::uint8_t* data, std::size_t size, std::int32_t requestId,
                            VarBindList& list, std::int32_t* errorStatus,
                            std::int32_t* errorIndex) {
  auto malformed = [] {
    net::SetLastError(kSnmpErrorMalformed);
    return -1;
  };
  Reader reader(data, data + size);
  if (!reader.Next(kTagSequence)) return malformed();  // the message
  reader.Enter();
  if (!reader.Next(kTagInteger)) return malformed();  // the version, not examined
  if (!reader.Next(kTagOctetString)) return malformed();  // the community
  if (reader.length() != community_.size() ||
      (reader.length() && std::memcmp(reader.content(), community_.data(), reader.length()) != 0)) {
    net::SetLastError(kSnmpErrorCommunity);
    return -1;
  }
  if (!reader.Next(kTagGetResponse)) return malformed();
  reader.Enter();
  if (!reader.Next(kTagInteger)) return malformed();  // the request id
  if (DecodeInteger(reader.content(), reader.length()) != requestId) return 0;

  if (!reader.Next(kTagInteger)) return malformed();  // error status
  const std::int32_t status = DecodeInteger(reader.content(), reader.length());
  if (!reader.Next(kTagInteger)) return malformed();  // error index
  const std::int32_t index = DecodeInteger(reader.content(), reader.length());
  if (!reader.Next(kTagSequence)) return malformed();  // the binding list
  reader.Enter();
  if (!reader.Next(kTagSequence)) return malformed();  // the first binding
  reader.Enter();
  if (!reader.Next(kTagOid)) return malformed();  // the name, not compared
  std::uint8_t tag = 0;
  if (!reader.NextAny(&tag)) return malformed();

  SnmpValue value;
  switch (tag) {
    case kTagInteger:
    case kTagCounter:
    case kTagGauge:
    case kTagTimeTicks:
      value.integer = DecodeInteger(reader.content(), reader.length());
      break;
    case kTagOctetString:
    case kTagNull:
    case kTagSequence:
    case kTagIpAddress:
    case kTagOpaque:
      if (reader.length()) value.bytes.assign(reader.content(), reader.content() + reader.length());
      break;
    case kTagOid:
      value.oid = DecodeOid(reader.content(), reader.length());
      break;
    default:
      return malformed();
  }
  value.type = tag;
  if (errorStatus) *errorStatus = status;
  if (errorIndex) *errorIndex = index;
  if (!list.empty()) list[0].value = std::move(value);
  return 1;
}

}  // namespace snmp
