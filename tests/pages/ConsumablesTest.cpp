// The Consumables page as a user sees it (UI scripts on a sheet holding the
// page, in process), served by the scripted agent over UDP on loopback.
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/DriverContext.h"
#include "pages/FakePrinter.h"
#include "pages/printer/Consumables.h"
#include "platform/loop/MessageLoop.h"
#include "platform/registry/Registry.h"
#include "platform/ui/PropertySheet.h"
#include "platform/ui/headless/HeadlessBackend.h"
#include "support/Watchdog.h"

namespace {

namespace ui = platform::ui;
using namespace std::chrono_literals;
using pagestest::FakePrinter;
using pagestest::PrinterAnswers;
using pagestest::SupplyRowValues;

// "expect" lines for slot k: its name (or a heading: value, bar and capacity
// hidden) and visibility.
std::string Slot(int k, const std::string& name, const std::string& value = "", const std::string& capacity = "") {
  // Builds the script lines for slot k (0 to 19). Control 1162+k is the name, 1182+k the value,
  // 1202+k the bar and 1222+k the capacity label. For example, Slot(2, "Toner Schwarz", "80", "100
  // %") expects 1164 to show the name, 1184 to read "80", 1204 to be visible and 1224 to read "100
  // %".
  std::string s = "expect " + std::to_string(1162 + k) + " visible\nexpect " + std::to_string(1162 + k) + " text \"" +
                  name + "\"\n";
  // An empty value marks a heading slot, so only its name control is shown.
  if (value.empty()) {
    for (int base : {1182, 1202, 1222}) s += "expect " + std::to_string(base + k) + " hidden\n";
  } else {
    s += "expect " + std::to_string(1182 + k) + " text \"" + value + "\"\n";
    s += "expect " + std::to_string(1202 + k) + " visible\n";
    s += "expect " + std::to_string(1222 + k) + " text \"" + capacity + "\"\n";
  }
  return s;
}

// Expects all four controls of every slot from `first` through 19 to be hidden. There are twenty
// slots in all.
std::string HiddenFrom(int first) {
  std::string s;
  for (int k = first; k < 20; ++k)
    for (int base : {1162, 1182, 1202, 1222}) s += "expect " + std::to_string(base + k) + " hidden\n";
  return s;
}

const char* const kNoInformation = "Keine Information über Verbrauchsmaterial erhältlich";

class ConsumablesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::loop::MessageLoop::Current().Reset();
    context_.record.SetText("printerName", "Laser");
    context_.record.SetText("snmpCommunity", "public");
    context_.record.SetText("printerAddress", "127.0.0.1");
  }
  // Runs the sheet with the page; the script must end with ok.
  void Run(const std::string& script) {
    ui::headless::HeadlessBackend ui(script);
    ASSERT_TRUE(ui.Parsed()) << ui.FailureMessage();
    CConsumables page(context_);
    ui::PropertySheet sheet("Test");
    sheet.AddPage(&page);
    EXPECT_EQ(sheet.DoModal(), ui::kIdOk);
    EXPECT_FALSE(ui.Failed()) << ui.FailureMessage();
  }
  app::DriverContext context_;
  // Stops a test that hangs, for example one waiting on a printer that never answers.
  test_support::Watchdog watchdog_{30s};
};

// Rows are regrouped into input trays (kind 2), output bins (3), toner (4, 5) and PM elements (6
// to 15). The first heading goes to label 1161. Each later heading takes a slot of its own.
TEST_F(ConsumablesTest, GroupsTakeSlotsInOrderWithHeadings) {
  struct Case {
    const char* what;
    int colorDevice;
    std::vector<SupplyRowValues> rows;
    std::string script;
  } cases[] = {
      {"a tray and two toners, no bins",
       0,
       {{"Fach 1", 250, 500, "Blatt", 2}, {"Toner Schwarz", 80, 100, "%", 4}, {"Toner Cyan", 20, 100, "%", 5}},
       "expect 1160 visible\nexpect 1160 text \"Information über Verbrauchsmaterial für Drucker: 127.0.0.1\"\n"
       "expect 1161 text \"Eingangsfächer:\"\n" +
           Slot(0, "Fach 1", "250", "500 Blatt") + Slot(1, "Toner:") + Slot(2, "Toner Schwarz", "80", "100 %") +
           Slot(3, "Toner Cyan", "20", "100 %") + HiddenFrom(4) +
           "expect 1202 range 0 500\nexpect 1202 pos 250\n"},
      {"a colour device's toner title",
       1,
       {{"Fach 1", 250, 500, "Blatt", 2}, {"Toner Schwarz", 80, 100, "%", 4}},
       "expect 1161 text \"Eingangsfächer:\"\n" + Slot(1, "Toner :") + HiddenFrom(3)},
      {"every kind in its group; rows without values, kind 1 and kinds above 15 are left out",
       0,
       {{"Trommel", 12000, 30000, "Seiten", 6},
        {"Fach 2", 0, 500, "Blatt", 1},
        {"Ablage", 10, 250, "Blatt", 3},
        {"Fach 1", -1, 500, "Blatt", 2},
        {"Fach 3", 100, -1, "Blatt", 2},
        {"Fach 4", 100, 500, "Blatt", 2},
        {"Toner", -1, -1, "%", 4},
        {"Toner 2", -1, 100, "%", 5},
        {"Fixierer", 5, 10, "Seiten", 15},
        {"Unbekannt", 5, 10, "Seiten", 16}},
       "expect 1161 text \"Eingangsfächer:\"\n" + Slot(0, "Fach 4", "100", "500 Blatt") + Slot(1, "Ausgangsfächer:") +
           Slot(2, "Ablage", "10", "250 Blatt") + Slot(3, "Toner:") +
           Slot(4, "Toner", "-1", "-1 %") +  // kind 4 is shown whatever its values
           Slot(5, "PM-Elemente:") + Slot(6, "Trommel", "12000", "30000 Seiten") +
           Slot(7, "Fixierer", "5", "10 Seiten") + HiddenFrom(8)},
      {"capacity 0: a bar out of 100 and the unit alone; the bar takes the capacity's low 16 bits",
       0,
       // The printer speaks Windows-1252.
       {{"Resttoner", 37, 0, "Prozent", 6}, {"Z\xE4hler", 70000, 70000, "Seiten", 7}},
       "expect 1161 text \"PM-Elemente:\"\n" + Slot(0, "Resttoner", "37", "Prozent") +
           "expect 1202 range 0 100\nexpect 1202 pos 37\n" + Slot(1, "Zähler", "70000", "70000 Seiten") +
           "expect 1203 range 0 4464\nexpect 1203 pos 4464\n" + HiddenFrom(2)},
      {"a long unit is cut to the capacity label's 31 characters",
       0,
       {{"Fach", 1, 100000, std::string(40, 'u'), 2}},
       Slot(0, "Fach", "1", "100000 " + std::string(24, 'u'))},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PrinterAnswers answers;
    answers.rows = c.rows;
    FakePrinter printer(answers);
    context_.record.SetInt("colorDevice", c.colorDevice);
    // A new FakePrinter per case serves that case's rows. colorDevice chooses between the titles
    // "Toner:" and "Toner :".
    Run(c.script + "ok\n");
  }
}

TEST_F(ConsumablesTest, ThirtyRowsFillAtMostTwentySlots) {
  PrinterAnswers answers;
  // Thirty input trays are reported. Only the first twenty get slots, so Fach 20 lands in slot 19.
  for (int i = 1; i <= 30; ++i) answers.rows.push_back({"Fach " + std::to_string(i), i, 500, "Blatt", 2});
  FakePrinter printer(answers);  // reports 30 rows
  Run("expect 1161 text \"Eingangsfächer:\"\n" + Slot(0, "Fach 1", "1", "500 Blatt") +
      Slot(19, "Fach 20", "20", "500 Blatt") + "ok\n");
}

TEST_F(ConsumablesTest, NoInformationUntilARefreshGetsRows) {
  // The first refresh hears a row count of 0, later ones the real count.
  PrinterAnswers answers;
  answers.rows = {{"Fach 1", 250, 500, "Blatt", 2}};
  answers.rowCount = 0;
  FakePrinter printer(answers);
  int countAnswers = 0;
  // The row-count request is counted each time it arrives. On the second one, sent by the refresh
  // after clicking 1242, the hook answers 1, so the refresh finds the row.
  printer.OnRequest([&](const snmptest::AgentRequest& r, std::map<std::string, snmptest::MibValue>& mib) {
    if (r.nameText == snmp::VendorArcText() + ".1.304.1010.0" && ++countAnswers == 2)
      mib[r.nameText] = snmptest::IntegerValue(1);
  });
  Run(std::string("expect 1161 text \"") + kNoInformation + "\"\nexpect 1160 hidden\n" + HiddenFrom(0) +
      "click 1242\n"
      "expect 1160 visible\nexpect 1161 text \"Eingangsfächer:\"\n" +
      Slot(0, "Fach 1", "250", "500 Blatt") + HiddenFrom(1) + "ok\n");
  // One query comes from opening the page and one from the click.
  EXPECT_EQ(printer.Queries(), 2u);
}

TEST_F(ConsumablesTest, ASilentPrinterOrNoCommunityShowsNoInformation) {
  for (bool silent : {true, false}) {
    SCOPED_TRACE(silent ? "silent printer" : "no community");
    // A silent printer never answers. With an empty community the page shows the same text without
    // sending any request.
    FakePrinter printer({}, silent);
    context_.record.SetText("snmpCommunity", silent ? "public" : "");
    Run(std::string("expect 1161 text \"") + kNoInformation + "\"\nexpect 1160 hidden\n" + HiddenFrom(0) + "ok\n");
    if (!silent) {
      EXPECT_EQ(printer.Requests(), 0u);  // nothing is asked
    }
  }
}

TEST_F(ConsumablesTest, AnEmptyAddressIsLookedUpFromThePortMonitorAndKept) {
  std::random_device random;
  const auto dir = std::filesystem::temp_directory_path() / ("psdlg-consumables-" + std::to_string(random()));
  std::filesystem::create_directories(dir);
  // The printer's Port value leads to the port monitor's IPAddress entry. The page follows this
  // chain when the record's address is empty, and writes the result back into the record.
  platform::registry::SetRegistryDatabase((dir / "registry.sqlite").string());
  auto set = [](const std::string& key, const std::string& name, const std::string& value) {
    platform::registry::RegKey k;
    ASSERT_EQ(k.Create(key), platform::registry::kRegOk);
    ASSERT_EQ(k.SetString(name, value), platform::registry::kRegOk);
  };
  set("System\\CurrentControlSet\\Control\\Print\\Printers\\Laser", "Port", "IP_127.0.0.1");
  set("System\\CurrentControlSet\\Control\\Print\\Monitors\\KVX Port\\Ports\\IP_127.0.0.1", "IPAddress", "127.0.0.1");
  set("System\\CurrentControlSet\\Control\\Print\\Printers\\Weit", "Port", "IP_weit");
  set("System\\CurrentControlSet\\Control\\Print\\Monitors\\KVX Port\\Ports\\IP_weit", "IPAddress",
      "drucker.abteilung.example");

  PrinterAnswers answers;
  answers.rows = {{"Fach 1", 250, 500, "Blatt", 2}};
  FakePrinter printer(answers);
  context_.record.SetText("printerAddress", "");
  Run("expect 1160 text \"Information über Verbrauchsmaterial für Drucker: 127.0.0.1\"\n" +
      Slot(0, "Fach 1", "250", "500 Blatt") + "ok\n");
  EXPECT_EQ(context_.record.GetText("printerAddress"), "127.0.0.1");

  // A name longer than the record's 15 characters is not cut into another
  // host's name: no address, nothing asked.
  const std::size_t asked = printer.Requests();
  context_.record.SetText("printerName", "Weit");
  context_.record.SetText("printerAddress", "");
  Run(std::string("expect 1161 text \"") + kNoInformation + "\"\nok\n");
  EXPECT_EQ(context_.record.GetText("printerAddress"), "");
  EXPECT_EQ(printer.Requests(), asked);

  // Detaches the temporary registry before deleting its folder.
  platform::registry::SetRegistryDatabase("");
  std::filesystem::remove_all(dir);
}

}  // namespace
