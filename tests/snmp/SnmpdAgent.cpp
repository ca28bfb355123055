#include "snmp/SnmpdAgent.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>
#include <thread>
#include <vector>

#include "platform/net/Udp.h"
#include "snmp/PrinterQueries.h"
#include "snmp/SnmpSession.h"

extern char** environ;

namespace snmptest {
namespace fs = std::filesystem;
namespace {

// Returns the first executable named name in the PATH directories, then in extra, or an empty
// string when none is found; empty PATH entries are skipped.
std::string FindProgram(const std::string& name, std::initializer_list<const char*> extra) {
  std::vector<std::string> dirs;
  if (const char* path = std::getenv("PATH")) {
    std::stringstream in(path);
    std::string dir;
    while (std::getline(in, dir, ':'))
      if (!dir.empty()) dirs.push_back(dir);
  }
  for (const char* dir : extra) dirs.push_back(dir);
  for (const std::string& dir : dirs) {
    fs::path candidate = fs::path(dir) / name;
    if (::access(candidate.c_str(), X_OK) == 0) return candidate.string();
  }
  return {};
}

// A UDP port on 127.0.0.1 that is free right now.
std::uint16_t FreePort() {
  namespace net = platform::net;
  std::uint8_t major, minor;
  net::StartSocketLayer(1, 1, &major, &minor);
  net::SocketHandle s = net::kInvalidSocket;
  std::uint16_t port = 0;
  // Port 0 lets the system choose a free port, which LocalPort reads back; port stays 0 if opening
  // or binding fails. The socket is closed at once, so the port is free but not reserved.
  if (net::OpenUdpSocket(&s) == 0 && net::BindSocket(s, 0x7F000001, 0) == 0) net::LocalPort(s, &port);
  net::CloseSocket(s);
  net::StopSocketLayer();
  return port;
}

}  // namespace

std::string SnmpdAgent::FindSnmpd() { return FindProgram("snmpd", {"/usr/sbin", "/sbin"}); }

// Stopping first means snmpd no longer uses the folder when it is deleted; the error_code keeps
// removal failures from throwing out of the destructor.
SnmpdAgent::~SnmpdAgent() {
  Stop();
  if (!folder_.empty()) {
    std::error_code ec;
    fs::remove_all(folder_, ec);
  }
}

// The whole log snmpd writes through -Lf; empty when the file does not exist.
std::string SnmpdAgent::Log() const {
  std::ifstream in(folder_ / "snmpd.log");
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

bool SnmpdAgent::Start(const std::string& community, std::string& error, const std::string& printerFile) {
  std::random_device random;
  // Each agent gets its own folder for the config, log, pid file and persistent state.
  folder_ = fs::temp_directory_path() / ("psdlg-snmpd-" + std::to_string(random()));
  fs::create_directories(folder_ / "persist");
  // The port is free when chosen but may be taken before snmpd binds it.
  for (int attempt = 0; attempt < 3; ++attempt) {
    if (StartOnce(community, printerFile, error)) return true;
    // A snmpd that started but never answered is ended before the next attempt.
    Stop();
  }
  return false;
}

bool SnmpdAgent::StartOnce(const std::string& community, const std::string& printerFile, std::string& error) {
  const std::string snmpd = FindSnmpd();
  const std::string python = FindProgram("python3", {"/usr/bin"});
  if (snmpd.empty() || python.empty()) {
    error = "snmpd or python3 is not installed";
    return false;
  }
  const fs::path script = fs::path(PSDLG_SOURCE_DIR) / "tests/snmp/fixtures/printer-mib.py";
  port_ = FreePort();
  {
    std::ofstream conf(folder_ / "snmpd.conf", std::ios::trunc);
    conf << "agentaddress udp:127.0.0.1:" << port_ << "\n"
         << "rocommunity " << community << " 127.0.0.1\n"
         << "pass_persist " << snmp::VendorArcText() << " " << python << " " << script.string() << " "
         << snmp::kVendorEnterpriseNumber << (printerFile.empty() ? "" : " " + printerFile) << "\n";
  }
  const std::string conf = (folder_ / "snmpd.conf").string();
  const std::string log = (folder_ / "snmpd.log").string();
  // -f keeps snmpd in the foreground so pid is the daemon itself and can be waited for; -C skips
  // the default config files, so only this conf is read.
  std::vector<std::string> argv = {snmpd, "-f", "-C", "-c", conf, "-Lf", log, "-p",
                                   (folder_ / "snmpd.pid").string()};
  // Points snmpd's home, config path, persistent state and MIB directories at the private folder
  // and loads no MIB modules, so no host setup is read.
  std::vector<std::string> env = {
      std::string("PATH=") + (std::getenv("PATH") ? std::getenv("PATH") : "/usr/bin:/bin"),
      "HOME=" + folder_.string(),
      "SNMPCONFPATH=" + folder_.string(),
      "SNMP_PERSISTENT_DIR=" + (folder_ / "persist").string(),
      "MIBS=",
      "MIBDIRS=" + folder_.string(),
  };
  // argv and env own the strings; these arrays only point into them and end with the null that
  // posix_spawn needs.
  std::vector<char*> argvp, envp;
  for (auto& a : argv) argvp.push_back(a.data());
  argvp.push_back(nullptr);
  for (auto& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  pid_t pid = -1;
  if (posix_spawn(&pid, snmpd.c_str(), nullptr, nullptr, argvp.data(), envp.data()) != 0) {
    error = "cannot start " + snmpd;
    return false;
  }
  pid_ = pid;

  // Ready when it answers a GET of the supply row count.
  setenv("PSDLG_SNMP_PORT", std::to_string(port_).c_str(), 1);
  setenv("PSDLG_SNMP_WAIT_MS", "100", 1);
  const std::string oidText = snmp::VendorArcText() + ".1.304.1010.0";
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (std::chrono::steady_clock::now() < deadline) {
    int status = 0;
    // A child that has already exited is reaped here, and its log is returned as the error.
    if (waitpid(pid_, &status, WNOHANG) == pid_) {
      pid_ = -1;
      error = "snmpd ended at start: " + Log();
      return false;
    }
    auto session = snmp::SnmpSession::Open("127.0.0.1", community.c_str());
    if (session) {
      snmp::VarBindList list(1);
      snmp::ParseOidText(oidText.c_str(), list[0].name);
      std::int32_t errorStatus = -1;
      // Only an answer without an error status counts, showing that the script serves the vendor
      // subtree, not just that snmpd is up.
      if (session->Request(snmp::kTagGetRequest, list, &errorStatus, nullptr) == 1 && errorStatus == 0)
        return true;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  error = "snmpd did not answer within 10 s: " + Log();
  return false;
}

void SnmpdAgent::Stop() {
  // pid_ is -1 when nothing runs, so Stop may be called twice, as the retry in Start and the
  // destructor do.
  if (pid_ <= 0) return;
  ::kill(pid_, SIGTERM);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  int status = 0;
  // Polls every 10 ms for up to 5 s, then sends SIGKILL and waits, so the child is always reaped.
  while (waitpid(pid_, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() >= deadline) {
      ::kill(pid_, SIGKILL);
      waitpid(pid_, &status, 0);
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  pid_ = -1;
}

}  // namespace snmptest
