// net-snmp's snmpd as a real agent on a loopback port, serving the printer's
// private MIB through a pass_persist script of ours (fixtures/printer-mib.py).
//
// Everything lives in a temporary folder: our configuration (read alone,
// with -C), the persistent state, the log. The agent is stopped and the
// folder removed when the object goes.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

namespace snmptest {

class SnmpdAgent {
 public:
  SnmpdAgent() = default;
  ~SnmpdAgent();
  SnmpdAgent(const SnmpdAgent&) = delete;
  SnmpdAgent& operator=(const SnmpdAgent&) = delete;

  // Where snmpd is installed; empty when it is not.
  static std::string FindSnmpd();

  // Starts the agent and waits until it answers a GET. Returns false with
  // `error` set when it cannot be started. `printerFile` (optional) is a JSON
  // description of the printer to serve (see fixtures/printer-mib.py).
  bool Start(const std::string& community, std::string& error, const std::string& printerFile = {});
  void Stop();

  std::uint16_t Port() const { return port_; }
  const std::filesystem::path& Folder() const { return folder_; }
  std::string Log() const;

 private:
  bool StartOnce(const std::string& community, const std::string& printerFile, std::string& error);

  std::filesystem::path folder_;
  std::uint16_t port_ = 0;
  int pid_ = -1;
};

}  // namespace snmptest
