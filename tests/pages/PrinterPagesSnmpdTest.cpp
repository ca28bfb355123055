// The Consumables and Settings pages (UI scripts, in process) asking a real
// agent: net-snmp's snmpd on a loopback port, started with our own
// configuration and serving our printer descriptions.
#include <cstdlib>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "app/DriverContext.h"
#include "support/CompiledPpd.h"
#include "pages/printer/Consumables.h"
#include "pages/printer/Settings.h"
#include "platform/loop/MessageLoop.h"
#include "platform/ui/PropertySheet.h"
#include "platform/ui/headless/HeadlessBackend.h"
#include "snmp/SnmpdAgent.h"
#include "support/TempDir.h"
#include "support/Watchdog.h"

namespace {

namespace ui = platform::ui;
using namespace std::chrono_literals;
using snmptest::SnmpdAgent;

class PrinterPagesSnmpdTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (SnmpdAgent::FindSnmpd().empty()) GTEST_SKIP() << "snmpd is not installed (Debian package snmpd)";
    platform::loop::MessageLoop::Current().Reset();
    context_.database = ppd_.get();
    context_.record.SetText("printerName", "Laser");
    context_.record.SetText("modelName", "HALVOR-KVX CL2400");
    context_.record.SetText("snmpCommunity", "public");
    context_.record.SetText("printerAddress", "127.0.0.1");
  }
  // Starts snmpd serving the printer described in JSON (empty: the default
  // printer of the fixture script).
  void StartAgent(const std::string& printerJson = {}) {
    std::string file;
    if (!printerJson.empty()) {
      file = dir_.File("printer.json");
      std::ofstream(file) << printerJson;
    }
    std::string error;
    ASSERT_TRUE(agent_.Start("public", error, file)) << error;
    setenv("PSDLG_SNMP_PORT", std::to_string(agent_.Port()).c_str(), 1);
    setenv("PSDLG_SNMP_WAIT_MS", "2000", 1);
  }
  template <class Page>
  void Run(const std::string& script) {
    ui::headless::HeadlessBackend ui(script);
    ASSERT_TRUE(ui.Parsed()) << ui.FailureMessage();
    Page page(context_);
    ui::PropertySheet sheet("Test");
    sheet.AddPage(&page);
    EXPECT_EQ(sheet.DoModal(), ui::kIdOk);
    EXPECT_FALSE(ui.Failed()) << ui.FailureMessage() << "\nsnmpd log:\n" << agent_.Log();
  }

  test_support::CompiledPpd ppd_{test_support::Example("KVXCL24.ppd")};
  test_support::TempDir dir_{"psdlg-pages-snmpd"};
  app::DriverContext context_;
  SnmpdAgent agent_;
  test_support::Watchdog watchdog_{60s};
};

TEST_F(PrinterPagesSnmpdTest, ConsumablesShowsTheTableAcrossItsThreeIndexRuns) {
  // The fixture printer: trays at 1 and 2 (the second of kind 1), a toner at
  // 3, a bin at 51, two maintenance elements at 101 and 102.
  StartAgent();
  Run<CConsumables>(
      "expect 1160 text \"Information über Verbrauchsmaterial für Drucker: 127.0.0.1\"\n"
      "expect 1161 text \"Eingangsfächer:\"\n"
      "expect 1162 text \"Fach 1\"\nexpect 1182 text \"250\"\nexpect 1222 text \"500 Blatt\"\n"
      "expect 1202 range 0 500\nexpect 1202 pos 250\n"
      "expect 1163 text \"Ausgangsfächer:\"\nexpect 1183 hidden\nexpect 1203 hidden\nexpect 1223 hidden\n"
      "expect 1164 text \"Ausgabefach oben\"\nexpect 1224 text \"250 Blatt\"\n"
      "expect 1165 text \"Toner:\"\n"
      "expect 1166 text \"Toner Schwarz\"\nexpect 1186 text \"80\"\nexpect 1226 text \"100 %\"\n"
      "expect 1167 text \"PM-Elemente:\"\n"
      "expect 1168 text \"Trommel\"\nexpect 1208 range 0 30000\nexpect 1208 pos 12000\n"
      "expect 1169 text \"Fixiereinheit\"\nexpect 1189 text \"50000\"\n"
      "expect 1209 range 0 34464\n"  // 100000 in 16 bits
      "expect 1229 text \"100000 Seiten\"\n"
      "expect 1170 hidden\nexpect 1190 hidden\nexpect 1210 hidden\nexpect 1230 hidden\n"
      "expect 1181 hidden\n"
      "click 1242\n"
      "expect 1162 text \"Fach 1\"\nexpect 1169 text \"Fixiereinheit\"\nexpect 1170 hidden\n"
      "ok\n");
}

TEST_F(PrinterPagesSnmpdTest, SettingsQuickConfigurationFromTheAgentsAnswers) {
  // A colour printer with a second optional tray (as Optional2), a mailbox,
  // the envelope feeder reported as not fitted, a disk, no duplex unit, a
  // stacker, multi-resolution 1, and the large-capacity feeder's tray
  // (Großraumzufuhr, the choice that needs Optionalfeeder) with a level.
  StartAgent(R"({"scalars": {"disk": 1, "multires": 1, "stacker": 2},
                 "rows": [[1, "Fach 1", 200, 500, "Blatt", 2],
                          [2, "Optional2", 100, 500, "Blatt", 2],
                          [3, "Envelope", 0, 50, "St", 1],
                          [4, "MailBin1", 3, 100, "Blatt", 3],
                          [5, "Gro\u00dfraumzufuhr", 1000, 2000, "Blatt", 2]]})");
  context_.record.SetInt("optionalEnvelope", 1);
  context_.record.SetInt("optionalDuplexer", 1);
  context_.record.SetInt("optionalMultires", 1);
  Run<CSettings>(
      "expect 1147 text \"Bidirektionale Druckerkommunikation ist aufgebaut.\"\n"
      "expect 1143 items \"Duplexeinheit\" \"Mehrfachauflösung\" \"Umschlagzufuhr\"\n"
      "click 1144\n"
      "expect 1143 items \"Festplatte\" \"Großraumzufuhr\" \"Mailbox 5 Fächer\" \"Stapler\" \"Zusatzfach 2\"\n"
      "ok\n");
  const std::pair<const char*, int> expected[] = {
      {"optionalDisk", 1},     {"optionalDuplexer", 0}, {"optionalBin", 0},      {"optionalBin2", 1},
      {"optionalFeeder", 1},   {"optionalEnvelope", 0}, {"optionalStacker", 1},  {"optionalMailbox", 1},
      {"optionalMultires", 0}, {"optionalFinisher", 0},
  };
  for (auto [name, value] : expected) EXPECT_EQ(context_.record.GetInt(name), value) << name;
}

}  // namespace
