// The ICC colour matching dialog and the profile manager as a user drives
// them (headless, in process), opened from the colour options dialog or on
// their own, against the colour fixture PPDs and a registry file of their
// own; declared profiles read back with `psdriver reg export`.
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "ColorTestSupport.h"
#include "app/DriverContext.h"
#include "pages/features/ColorOptionsDlg.h"
#include "pages/features/IccDlg.h"
#include "pages/features/ProfileStore.h"
#include "platform/loop/MessageLoop.h"
#include "platform/ui/Ui.h"
#include "platform/ui/headless/HeadlessBackend.h"
#include "support/Watchdog.h"

using platform::ui::headless::HeadlessBackend;
namespace ui = platform::ui;
using namespace std::chrono_literals;
using color_test::Bytes;
using Fields = std::vector<std::pair<const char*, int>>;

namespace {

// Record builds the record for the colour fixture printer. Declare uses it too, so stored profiles
// land under the same printer and model the dialogs read.
SettingsRecord Record(const Fields& fields) {
  SettingsRecord r;
  r.SetText("printerName", "Farbdrucker");
  r.SetText("modelName", "Farbtest C1");
  r.SetInt("colorSetCode", -1);
  for (auto [name, value] : fields) r.SetInt(name, value);
  return r;
}

// Stores one profile of the kind given by code before a dialog opens. Because Declare returns
// void, ASSERT can be used here, but a failure ends only Declare, not the calling test.
void Declare(std::int32_t code, const char* description, const char* file) {
  features::ProfileEntry entry;
  entry.description = description;
  entry.file = file;
  ASSERT_TRUE(features::StoreProfile(Record({}), entry, code));
}

class IccDlgTest : public ::testing::Test {
 protected:
  void SetUp() override { platform::loop::MessageLoop::Current().Reset(); }

  // Runs `Dlg` on `record` against fixture `ppd` with `script`, which must
  // run to its end.
  template <class Dlg>
  int Run(const char* ppd, const SettingsRecord& record, const std::string& script) {
    color_test::Ppd database(ppd);
    EXPECT_NE(database.get(), nullptr);
    context_.record = record;
    context_.database = database.get();
    HeadlessBackend backend(script);
    EXPECT_TRUE(backend.Parsed()) << backend.FailureMessage();
    Dlg dialog(context_);
    int result = dialog.DoModal();
    EXPECT_FALSE(backend.Failed()) << backend.FailureMessage();
    // A script that stops early leaves steps unchecked without reporting a failure, so reaching
    // its end is checked as well.
    EXPECT_TRUE(backend.AtEnd());
    // Replaced on each Run, so after two runs only the second run's boxes are kept.
    boxes_ = backend.MessageBoxes();
    context_.database = nullptr;
    return result;
  }

  test_support::Watchdog watchdog_{20s};
  ui::WinApp app_;
  color_test::TempRegistry registry_;
  // Kept across Run calls within a test, so a second Run can start from the record the first one
  // left.
  app::DriverContext context_;
  std::vector<ui::headless::MessageBoxRecord> boxes_;
};

// A simulation profile declared in the manager (dialog 118), opened from the ICC dialog (117),
// which was opened from the colour options dialog (112), becomes selectable. Choosing it sets
// colorSimulation to 119 and stores its name. The summary in 1282 then names it, while rgbSource
// and destinationProfile stay as sent. Each help button is checked against its own dialog's help
// id.
TEST_F(IccDlgTest, ProfileDeclaredInTheManagerIsChosenAndShownInTheSummary) {
  int result = Run<CColorOptionsDlg>(
      "color.ppd", Record({{"iccMatching", 1}, {"colorSimulation", 113}, {"rgbSource", 101}, {"destinationProfile", 137}}),
      "click 1296\nexpect dialog 117\n"
      "expect 1422 items \"Keine\" \"SWOP\" \"Euroskala\"\nexpect 1422 selected \"Keine\"\n"
      "expect 1420 selected \"sRGB\"\nexpect 1424 selected \"Automatisch\"\n"
      "click 1423\nexpect dialog 118\n"
      "expect 1440 items\nexpect 1441 text \"\"\n"
      "type 1440 \"Zeitungsdruck\"\ntype 1441 \"ZEITUNG.ICC\"\nclick 1442\n"
      "expect 1440 items \"Zeitungsdruck\"\n"
      "click 1444\nexpect help 118\n"
      "ok\n"
      "expect dialog 117\n"
      "expect 1422 items \"Keine\" \"SWOP\" \"Euroskala\" \"Zeitungsdruck\"\n"
      "select 1422 \"Zeitungsdruck\"\n"
      "click 1427\nexpect help 117\n"
      "ok\n"
      "expect dialog 112\n"
      "expect 1282 text \"Simulation: Zeitungsdruck\"\n"
      "ok\n");
  EXPECT_EQ(result, ui::kIdOk);
  EXPECT_EQ(context_.record.GetInt("colorSimulation"), 119);
  EXPECT_EQ(context_.record.GetText("simulationProfileName"), "Zeitungsdruck");
  EXPECT_EQ(context_.record.GetInt("rgbSource"), 101);
  EXPECT_EQ(context_.record.GetInt("destinationProfile"), 137);

  // Read back through the exported registry text under the Simulation Profiles subkey, by the
  // profile's description. found reports whether that value exists.
  bool found = false;
  auto bytes = color_test::ExportedBinary(
      color_test::RegExport(color_test::kPrinterKey + "\\Printer Resident\\Simulation Profiles"), "Zeitungsdruck",
      found);
  ASSERT_TRUE(found);
  // Compared with a 360-byte block holding the description at 4 and the file name at 100, as built
  // by Bytes.
  EXPECT_EQ(bytes, Bytes(360).Text(4, "Zeitungsdruck").Text(100, "ZEITUNG.ICC").data);
}

TEST_F(IccDlgTest, LongDescriptionIsKeptWholeInTheRegistryAndCutInTheRecord) {
  // Worked numbers: the registry value name and the stored bytes keep all 42 characters, while the
  // record gets only the first 31 through substr(0, 31).
  const std::string description = "Proof fuer den Offsetdruck auf Naturpapier";  // 42 characters
  ASSERT_GT(description.size(), 40u);
  SettingsRecord r = Record({{"colorSimulation", 113}});
  // Opens the manager with 1423, declares the profile, closes the manager with ok, then selects
  // the profile in 1422 and closes the ICC dialog.
  Run<CIccDlg>("color.ppd", r,
               "click 1423\ntype 1440 \"" + description + "\"\ntype 1441 \"NATUR.ICC\"\nclick 1442\nok\n"
               "select 1422 \"" + description + "\"\nok\n");
  EXPECT_EQ(context_.record.GetInt("colorSimulation"), 119);
  EXPECT_EQ(context_.record.GetText("simulationProfileName"), description.substr(0, 31));
  bool found = false;
  auto bytes = color_test::ExportedBinary(
      color_test::RegExport(color_test::kPrinterKey + "\\Printer Resident\\Simulation Profiles"), description, found);
  ASSERT_TRUE(found);
  EXPECT_EQ(bytes, Bytes(360).Text(4, description).Text(100, "NATUR.ICC").data);

  // Opened again, the cut name still finds its profile: OK keeps it.
  Run<CIccDlg>("color.ppd", context_.record, "expect 1422 selected \"" + description + "\"\nok\n");
  EXPECT_EQ(context_.record.GetInt("colorSimulation"), 119);
  EXPECT_EQ(context_.record.GetText("simulationProfileName"), description.substr(0, 31));
}

// Stored RGB sources follow the four PPD choices in the order Atelier, Buero, not in the order
// they were declared. The destination name matches no stored profile, so 1424 selects nothing and
// OK sets destinationProfile to -1. rgbSource keeps 108.
TEST_F(IccDlgTest, OpeningWithStoredAndMissingProfiles) {
  Declare(features::kStoredRgbSource, "Buero", "BUERO.ICC");
  Declare(features::kStoredRgbSource, "Atelier", "ATELIER.ICC");
  Declare(features::kStoredDestination, "Papier matt", "MATT.ICC");
  SettingsRecord r = Record({{"rgbSource", 108}, {"destinationProfile", 138}, {"colorSimulation", 113}});
  r.SetText("rgbSourceProfileName", "buero");  // found without regard to case
  r.SetText("destinationProfileName", "Papier glaenzend");  // no longer declared
  Run<CIccDlg>("color.ppd", r,
               "expect 1420 items \"sRGB\" \"Apple RGB\" \"Geräte-RGB\" \"Keine\" \"Atelier\" \"Buero\"\n"
               "expect 1420 selected \"Buero\"\n"
               "expect 1424 items \"Automatisch\" \"Papier matt\"\n"
               "expect 1424 selected none\n"
               "ok\n");
  EXPECT_EQ(context_.record.GetInt("rgbSource"), 108);
  EXPECT_EQ(context_.record.GetInt("destinationProfile"), -1);
  EXPECT_EQ(context_.record.GetInt("colorSimulation"), 113);
}

// The record's 108 with the name "Apple RGB" selects the stored item, the fifth one, not the
// identically named PPD choice.
TEST_F(IccDlgTest, StoredProfileNamedLikeAPpdChoice) {
  // A declared profile may carry the translation of a PPD choice ("Apple RGB").
  Declare(features::kStoredRgbSource, "Apple RGB", "APPLE.ICC");
  SettingsRecord r = Record({{"rgbSource", 108}});
  r.SetText("rgbSourceProfileName", "Apple RGB");
  const char* items = "expect 1420 items \"sRGB\" \"Apple RGB\" \"Geräte-RGB\" \"Keine\" \"Apple RGB\"\n";

  // Opening and OK keep the stored profile, not the PPD choice.
  Run<CIccDlg>("color.ppd", r, std::string(items) + "ok\n");
  EXPECT_EQ(context_.record.GetInt("rgbSource"), 108);
  EXPECT_EQ(context_.record.GetText("rgbSourceProfileName"), "Apple RGB");

  // Deleting it removes its own item; the PPD choice stays in the list.
  Run<CIccDlg>("color.ppd", r,
               std::string(items) +
                   "click 1421\nexpect 1440 selected \"Apple RGB\"\nclick 1443\nexpect 1440 items\nok\n"
                   "expect 1420 items \"sRGB\" \"Apple RGB\" \"Geräte-RGB\" \"Keine\"\n"
                   "expect 1420 selected \"sRGB\"\nok\n");
  EXPECT_EQ(context_.record.GetInt("rgbSource"), 101);
}

TEST_F(IccDlgTest, WithoutDestinationFeatureTheListIsDisabled) {
  // color-plain.ppd offers no destination or RGB source choices. 1424 and 1425 are disabled, both
  // lists are empty, and OK resets destinationProfile and rgbSource to -1 while SWOP keeps 114.
  // With no download program registered in this test's registry, clicking 1426 reports that it
  // cannot be started.
  Run<CIccDlg>("color-plain.ppd", Record({{"destinationProfile", 137}, {"colorSimulation", 114}}),
               "expect 1424 disabled\nexpect 1425 disabled\nexpect 1424 items\n"
               "expect 1420 items\nexpect 1422 selected \"SWOP\"\n"
               "click 1426\n"
               "expect message \"HALVOR-KVX Download Manager kann nicht gestartet werden.\"\n"
               "ok\n");
  EXPECT_EQ(context_.record.GetInt("destinationProfile"), -1);
  EXPECT_EQ(context_.record.GetInt("rgbSource"), -1);
  EXPECT_EQ(context_.record.GetInt("colorSimulation"), 114);
}

TEST_F(IccDlgTest, ManagerMessages) {
  Declare(features::kStoredSimulation, "Zeitung", "ZEITUNG.ICC");
  // Each error leaves the manager open. In order: the 11-character stem ZEHNZEICHEN breaks the 8.3
  // rule and focus returns to 1441; empty fields; "ZEITUNG" matches "Zeitung" ignoring case and
  // counts as a duplicate; deleting needs a description; an unknown description cannot be deleted.
  // The list still holds only Zeitung; ok closes the manager and cancel closes the ICC dialog.
  Run<CIccDlg>("color.ppd", Record({{"colorSimulation", 113}}),
               "click 1423\n"
               "expect 1440 selected \"Zeitung\"\nexpect 1441 text \"ZEITUNG.ICC\"\n"
               // The file name field takes 12 characters: a nine-character stem cannot be typed whole.
               "type 1441 \"NEUNZEICH.ICC\"\nexpect 1441 text \"NEUNZEICH.IC\"\n"
               "type 1440 \"Neu\"\ntype 1441 \"ZEHNZEICHEN\"\nclick 1442\n"
               "expect message \"File name must conform to regular DOS naming conventions(8.3).\\n Please reenter "
               "it... \"\n"
               "expect focus 1441\n"
               "type 1441 \"\"\nclick 1442\n"
               "expect message \"Der Dateiname und die Beschreibung des Profils müssen spezifiziert werden\"\n"
               "type 1440 \"ZEITUNG\"\ntype 1441 \"ACHTZEIC.ICC\"\nclick 1442\n"
               "expect message \"Keine identischen Profilbeschreibungen möglich\"\n"
               "type 1440 \"\"\nclick 1443\n"
               "expect message \"Die Beschreibung des Profils muss spezifiziert werden\"\n"
               "type 1440 \"Unbekannt\"\nclick 1443\n"
               "expect message \"Der Dateiname des Profils existiert nicht..\"\n"
               "expect messages 5\n"
               "expect 1440 items \"Zeitung\"\n"
               "ok\ncancel\n");
  ASSERT_EQ(boxes_.size(), 5u);
  // No caption is checked for the first box; only the following four carry the Fehler caption.
  EXPECT_EQ(boxes_[0].type, ui::mb::kOk | ui::mb::kTaskModal);
  for (int i = 1; i < 5; ++i) {
    EXPECT_EQ(boxes_[i].caption, "Fehler");
    EXPECT_EQ(boxes_[i].type, ui::mb::kOk);
  }
}

struct DeleteCase {
  const char* what;
  const char* ppd;
  const char* chosen;    // rgbSourceProfileName with rgbSource 108, or "" for rgbSource 101
  const char* script;    // runs in the ICC dialog, ends with ok
  int rgbSource;         // afterwards
  const char* name;      // rgbSourceProfileName afterwards
  std::vector<std::string> left;  // declared RGB source profiles afterwards
};

class ProfileDeleteTest : public IccDlgTest, public ::testing::WithParamInterface<DeleteCase> {};

TEST_P(ProfileDeleteTest, Runs) {
  const DeleteCase& c = GetParam();
  Declare(features::kStoredRgbSource, "Alpha", "ALPHA.ICC");
  Declare(features::kStoredRgbSource, "Beta", "BETA.ICC");
  // An empty chosen text means rgbSource 101 with an empty name; any other text means 108 with
  // that name.
  SettingsRecord r = Record({{"rgbSource", *c.chosen ? 108 : 101}});
  r.SetText("rgbSourceProfileName", c.chosen);
  Run<CIccDlg>(c.ppd, r, c.script);
  EXPECT_EQ(context_.record.GetInt("rgbSource"), c.rgbSource) << c.what;
  EXPECT_EQ(context_.record.GetText("rgbSourceProfileName"), c.name) << c.what;
  std::vector<std::string> left;
  platform::registry::RegKey key;
  // The key still opens after both profiles are deleted, as in the only-profile case, so deleting
  // removes values and leaves the key.
  ASSERT_EQ(key.Open(color_test::kPrinterKey + "\\Printer Resident\\RGB Source Profiles",
                     platform::registry::RegAccess::Read),
            platform::registry::kRegOk);
  std::vector<platform::registry::RegValue> values;
  key.ListValues(values);
  for (const auto& v : values) left.push_back(v.name);
  EXPECT_EQ(left, c.left) << c.what;
}

// color-plain.ppd has no PPD RGB choices, so deleting the chosen Alpha moves the choice to Beta.
// Deleting both gives -1, yet the record keeps the name Alpha. With color.ppd, deleting the chosen
// Beta falls back to sRGB (101) while the name stays Beta. Typing "alpha" deletes Alpha ignoring
// case, and Beta stays chosen.
const DeleteCase kDeletes[] = {
    {"the chosen first profile: the choice moves to the next one", "color-plain.ppd", "Alpha",
     "expect 1420 items \"Alpha\" \"Beta\"\nexpect 1420 selected \"Alpha\"\n"
     "click 1421\nexpect 1441 text \"ALPHA.ICC\"\nclick 1443\n"
     "expect 1440 items \"Beta\"\nexpect 1440 selected \"Beta\"\nexpect 1441 text \"BETA.ICC\"\nok\n"
     "expect 1420 items \"Beta\"\nexpect 1420 selected \"Beta\"\nok\n",
     108, "Beta", {"Beta"}},
    {"the only profile: the code goes back to no choice", "color-plain.ppd", "Alpha",
     "click 1421\nselect 1440 \"Beta\"\nexpect 1441 text \"BETA.ICC\"\nclick 1443\n"
     "select 1440 \"Alpha\"\nclick 1443\nexpect 1440 items\nexpect 1441 text \"\"\nok\n"
     "expect 1420 items\nok\n",
     -1, "Alpha", {}},
    {"the chosen profile after the PPD choices: the first PPD choice", "color.ppd", "Beta",
     "click 1421\nselect 1440 \"Beta\"\nclick 1443\nok\n"
     "expect 1420 selected \"sRGB\"\nok\n",
     101, "Beta", {"Alpha"}},
    {"a profile before the chosen one: the choice stays", "color.ppd", "Beta",
     "click 1421\ntype 1440 \"alpha\"\nclick 1443\nok\n"
     "expect 1420 items \"sRGB\" \"Apple RGB\" \"Geräte-RGB\" \"Keine\" \"Beta\"\n"
     "expect 1420 selected \"Beta\"\nok\n",
     108, "Beta", {"Beta"}},
};

// Creates one test per delete case; failures carry the case's what text through the streamed
// messages.
INSTANTIATE_TEST_SUITE_P(Deletes, ProfileDeleteTest, ::testing::ValuesIn(kDeletes));

}  // namespace
