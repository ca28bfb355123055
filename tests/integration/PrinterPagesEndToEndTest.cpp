// The printer's pages end to end: psdriver plays the driver for the demo
// printer (registered by examples/demo-setup.sh on a port at 127.0.0.1),
// psdlg runs the sheet with a UI script and asks net-snmp's snmpd on a
// loopback port; the record that comes back is checked in psdriver's dump.
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include <gtest/gtest.h>

#include "snmp/SnmpdAgent.h"
#include "support/ShellCommand.h"
#include "support/TempDir.h"
#include "support/Watchdog.h"

namespace {

using snmptest::SnmpdAgent;

const std::string kPsdriver = std::string(PSDLG_BINARY_DIR) + "/psdriver/psdriver";
const std::string kSetup = std::string(PSDLG_SOURCE_DIR) + "/examples/demo-setup.sh";

using test_support::Outcome;

bool Has(const std::string& text, const std::string& line) { return text.find(line) != std::string::npos; }

class PrinterPagesEndToEndTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (SnmpdAgent::FindSnmpd().empty()) GTEST_SKIP() << "snmpd is not installed (Debian package snmpd)";
    ASSERT_FALSE(dir_.path().empty());
    registry_ = dir_.File("registry.sqlite");
    Outcome setup = Shell("sh " + kSetup + " " + kPsdriver + " " + registry_);
    ASSERT_EQ(setup.status, 0) << setup.out << setup.err;
  }
  void StartAgent(const std::string& printerJson) {
    const std::string file = dir_.File("printer.json");
    std::ofstream(file) << printerJson;
    std::string error;
    ASSERT_TRUE(agent_.Start("public", error, file)) << error;
    // psdlg inherits these: its sessions go to the agent's port.
    setenv("PSDLG_SNMP_PORT", std::to_string(agent_.Port()).c_str(), 1);
    setenv("PSDLG_SNMP_WAIT_MS", "2000", 1);
  }
  Outcome Shell(const std::string& command) {
    std::string errFile = dir_.File("stderr");
    return test_support::RunShell(
        "env -u PSDLG_UI -u PSDLG_SCRIPT -u DISPLAY PSDLG_REGISTRY=" + registry_ + " PSDLG_DDE_DIR=" + dir_.File("dde") +
            " " + command,
        errFile);
  }
  Outcome Properties(const std::string& script, const std::string& options) {
    std::string path = dir_.File("script");
    std::ofstream(path) << script;
    return Shell(kPsdriver + " properties --printer DEMO --printer-pages --script " + path + " " + options);
  }

  test_support::TempDir dir_{"psdlg-printer-pages-e2e"};
  std::string registry_;
  SnmpdAgent agent_;
  test_support::Watchdog watchdog_{std::chrono::seconds(90)};
};

TEST_F(PrinterPagesEndToEndTest, ConsumablesShownAndQuickConfigurationReturnedToTheDriver) {
  StartAgent(R"({"scalars": {"disk": 1, "multires": 2},
                 "rows": [[1, "Fach 1", 200, 500, "Blatt", 2],
                          [2, "Optional2", 100, 500, "Blatt", 2],
                          [3, "Toner Schwarz", 40, 100, "%", 4],
                          [51, "Optional", 0, 500, "Blatt", 1]]})");
  Outcome r = Properties(
      "page \"Verbrauchsmaterialien\"\n"
      "expect 1160 text \"Information über Verbrauchsmaterial für Drucker: 127.0.0.1\"\n"
      "expect 1161 text \"Eingangsfächer:\"\n"
      "expect 1162 text \"Fach 1\"\nexpect 1163 text \"Optional2\"\n"
      "expect 1164 text \"Toner :\"\n"  // the demo printer is a colour device
      "expect 1165 text \"Toner Schwarz\"\nexpect 1205 pos 40\n"
      "expect 1166 hidden\n"
      "page \"Einstellungen\"\n"
      "expect 1146 text \"127.0.0.1\"\n"
      "expect 1147 text \"Bidirektionale Druckerkommunikation ist aufgebaut.\"\n"
      "click 1144\n"
      "expect 1143 items \"Festplatte\" \"Mehrfachauflösung\" \"Zusatzfach 2\"\n"
      "ok\n",
      "--set snmpCommunity=public --set optionalBin=1 --set optionalStacker=1 --dump");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out.rfind("OK\npsdlg exit status 0\n", 0), 0u) << r.out << r.err << agent_.Log();
  for (const char* line : {"\noptionalDisk=1\n", "\noptionalMultires=1\n", "\noptionalBin2=1\n", "\noptionalBin=0\n",
                           "\noptionalDuplexer=0\n", "\noptionalStacker=0\n", "\nprinterAddress=\"127.0.0.1\"\n"})
    EXPECT_TRUE(Has(r.out, line)) << line << r.out;
}

}  // namespace
