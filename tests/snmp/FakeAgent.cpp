#include "snmp/FakeAgent.h"

#include <cstdlib>
#include <string>

#include "platform/net/LastError.h"

namespace snmptest {
namespace net = platform::net;
namespace {

constexpr std::uint32_t kLoopback = 0x7F000001;

// Minimal reader for the request: short form and long-form lengths.
struct Cursor {
  const std::uint8_t* at;
  const std::uint8_t* end;

  // Reads one element of the wanted tag, in short form or with up to four length octets, with
  // content bounded by end. On success the cursor moves past the element; on failure it stays put.
  // 04 82 01 00 gives length 256.
  bool Read(std::uint8_t wantTag, const std::uint8_t** content, std::size_t* length) {
    if (end - at < 2 || *at != wantTag) return false;
    const std::uint8_t* p = at + 1;
    std::size_t len = *p++;
    if (len & 0x80) {
      std::size_t n = len & 0x7F;
      if (n > 4 || static_cast<std::size_t>(end - p) < n) return false;
      len = 0;
      while (n--) len = (len << 8) | *p++;
    }
    if (static_cast<std::size_t>(end - p) < len) return false;
    *content = p;
    *length = len;
    at = p + len;
    return true;
  }
};

// Walks message, version, community, PDU, request id, status, index, binding list and first
// binding, stopping at the first element that does not fit. raw is always kept, and parsed is set
// only once the OID is read.
AgentRequest Parse(const Bytes& raw) {
  AgentRequest request;
  request.raw = raw;
  Cursor top{raw.data(), raw.data() + raw.size()};
  const std::uint8_t* c = nullptr;
  std::size_t n = 0;
  if (!top.Read(0x30, &c, &n)) return request;
  Cursor message{c, c + n};
  if (!message.Read(0x02, &c, &n)) return request;
  if (!message.Read(0x04, &c, &n)) return request;
  request.community.assign(reinterpret_cast<const char*>(c), n);
  if (message.end - message.at < 1) return request;
  request.pduTag = *message.at;
  if (!message.Read(request.pduTag, &c, &n)) return request;
  Cursor pdu{c, c + n};
  if (!pdu.Read(0x02, &c, &n)) return request;
  // Sign extension: a set top bit seeds all ones, so FF 7F becomes FFFFFF7F, that is -129.
  std::uint32_t id = (n && (c[0] & 0x80)) ? 0xFFFFFFFFu : 0;
  for (std::size_t i = 0; i < n; ++i) id = (id << 8) | c[i];
  request.requestId = static_cast<std::int32_t>(id);
  if (!pdu.Read(0x02, &c, &n) || !pdu.Read(0x02, &c, &n) || !pdu.Read(0x30, &c, &n)) return request;
  Cursor list{c, c + n};
  if (!list.Read(0x30, &c, &n)) return request;
  Cursor bind{c, c + n};
  if (!bind.Read(0x06, &c, &n) || n == 0) return request;
  // The first octet splits into two arcs, 43 into 1 and 3. Later octets are base-128 groups ended
  // by a clear top bit, so 82 2C gives 300.
  request.name = {static_cast<std::uint32_t>(c[0] / 40), static_cast<std::uint32_t>(c[0] % 40)};
  std::uint32_t acc = 0;
  for (std::size_t i = 1; i < n; ++i) {
    acc = (acc << 7) | (c[i] & 0x7F);
    if (!(c[i] & 0x80)) {
      request.name.push_back(acc);
      acc = 0;
    }
  }
  for (std::uint32_t id2 : request.name) request.nameText += "." + std::to_string(id2);
  request.parsed = true;
  return request;
}

}  // namespace

// Any socket setup failure aborts the process. Binding to port 0 lets the system pick a free port,
// which LocalPort reads back before the thread starts.
FakeAgent::FakeAgent(AgentScript script) : script_(std::move(script)) {
  std::uint8_t major = 0, minor = 0;
  net::StartSocketLayer(1, 1, &major, &minor);
  if (net::OpenUdpSocket(&socket_) != 0 || net::BindSocket(socket_, kLoopback, 0) != 0 ||
      net::LocalPort(socket_, &port_) != 0) {
    std::abort();
  }
  thread_ = std::thread([this] { Run(); });
}

// Run checks stop_ between waits of at most 10 ms, so join returns soon. The socket is closed only
// after the thread is gone.
FakeAgent::~FakeAgent() {
  stop_ = true;
  thread_.join();
  net::CloseSocket(socket_);
  net::StopSocketLayer();
}

// Timeouts and receive errors just go round the loop. Each request is recorded before the script
// runs, and the script runs outside the lock.
void FakeAgent::Run() {
  std::uint8_t buffer[65536];
  while (!stop_) {
    bool ready = false;
    if (net::WaitForData(socket_, 10, &ready) != 0 || !ready) continue;
    std::size_t got = 0;
    std::uint32_t from = 0;
    std::uint16_t fromPort = 0;
    if (net::ReceiveDatagram(socket_, buffer, sizeof buffer, &got, &from, &fromPort) != 0) continue;
    AgentRequest request = Parse(Bytes(buffer, buffer + got));
    {
      std::lock_guard<std::mutex> lock(mutex_);
      requests_.push_back(request);
    }
    // The script may return no datagrams, one or several, and each goes to the sender's address
    // and port.
    for (const Bytes& answer : script_(request))
      net::SendDatagramTo(socket_, answer.data(), answer.size(), from, fromPort);
  }
}

std::vector<AgentRequest> FakeAgent::Requests() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return requests_;
}

// Matching is by plain text prefix, so .1.3.6.1.2.1.43 also counts .1.3.6.1.2.1.430, and an empty
// prefix counts every request.
std::size_t FakeAgent::CountRequests(const std::string& prefix) const {
  std::lock_guard<std::mutex> lock(mutex_);
  std::size_t count = 0;
  for (const AgentRequest& r : requests_)
    if (r.nameText.compare(0, prefix.size(), prefix) == 0) ++count;
  return count;
}

void FakeAgent::UseForSessions(int waitMs) const {
  setenv("PSDLG_SNMP_PORT", std::to_string(port_).c_str(), 1);
  setenv("PSDLG_SNMP_WAIT_MS", std::to_string(waitMs).c_str(), 1);
}

// Uses the short form below 128, then always 82 with two octets up to 65535, else 83 with three.
// 200 octets give 04 82 00 C8.
Bytes Tlv(std::uint8_t tag, const Bytes& content) {
  Bytes out{tag};
  const std::size_t n = content.size();
  if (n < 0x80) {
    out.push_back(static_cast<std::uint8_t>(n));
  } else if (n <= 0xFFFF) {
    out.insert(out.end(), {0x82, static_cast<std::uint8_t>(n >> 8), static_cast<std::uint8_t>(n)});
  } else {
    out.insert(out.end(), {0x83, static_cast<std::uint8_t>(n >> 16),
                           static_cast<std::uint8_t>(n >> 8), static_cast<std::uint8_t>(n)});
  }
  out.insert(out.end(), content.begin(), content.end());
  return out;
}

// Writes four big-endian octets, then strips redundant leading 00 or FF. 257 becomes 01 01, -129
// becomes FF 7F, and 128 keeps 00 80.
Bytes IntegerContent(std::int32_t value) {
  Bytes out;
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(value >> shift));
  while (out.size() > 1 && ((out[0] == 0x00 && !(out[1] & 0x80)) || (out[0] == 0xFF && (out[1] & 0x80))))
    out.erase(out.begin());
  return out;
}

// Needs at least two arcs. Each later arc is split into 7-bit groups inserted at the front, with
// the top bit on all but the last, so 300 is 82 2C.
Bytes OidContent(const std::vector<std::uint32_t>& oid) {
  Bytes out{static_cast<std::uint8_t>(oid[0] * 40 + oid[1])};
  for (std::size_t i = 2; i < oid.size(); ++i) {
    Bytes groups;
    std::uint32_t v = oid[i];
    do {
      groups.insert(groups.begin(), static_cast<std::uint8_t>((v & 0x7F) | (groups.empty() ? 0 : 0x80)));
      v >>= 7;
    } while (v);
    out.insert(out.end(), groups.begin(), groups.end());
  }
  return out;
}

Bytes Concat(std::initializer_list<Bytes> parts) {
  Bytes out;
  for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

Bytes Encode(const Answer& a) {
  Bytes bind = Tlv(0x30, Concat({Tlv(0x06, OidContent(a.name)), Tlv(a.valueTag, a.valueContent)}));
  Bytes pdu = Tlv(a.pduTag, Concat({Tlv(0x02, IntegerContent(a.requestId)),
                                    Tlv(0x02, IntegerContent(a.errorStatus)),
                                    Tlv(0x02, IntegerContent(a.errorIndex)), Tlv(0x30, bind)}));
  Bytes community(a.community.begin(), a.community.end());
  return Tlv(0x30, Concat({Tlv(0x02, {0x00}), Tlv(0x04, community), pdu}));
}

Answer AnswerTo(const AgentRequest& request, std::uint8_t valueTag, Bytes valueContent) {
  Answer a;
  a.community = request.community;
  a.requestId = request.requestId;
  if (request.name.size() >= 2) a.name = request.name;
  a.valueTag = valueTag;
  a.valueContent = std::move(valueContent);
  return a;
}

Bytes NoSuchName(const AgentRequest& request) {
  Answer a = AnswerTo(request, 0x05, {});
  a.errorStatus = 2;
  a.errorIndex = 1;
  return Encode(a);
}

MibValue IntegerValue(std::int32_t value, std::uint8_t tag) { return {tag, IntegerContent(value)}; }

MibValue TextValue(const std::string& text) { return {0x04, Bytes(text.begin(), text.end())}; }

// Unparsed requests get silence. A parsed one is looked up by its exact dotted text, whatever its
// PDU tag, and answered with the stored value or with noSuchName.
AgentScript MibScript(std::map<std::string, MibValue> mib) {
  return [mib = std::move(mib)](const AgentRequest& request) -> std::vector<Bytes> {
    if (!request.parsed) return {};
    auto it = mib.find(request.nameText);
    if (it == mib.end()) return {NoSuchName(request)};
    return {Encode(AnswerTo(request, it->second.tag, it->second.content))};
  };
}

}  // namespace snmptest
