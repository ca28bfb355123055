// An SNMP version 1 session with one agent over UDP: sends a GetRequest and
// takes the matching GetResponse apart.
//
// Failures leave one of the codes below as the thread's last error
// (platform::net::GetLastError); opening can also leave a code of the socket
// layer (platform/net/Udp.h).
//
// Settings, read when a session opens:
//   PSDLG_SNMP_PORT     the agent's UDP port (default 161)
//   PSDLG_SNMP_WAIT_MS  how long one exchange with a silent agent takes in
//                       all, in milliseconds (default 1000; 1 to 60000);
//                       the five sends share it (see SendWaits)
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/net/Udp.h"
#include "snmp/Ber.h"

namespace snmp {

// Error codes of a session.
enum SnmpError : std::int32_t {
  kSnmpErrorIo = -1,                // a send or a receive failed
  kSnmpErrorNoMemory = 1,           // the session could not be allocated
  kSnmpErrorCommunity = 5,          // the answer carries another community
  kSnmpErrorMalformed = 11,         // the answer is malformed
  kSnmpErrorVersion = 30,           // the socket layer is not version 1.1
  kSnmpErrorForeignIds = 3,         // five answers in a row carried another request id
  kSnmpErrorNoAnswer = 4102,        // no answer after five sends
};

constexpr std::uint16_t kSnmpDefaultPort = 161;
constexpr std::int32_t kSnmpDefaultWaitMs = 1000;
constexpr int kSnmpSends = 5;             // sends of one request before giving up
constexpr int kSnmpForeignDatagrams = 5;  // datagrams with other ids before giving up
constexpr std::size_t kSnmpReceiveSize = 4096;

// How long each of the five sends of one request waits for the answer, when
// the whole exchange may take `exchangeMs`: a short first wait that doubles
// with each resend (1, 2, 4, 8 and 16 parts of 31), so that a lost datagram
// costs little and a silent printer holds the user about `exchangeMs` in
// all. Each wait is at least 1 ms; the waits add up to `exchangeMs` when
// that allows 1 ms each.
std::array<std::int32_t, kSnmpSends> SendWaits(std::int32_t exchangeMs);

class SnmpSession {
 public:
  // Opens a session with the agent at `host` (dotted IPv4 address, used as
  // it is, or a host name, looked up) for `community`. Returns nothing on
  // failure, with the last error set and everything acquired released.
  static std::unique_ptr<SnmpSession> Open(const char* host, const char* community);

  // Closes the socket, shuts the socket layer down and frees the session;
  // a missing session is accepted. Returns 1.
  static int Close(std::unique_ptr<SnmpSession> session);

  // One exchange: sends the request (pduTag, the bindings) and waits for
  // the answer with the same request id. Returns 1 with the value of the
  // answer's first binding stored into list[0].value and its error status
  // and error index stored into the outputs that are given; returns 0 with
  // the last error set. The session stays open either way.
  int Request(std::uint8_t pduTag, VarBindList& list, std::int32_t* errorStatus,
              std::int32_t* errorIndex);

  ~SnmpSession();
  SnmpSession(const SnmpSession&) = delete;
  SnmpSession& operator=(const SnmpSession&) = delete;

  std::uint16_t Port() const { return port_; }
  std::int32_t WaitMs() const { return waitMs_; }
  // The wait of each send, from WaitMs().
  const std::array<std::int32_t, kSnmpSends>& Waits() const { return waits_; }

 private:
  SnmpSession() = default;

  // Decodes one received datagram. Returns 1 when it answers `requestId`
  // (the answer stored), 0 when it carries another id, or -1 with the
  // last error set when it is malformed or from another community.
  int TakeAnswer(const std::uint8_t* data, std::size_t size, std::int32_t requestId,
                 VarBindList& list, std::int32_t* errorStatus, std::int32_t* errorIndex);

  platform::net::SocketHandle socket_ = platform::net::kInvalidSocket;  // connected to the agent
  bool layerStarted_ = false;           // StartSocketLayer succeeded
  std::string community_;               // compared by length and octets with each answer
  std::int32_t lastRequestId_ = 256;    // the first request carries 257
  std::uint16_t port_ = kSnmpDefaultPort;
  std::int32_t waitMs_ = kSnmpDefaultWaitMs;
  std::array<std::int32_t, kSnmpSends> waits_ = SendWaits(kSnmpDefaultWaitMs);
  std::uint8_t receiveBuffer_[kSnmpReceiveSize];
};

}  // namespace snmp
