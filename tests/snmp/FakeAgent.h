// A scriptable SNMP agent on 127.0.0.1 for the session and query tests.
//
// It runs on its own thread, receives each request, records it and sends
// back whatever datagrams the script returns for it (none: stay silent).
// Answers are encoded by hand here, independently of the codec under test.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/net/Udp.h"

namespace snmptest {

using Bytes = std::vector<std::uint8_t>;

// What the agent understood of a received request.
struct AgentRequest {
  bool parsed = false;              // the datagram was a well-formed request
  std::string community;
  std::uint8_t pduTag = 0;
  std::int32_t requestId = 0;
  std::vector<std::uint32_t> name;  // the first binding's OID
  std::string nameText;             // ".1.3.6..." form of name
  Bytes raw;                        // the whole datagram
};

using AgentScript = std::function<std::vector<Bytes>(const AgentRequest& request)>;

class FakeAgent {
 public:
  explicit FakeAgent(AgentScript script);
  ~FakeAgent();
  FakeAgent(const FakeAgent&) = delete;
  FakeAgent& operator=(const FakeAgent&) = delete;

  std::uint16_t Port() const { return port_; }
  std::vector<AgentRequest> Requests() const;
  // Number of requests whose OID text starts with `prefix`.
  std::size_t CountRequests(const std::string& prefix) const;

  // Points the sessions of this process at this agent (PSDLG_SNMP_PORT) and
  // gives one exchange `waitMs` in all (PSDLG_SNMP_WAIT_MS; the first send
  // waits a 31st of it).
  void UseForSessions(int waitMs = 100) const;

 private:
  void Run();

  AgentScript script_;
  platform::net::SocketHandle socket_ = platform::net::kInvalidSocket;
  std::uint16_t port_ = 0;
  std::atomic<bool> stop_{false};
  mutable std::mutex mutex_;
  std::vector<AgentRequest> requests_;
  std::thread thread_;
};

// Hand encoders for answers.
Bytes Tlv(std::uint8_t tag, const Bytes& content);
Bytes IntegerContent(std::int32_t value);
Bytes OidContent(const std::vector<std::uint32_t>& oid);
Bytes Concat(std::initializer_list<Bytes> parts);

// A whole answer message: SEQUENCE { version 0, community, PDU { id, status,
// index, SEQUENCE { SEQUENCE { name, value } } } }.
struct Answer {
  std::string community = "public";
  std::uint8_t pduTag = 0xA2;
  std::int32_t requestId = 0;
  std::int32_t errorStatus = 0;
  std::int32_t errorIndex = 0;
  std::vector<std::uint32_t> name{1, 3, 6, 1};
  std::uint8_t valueTag = 0x05;
  Bytes valueContent;
};
Bytes Encode(const Answer& answer);

// The answer that mirrors a request: same community, id and name.
Answer AnswerTo(const AgentRequest& request, std::uint8_t valueTag, Bytes valueContent);
// noSuchName (status 2, index 1) with a NULL value.
Bytes NoSuchName(const AgentRequest& request);

// A value an agent serves from a table.
struct MibValue {
  std::uint8_t tag;
  Bytes content;
};
MibValue IntegerValue(std::int32_t value, std::uint8_t tag = 0x02);
MibValue TextValue(const std::string& text);

// A script that answers GETs from `mib` (key: ".1.3.6..." text) and answers
// noSuchName for every other name.
AgentScript MibScript(std::map<std::string, MibValue> mib);

}  // namespace snmptest
