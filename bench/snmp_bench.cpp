// One GET through SnmpSession against net-snmp's snmpd on loopback, measured
// beside a minimal exchange with the same agent: a GetRequest encoded by hand
// once, sent on a connected UDP socket, the answer received and not decoded.
// The target: the session's GET takes at most 1.5 times the minimal exchange.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/net/Udp.h"
#include "snmp/PrinterQueries.h"
#include "snmp/SnmpSession.h"
#include "snmp/SnmpdAgent.h"

namespace {

namespace net = platform::net;
using Clock = std::chrono::steady_clock;

snmptest::SnmpdAgent* agent = nullptr;
double rawNsPerGet = 0;
double sessionNsPerGet = 0;

std::string OidText() { return snmp::VendorArcText() + ".1.304.1010.0"; }

// GetRequest, community "public", id 257, for the row-count scalar: written
// out octet by octet rather than built by the codec.
std::vector<std::uint8_t> HandEncodedRequest() {
  std::vector<std::uint8_t> oid = {0x2B};  // 1.3
  for (std::uint32_t id : {6u, 1u, 4u, 1u, snmp::kVendorEnterpriseNumber, 1u, 304u, 1010u, 0u}) {
    std::vector<std::uint8_t> groups;
    do {
      groups.insert(groups.begin(), static_cast<std::uint8_t>((id & 0x7F) | (groups.empty() ? 0 : 0x80)));
      id >>= 7;
    } while (id);
    oid.insert(oid.end(), groups.begin(), groups.end());
  }
  const auto n = static_cast<std::uint8_t>(oid.size());
  std::vector<std::uint8_t> m = {
      0x30, static_cast<std::uint8_t>(n + 31),              // message
      0x02, 0x01, 0x00,                                     // version 1
      0x04, 0x06, 'p', 'u', 'b', 'l', 'i', 'c',             // community
      0xA0, static_cast<std::uint8_t>(n + 18),              // GetRequest
      0x02, 0x02, 0x01, 0x01, 0x02, 0x01, 0x00, 0x02, 0x01, 0x00,  // id 257, status, index
      0x30, static_cast<std::uint8_t>(n + 6),               // binding list
      0x30, static_cast<std::uint8_t>(n + 4),               // binding
      0x06, n};
  m.insert(m.end(), oid.begin(), oid.end());
  m.push_back(0x05);  // NULL value
  m.push_back(0x00);
  return m;
}

void RawUdpExchange(benchmark::State& state) {
  std::uint8_t major, minor;
  net::StartSocketLayer(1, 1, &major, &minor);
  net::SocketHandle s = net::kInvalidSocket;
  net::OpenUdpSocket(&s);
  net::ConnectSocket(s, 0x7F000001, agent->Port());
  const std::vector<std::uint8_t> request = HandEncodedRequest();
  std::uint8_t answer[4096];
  const auto start = Clock::now();
  for (auto _ : state) {
    net::SendDatagram(s, request.data(), request.size());
    bool ready = false;
    net::WaitForData(s, 2000, &ready);
    std::size_t got = 0;
    if (!ready || net::ReceiveDatagram(s, answer, sizeof answer, &got) != 0 || got < 30) {
      state.SkipWithError("no answer from snmpd");
      break;
    }
  }
  rawNsPerGet = std::chrono::duration<double, std::nano>(Clock::now() - start).count() /
                static_cast<double>(state.iterations() ? state.iterations() : 1);
  net::CloseSocket(s);
  net::StopSocketLayer();
}

void SessionGet(benchmark::State& state) {
  auto session = snmp::SnmpSession::Open("127.0.0.1", "public");
  snmp::VarBindList list(1);
  const std::string oidText = OidText();
  const auto start = Clock::now();
  for (auto _ : state) {
    list[0].Clear();
    snmp::ParseOidText(oidText.c_str(), list[0].name);
    std::int32_t status = -1;
    if (!session || session->Request(snmp::kTagGetRequest, list, &status, nullptr) != 1 || status != 0) {
      state.SkipWithError("session GET failed");
      break;
    }
  }
  sessionNsPerGet = std::chrono::duration<double, std::nano>(Clock::now() - start).count() /
                    static_cast<double>(state.iterations() ? state.iterations() : 1);
}

// For reference: a whole query (open, one GET, close), as the pages run it.
void QueryOneScalar(benchmark::State& state) {
  const std::string oidText = OidText();
  for (auto _ : state) {
    snmp::ScalarRequest list[2] = {{oidText.c_str(), nullptr, 0, -1, -1}, {}};
    if (snmp::QueryScalars("public", "127.0.0.1", list) != 0) {
      state.SkipWithError("query failed");
      break;
    }
  }
}

// Alternating runs, so that both sides see the same machine load.
BENCHMARK(RawUdpExchange)->MinTime(0.5);
BENCHMARK(SessionGet)->MinTime(0.5);
BENCHMARK(RawUdpExchange)->MinTime(0.5);
BENCHMARK(SessionGet)->MinTime(0.5);
BENCHMARK(QueryOneScalar)->MinTime(0.5);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (snmptest::SnmpdAgent::FindSnmpd().empty()) {
    std::fprintf(stderr, "snmpd is not installed (Debian package snmpd)\n");
    return 1;
  }
  snmptest::SnmpdAgent snmpd;
  std::string error;
  if (!snmpd.Start("public", error)) {
    std::fprintf(stderr, "cannot start snmpd: %s\n", error.c_str());
    return 1;
  }
  agent = &snmpd;
  // Both sides must send the same request.
  snmp::VarBindList list(1);
  snmp::ParseOidText(OidText().c_str(), list[0].name);
  if (snmp::BerBuffer::FromMessage("public", snmp::kTagGetRequest, 257, list).Bytes() != HandEncodedRequest()) {
    std::fprintf(stderr, "the hand-encoded request differs from the session's\n");
    return 1;
  }
  setenv("PSDLG_SNMP_WAIT_MS", "2000", 1);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  if (rawNsPerGet > 0 && sessionNsPerGet > 0) {
    const double ratio = sessionNsPerGet / rawNsPerGet;
    std::printf("session GET %.1f us, minimal exchange %.1f us, ratio %.2f (target at most 1.5): %s\n",
                sessionNsPerGet / 1000, rawNsPerGet / 1000, ratio, ratio <= 1.5 ? "met" : "MISSED");
  }
  return 0;
}
