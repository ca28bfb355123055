// The Settings page as a user drives it (UI scripts on a sheet holding the
// page, in process) with the colour demo PPD, asking the scripted agent over
// UDP on loopback; the flags are checked in the record the page leaves.
#include <filesystem>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "app/DriverContext.h"
#include "support/CompiledPpd.h"
#include "pages/FakePrinter.h"
#include "pages/printer/Settings.h"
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
using Fields = std::vector<std::pair<const char*, int>>;

// This is the text control 1147 shows after the probe got an answer. The next constant is the text
// it shows when there is no community or no answer.
const char* const kAnswers = "Bidirektionale Druckerkommunikation ist aufgebaut.";
const char* const kNoCommunication = "Keine bidirektionale Durckerkommunikation möglich.";

// Each test gets its own random temporary directory and registry database file, so stored settings
// never carry over from one test to the next.
class SettingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::loop::MessageLoop::Current().Reset();
    std::random_device random;
    dir_ = std::filesystem::temp_directory_path() / ("psdlg-settings-" + std::to_string(random()));
    std::filesystem::create_directories(dir_);
    // The registry is redirected before any page runs, so the pages write only to this test's
    // file.
    platform::registry::SetRegistryDatabase((dir_ / "registry.sqlite").string());
    context_.database = ppd_.get();
    ResetRecord();
  }
  void TearDown() override {
    // The database path is unset first, and only then is the directory holding its file removed.
    platform::registry::SetRegistryDatabase("");
    std::filesystem::remove_all(dir_);
  }
  // The record the driver sends: the printer's name and model, community
  // "public" and the agent's address.
  void ResetRecord() {
    // A fresh record drops every flag an earlier case left behind. The tests that loop over cases
    // call this at the start of each case.
    context_.record = SettingsRecord();
    context_.record.SetText("printerName", "Laser");
    context_.record.SetText("modelName", "HALVOR-KVX CL2400");
    context_.record.SetText("snmpCommunity", "public");
    context_.record.SetText("printerAddress", "127.0.0.1");
  }
  void Set(const Fields& fields) {
    for (auto [name, value] : fields) context_.record.SetInt(name, value);
  }
  void Expect(const Fields& fields) {
    // Each mismatch names the field, because a case checks several flags at once.
    for (auto [name, value] : fields) EXPECT_EQ(context_.record.GetInt(name), value) << name;
  }
  // Runs the sheet with the page; the script must end with ok.
  void Run(const std::string& script) {
    ui::headless::HeadlessBackend ui(script);
    ASSERT_TRUE(ui.Parsed()) << ui.FailureMessage();
    CSettings page(context_);
    ui::PropertySheet sheet("Test");
    sheet.AddPage(&page);
    // The sheet returns kIdOk when the script ends with ok. ui.Failed reports any expect line that
    // did not hold.
    EXPECT_EQ(sheet.DoModal(), ui::kIdOk);
    EXPECT_FALSE(ui.Failed()) << ui.FailureMessage();
  }

  test_support::CompiledPpd ppd_{test_support::Example("KVXCL24.ppd")};
  app::DriverContext context_;
  std::filesystem::path dir_;
  // The watchdog bounds a run that hangs on the dialog or on the network.
  test_support::Watchdog watchdog_{30s};
};

// Control 1140 lists the options the PPD offers that are not fitted, and 1143 lists the fitted
// ones. Button 1141 moves the selected item into 1143, and 1142 moves it back. Because optionalBin
// is 1, Zusatzfach 500 Blatt starts in 1143.
TEST_F(SettingsTest, OptionListsMoveItemsAndTheirFlags) {
  ASSERT_NE(ppd_.get(), nullptr);
  Set({{"optionalBin", 1}});
  context_.record.SetText("snmpCommunity", "");  // nothing is asked
  Run("expect 1140 items \"Duplexeinheit\" \"Festplatte\" \"Finisher mit Hefter\" \"Großraumzufuhr\" "
      "\"Mailbox 5 Fächer\" \"Mehrfachauflösung\" \"Stapler\" \"Umschlagzufuhr\" \"Zusatzfach 2\"\n"
      "expect 1143 items \"Zusatzfach 500 Blatt\"\n"
      "expect 1141 disabled\nexpect 1142 disabled\n"
      "choose 1140 \"Festplatte\"\n"
      "expect 1141 enabled\nexpect 1142 disabled\n"
      "click 1141\n"
      "expect 1143 items \"Festplatte\" \"Zusatzfach 500 Blatt\"\n"
      "expect 1141 disabled\nexpect focus 1140\n"
      "choose 1143 \"Zusatzfach 500 Blatt\"\n"
      "expect 1141 disabled\nexpect 1142 enabled\n"
      "click 1142\n"
      "expect 1143 items \"Festplatte\"\nexpect 1142 disabled\nexpect focus 1143\n"
      "expect 1140 items \"Duplexeinheit\" \"Finisher mit Hefter\" \"Großraumzufuhr\" "
      "\"Mailbox 5 Fächer\" \"Mehrfachauflösung\" \"Stapler\" \"Umschlagzufuhr\" \"Zusatzfach 2\" "
      "\"Zusatzfach 500 Blatt\"\n"
      "ok\n");
  // The flags follow the list each item ended in: the disk was fitted and the tray was taken out.
  Expect({{"optionalDisk", 1}, {"optionalBin", 0}});
}

TEST_F(SettingsTest, OnlyKnownKeywordsAreListedUnderTheirTranslationOrElseTheirKeyword) {
  test_support::CompiledPpd ppd(std::string(PSDLG_SOURCE_DIR) + "/tests/pages/fixtures/settings.ppd");
  ASSERT_NE(ppd.get(), nullptr);
  context_.database = ppd.get();
  Set({{"optionalFinisher", 1}});
  // The row is the tray name, level 5, capacity 500, unit and kind 2.
  FakePrinter printer({.rows = {{"Unteres Fach", 5, 500, "Blatt", 2}}});
  // Keywords compare exactly: "optionaldisk" and "InstalledMemory" are not
  // listed. The lower tray with a level needs OptionalBin: quick
  // configuration fits it; the disk is decided by the scalar (unknown here).
  Run("expect 1140 items \"Festplatte\" \"Zusatzfach\"\n"
      "expect 1143 items \"Optionalfinisher\"\n"
      "click 1144\n"
      "expect 1140 items \"Festplatte\"\n"
      "expect 1143 items \"Optionalfinisher\" \"Zusatzfach\"\n"
      "ok\n");
  // optionalDisk stays 0 because the agent gave no disk scalar for quick configuration to go by.
  Expect({{"optionalBin", 1}, {"optionalFinisher", 1}, {"optionalDisk", 0}});
}

// Each case sets the community and whether the fake agent stays silent. The status text and the
// enabling of quick configuration (1144) must follow, while 1146 always shows the address.
TEST_F(SettingsTest, ProbeStatusFollowsCommunityAddressAndAnswer) {
  struct Case {
    const char* what;
    const char* community;
    bool silent;
    const char* status;
    bool quick;
  } cases[] = {
      {"a printer that answers", "public", false, kAnswers, true},
      {"an empty community asks nothing", "", false, kNoCommunication, false},
      {"a silent printer", "public", true, kNoCommunication, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FakePrinter printer({}, c.silent);
    context_.record.SetText("snmpCommunity", c.community);
    Run(std::string("expect 1147 text \"") + c.status + "\"\nexpect 1144 " + (c.quick ? "enabled" : "disabled") +
        "\nexpect 1146 text \"127.0.0.1\"\nok\n");
    // With an empty community, the page must not send even a single request.
    if (!*c.community) {
      EXPECT_EQ(printer.Requests(), 0u);
    }
  }
}

TEST_F(SettingsTest, LeavingCommunityOrAddressProbesAgain) {
  FakePrinter printer({});
  Run("expect 1147 text \"" + std::string(kAnswers) +
      "\"\n"
      "focus 1146\nfocus 1148\n"  // tabbing through the address, unchanged
      "type 1145 \"\"\nfocus 1148\n"
      "expect 1147 text \"" +
      kNoCommunication +
      "\"\nexpect 1144 disabled\n"
      "type 1145 \"public\"\nfocus 1146\n"
      "expect 1147 text \"" +
      kAnswers + "\"\nexpect 1144 enabled\nok\n");
  // Asked when the page was set up, after leaving the address, after the
  // community came back, and when OK took the focus from the address.
  EXPECT_EQ(printer.Queries(), 4u);
  // The community typed back in is the one the record keeps.
  EXPECT_EQ(context_.record.GetText("snmpCommunity"), "public");
}

// Rows are given as name, level, capacity, unit and kind. Kind 2 acts as an input tray and kind 3
// as an output bin, as the mailbox cases show. A level of -1 counts as no level.
TEST_F(SettingsTest, QuickConfigurationSetsTheFlagsThePrinterReports) {
  struct Case {
    const char* what;
    Fields sent;
    PrinterAnswers answers;
    Fields returned;
  } cases[] = {
      {"Optional2 as an input tray with a capacity is fitted (the name is lowered)",
       {{"optionalBin2", 0}},
       {.rows = {{"Optional2", 100, 500, "Blatt", 2}}},
       {{"optionalBin2", 1}}},
      {"a tray of kind 1 is not fitted", {{"optionalBin2", 1}}, {.rows = {{"Optional2", 0, 500, "Blatt", 1}}},
       {{"optionalBin2", 0}}},
      {"capacity 0 changes nothing (was not fitted)", {{"optionalBin2", 0}},
       {.rows = {{"Optional2", 0, 0, "Blatt", 2}}}, {{"optionalBin2", 0}}},
      {"capacity 0 changes nothing (was fitted)", {{"optionalBin2", 1}}, {.rows = {{"Optional2", 0, 0, "Blatt", 2}}},
       {{"optionalBin2", 1}}},
      {"the first optional tray by either name, the mailbox as an output bin, the envelope feeder",
       {},
       {.rows = {{"OPTIONAL1", 1, 500, "Blatt", 2}, {"Mailbin1", 1, 5, "Blatt", 3}, {"envelope", 1, 50, "St", 2}}},
       {{"optionalBin", 1}, {"optionalMailbox", 1}, {"optionalEnvelope", 1}}},
      {"the mailbox reported as an input tray is left alone", {}, {.rows = {{"Mailbin1", 1, 5, "Blatt", 2}}},
       {{"optionalMailbox", 0}}},
      {"an option the PPD does not offer stays as it was", {}, {.rows = {{"Optional3", 1, 500, "Blatt", 2}}},
       {{"optionalBin3", 0}}},
      {"the scalars decide disk, duplex unit, stacker and multi-resolution",
       {},
       {.disk = 0, .multiResolution = 2, .duplex = 1, .stacker = 7},
       {{"optionalDisk", 1}, {"optionalDuplexer", 1}, {"optionalStacker", 1}, {"optionalMultires", 1}}},
      {"scalars not known to the printer, or multi-resolution 1, take the options out",
       {{"optionalDisk", 1}, {"optionalDuplexer", 1}, {"optionalStacker", 1}, {"optionalMultires", 1}},
       {.multiResolution = 1},
       {{"optionalDisk", 0}, {"optionalDuplexer", 0}, {"optionalStacker", 0}, {"optionalMultires", 0}}},
      {"a reported choice that needs an option: the tray Zusatzfach 2 with a level", {},
       {.rows = {{"Zusatzfach 2", 10, 500, "Blatt", 2}}}, {{"optionalBin2", 1}}},
      {"the same choice without a level", {}, {.rows = {{"Zusatzfach 2", -1, 500, "Blatt", 2}}},
       {{"optionalBin2", 0}}},
      {"the same choice beyond the reported row count",
       {},
       {.rowCount = 1, .rows = {{"Fach 1", 10, 500, "Blatt", 2}, {"Zusatzfach 2", 10, 500, "Blatt", 2}}},
       {{"optionalBin2", 0}}},
      {"the stacker bin reported, though the printer denies the stacker scalar: the constraint fits it last",
       {},
       {.rows = {{"Stapler", 10, 500, "Blatt", 3}}},
       {{"optionalStacker", 1}}},
  };
  // Each case starts from a fresh record, because Run leaves the record as the page wrote it.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ResetRecord();
    Set(c.sent);
    FakePrinter printer(c.answers);
    // Quick configuration must be enabled, which shows that the probe got an answer, before it is
    // clicked.
    Run("expect 1144 enabled\nclick 1144\nok\n");
    Expect(c.returned);
  }
}

TEST_F(SettingsTest, QuickConfigurationMovesTheListItemsToo) {
  // The disk scalar 1 and the Optional2 row together move Festplatte and Zusatzfach 2 from 1140
  // into the empty 1143.
  FakePrinter printer({.disk = 1, .rows = {{"Optional2", 100, 500, "Blatt", 2}}});
  Run("expect 1143 items\n"
      "click 1144\n"
      "expect 1143 items \"Festplatte\" \"Zusatzfach 2\"\n"
      "expect 1140 items \"Duplexeinheit\" \"Finisher mit Hefter\" \"Großraumzufuhr\" \"Mailbox 5 Fächer\" "
      "\"Mehrfachauflösung\" \"Stapler\" \"Umschlagzufuhr\" \"Zusatzfach 500 Blatt\"\n"
      "ok\n");
}

// With optionalBin set and no probe, leaving the page copies that flag onto model-specific trays.
// ML2000 gets Bin2, ML2400 gets Bin2 and Bin3, CL3000 gets Bin6 and Bin7, and CL2400 gets none.
TEST_F(SettingsTest, TrayModelsShareTheFirstOptionalTraysFlagOnLeaving) {
  struct Case {
    const char* model;
    Fields returned;
  } cases[] = {
      {"HALVOR-KVX ML2000", {{"optionalBin2", 1}, {"optionalBin3", 0}, {"optionalBin6", 0}, {"optionalBin7", 0}}},
      {"HALVOR-KVX ML2400", {{"optionalBin2", 1}, {"optionalBin3", 1}, {"optionalBin6", 0}, {"optionalBin7", 0}}},
      {"HALVOR-KVX CL3000", {{"optionalBin2", 0}, {"optionalBin3", 0}, {"optionalBin6", 1}, {"optionalBin7", 1}}},
      {"HALVOR-KVX CL2400", {{"optionalBin2", 0}, {"optionalBin3", 0}, {"optionalBin6", 0}, {"optionalBin7", 0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.model);
    ResetRecord();
    // The community is empty so that no probe runs and only the model rule changes the flags.
    context_.record.SetText("snmpCommunity", "");
    context_.record.SetText("modelName", c.model);
    Set({{"optionalBin", 1}});
    // The lists are not updated by the rules.
    Run("expect 1140 items \"Duplexeinheit\" \"Festplatte\" \"Finisher mit Hefter\" \"Großraumzufuhr\" "
        "\"Mailbox 5 Fächer\" \"Mehrfachauflösung\" \"Stapler\" \"Umschlagzufuhr\" \"Zusatzfach 2\"\n"
        "ok\n");
    Expect(c.returned);
  }
}

TEST_F(SettingsTest, AccountingTextsAreShownAndStoredWhenLeft) {
  context_.record.SetText("snmpCommunity", "");
  context_.record.SetText("accountAuthor", "Alt");
  Run("expect 1148 text \"Alt\"\n"
      "type 1148 \"Müller\"\n"
      "type 1149 \"host-7\"\n"
      "type 1150 \"" + std::string(70, '9') + "\"\n"  // cut to the 63 characters the field holds
      "focus 1148\n"
      "type 1146 \"drucker.abteilung.example\"\n"  // cut to the 15 the address holds
      "focus 1148\n"
      "expect 1146 text \"drucker.abteilu\"\n"
      "ok\n");
  // The typed ü comes back as the single byte 0xFC rather than two bytes.
  EXPECT_EQ(context_.record.GetText("accountAuthor"), "M\xFCller");
  EXPECT_EQ(context_.record.GetText("accountHost"), "host-7");
  EXPECT_EQ(context_.record.GetText("accountChargeNumber"), std::string(63, '9'));
  // The address keeps the 15 characters its field holds, as the script already saw in 1146.
  EXPECT_EQ(context_.record.GetText("printerAddress"), "drucker.abteilu");
}

}  // namespace
