// One SNMP exchange fed one datagram: a session on 127.0.0.1 sends a
// GetRequest to an agent of this process, which answers every request with
// the fuzzer's bytes. The decoding of the answer is what is under test. Any
// crash, sanitizer report or broken invariant is a finding.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/net/LastError.h"
#include "platform/net/Udp.h"
#include "snmp/SnmpSession.h"

namespace net = platform::net;

namespace {

constexpr std::uint32_t kLoopback = 0x7F000001;

void Check(bool ok) {
  if (!ok) std::abort();
}

// The agent: a UDP socket on loopback and a thread answering each request
// with the current datagram.
class Agent {
 public:
  Agent() {
    std::uint8_t major = 0, minor = 0;
    Check(net::StartSocketLayer(1, 1, &major, &minor) == 0);
    Check(net::OpenUdpSocket(&socket_) == 0);
    Check(net::BindSocket(socket_, kLoopback, 0) == 0);
    Check(net::LocalPort(socket_, &port_) == 0);
    setenv("PSDLG_SNMP_PORT", std::to_string(port_).c_str(), 1);
    setenv("PSDLG_SNMP_WAIT_MS", "1", 1);  // a datagram that answers nothing ends the exchange soon
    std::thread([this] { Run(); }).detach();
  }
  void SetAnswer(const std::uint8_t* data, std::size_t size) {
    std::lock_guard<std::mutex> lock(mutex_);
    answer_.assign(data, data + size);
  }

 private:
  void Run() {
    std::uint8_t buffer[4096];
    for (;;) {
      std::size_t received = 0;
      std::uint32_t from = 0;
      std::uint16_t fromPort = 0;
      bool ready = false;
      if (net::WaitForData(socket_, 1000, &ready) != 0 || !ready) continue;
      if (net::ReceiveDatagram(socket_, buffer, sizeof buffer, &received, &from, &fromPort) != 0) continue;
      std::vector<std::uint8_t> answer;
      {
        std::lock_guard<std::mutex> lock(mutex_);
        answer = answer_;
      }
      net::SendDatagramTo(socket_, answer.data(), answer.size(), from, fromPort);
    }
  }

  net::SocketHandle socket_ = net::kInvalidSocket;
  std::uint16_t port_ = 0;
  std::mutex mutex_;
  std::vector<std::uint8_t> answer_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // Never destroyed: its thread runs until the process ends.
  static Agent& agent = *new Agent;
  if (size > snmp::kSnmpReceiveSize) return -1;  // cut by the receive buffer; not kept in the corpus
  agent.SetAnswer(data, size);

  std::unique_ptr<snmp::SnmpSession> session = snmp::SnmpSession::Open("127.0.0.1", "public");
  Check(session != nullptr);
  snmp::VarBindList list(1);
  list[0].name = {1, 3, 6, 1, 2, 1, 1, 1, 0};
  std::int32_t status = -7, index = -7;
  if (session->Request(snmp::kTagGetRequest, list, &status, &index) == 1) {
    const snmp::SnmpValue& value = list[0].value;
    Check(value.bytes.size() <= size);  // the value is part of the datagram
    Check(!snmp::OidToText(value.oid).empty() || value.oid.empty());
  } else {
    const std::int32_t error = net::GetLastError();
    Check(error != 0);
  }
  snmp::SnmpSession::Close(std::move(session));
  return 0;
}
