// The printer's pages end to end: psdriver plays the driver for the demo
// printer (registered by examples/demo-setup.sh on a port at 127.0.0.1),
// psdlg runs the sheet with a UI script and asks net-snmp's snmpd on a
// loopback port; the record that comes back is checked in psdriver's dump.
#include <cstdlib>
#include <fstream>
#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "snmp/SnmpdAgent.h"
#include "support/DemoPrinter.h"
#include "support/Watchdog.h"

namespace {

using snmptest::SnmpdAgent;


using test_support::kPsdriver;
using test_support::Outcome;
using ::testing::HasSubstr;


class PrinterPagesEndToEndTest : public test_support::DemoPrinterTest {
 protected:
  PrinterPagesEndToEndTest() : DemoPrinterTest("psdlg-printer-pages-e2e") {}
  void SetUp() override {
    if (SnmpdAgent::FindSnmpd().empty()) GTEST_SKIP() << "snmpd is not installed (Debian package snmpd)";
    DemoPrinterTest::SetUp();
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
      "--printer-pages --set snmpCommunity=public --set optionalBin=1 --set optionalStacker=1 --dump");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out.rfind("OK\npsdlg exit status 0\n", 0), 0u) << r.out << r.err << agent_.Log();
  for (const char* line : {"\noptionalDisk=1\n", "\noptionalMultires=1\n", "\noptionalBin2=1\n", "\noptionalBin=0\n",
                           "\noptionalDuplexer=0\n", "\noptionalStacker=0\n", "\nprinterAddress=\"127.0.0.1\"\n"})
    EXPECT_THAT(r.out, HasSubstr(line)) << line << r.out;
}

}  // namespace
