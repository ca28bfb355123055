// The colour options dialog as a user drives it (UI scripts, headless, in
// process) against the colour fixture PPD and a registry file of its own;
// stored sets read back with `psdriver reg export`.
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "ColorTestSupport.h"
#include "app/DriverContext.h"
#include "pages/features/ColorOptionsDlg.h"
#include "pages/features/ColorSetStore.h"
#include "platform/loop/MessageLoop.h"
#include "platform/registry/Registry.h"
#include "platform/text/Cp1252.h"
#include "platform/ui/Ui.h"
#include "platform/ui/headless/HeadlessBackend.h"
#include "support/Watchdog.h"

using platform::ui::headless::HeadlessBackend;
namespace ui = platform::ui;
namespace reg = platform::registry;
using namespace std::chrono_literals;
using color_test::Bytes;
using Fields = std::vector<std::pair<const char*, int>>;

namespace {

// Each stored colour set is one value under this key, named after the set.
const std::string kSetsKey = color_test::kPrinterKey + "\\Color Profiles";

// The record starts from a default SettingsRecord. Only the printer, model and set names and the
// listed integers are set.
SettingsRecord Record(const Fields& fields, const char* setName) {
  SettingsRecord r;
  r.SetText("printerName", "Farbdrucker");
  r.SetText("modelName", "Farbtest C1");
  r.SetText("colorSetName", setName);
  for (auto [name, value] : fields) r.SetInt(name, value);
  return r;
}

// A stored set: the words given, the rest 0.
void StoreSet(const char* name, const Fields& words) {
  // PackColorSetRecord produces the bytes that StoreColorSet writes under the set's name. A failed
  // store stops the test.
  SettingsRecord r = Record(words, name);
  ASSERT_TRUE(features::StoreColorSet(r, name, features::PackColorSetRecord(r)));
}

std::vector<std::string> StoredSetNames() {
  std::vector<std::string> names;
  reg::RegKey key;
  // An absent key means nothing has been stored yet, so the result is an empty list rather than an
  // error.
  if (key.Open(kSetsKey, reg::RegAccess::Read) != reg::kRegOk) return names;
  std::vector<reg::RegValue> values;
  key.ListValues(values);
  // Names come back in the order the registry lists them. The parameterised test sorts its
  // expectations to match.
  for (const auto& v : values) names.push_back(v.name);
  return names;
}

class ColorOptionsDlgTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Clears messages left over from another test. The fixture PPD must have loaded, or no run can
    // use it.
    platform::loop::MessageLoop::Current().Reset();
    ASSERT_NE(ppd_.get(), nullptr);
  }

  // Runs the dialog on `record` with `script`; the script must run to its end.
  int Run(const SettingsRecord& record, const std::string& script) {
    // Record and database are replaced on every Run, so a second Run in one test starts from its
    // own record, not from the last result.
    context_.record = record;
    context_.database = ppd_.get();
    HeadlessBackend backend(script);
    EXPECT_TRUE(backend.Parsed()) << backend.FailureMessage();
    CColorOptionsDlg dialog(context_);
    int result = dialog.DoModal();
    EXPECT_FALSE(backend.Failed()) << backend.FailureMessage();
    // AtEnd fails a run whose dialog closed before the script's last line was used.
    EXPECT_TRUE(backend.AtEnd());
    // Copied out while the backend still exists, for checks made after Run returns.
    boxes_ = backend.MessageBoxes();
    helps_ = backend.HelpRequests();
    return result;
  }

  test_support::Watchdog watchdog_{20s};
  ui::WinApp app_;  // receives the help requests
  color_test::TempRegistry registry_;
  color_test::Ppd ppd_{"color.ppd"};
  app::DriverContext context_;
  std::vector<ui::headless::MessageBoxRecord> boxes_;
  std::vector<ui::HelpRequest> helps_;
};

TEST_F(ColorOptionsDlgTest, MatchingBoxesExcludeEachOtherAndDriveTheSummary) {
  // The predefined set "Automatisch": CRD matching on.
  int result = Run(Record({{"colorSetCode", 1}}, "Automatisch"),
                   "expect 1290 selected \"Automatisch\"\n"
                   "expect 1290 items \"Automatisch\" \"Graustufen\" \"Foto\" \"Text\" \"Alles schwarz\"\n"
                   "expect 1292 disabled\n"
                   "expect 1297 checked\nexpect 1295 unchecked\nexpect 1294 unchecked\nexpect 1294 enabled\n"
                   "expect 1280 text \"ICC-Farbanpassung:Deaktiviert\"\n"
                   "expect 1281 text \"RGB Quelle: sRGB\"\nexpect 1281 disabled\n"
                   "expect 1282 text \"Simulation: Keine\"\n"
                   "expect 1283 text \"Ziel: Automatisch\"\nexpect 1296 disabled\n"
                   "expect 1284 text \"CRD-Farbanpassung: Aktiviert\"\n"
                   "expect 1285 text \"Standard-CRD: Keine\"\nexpect 1285 enabled\n"
                   "expect 1286 text \"Bild-CRD: Fotografisch\"\n"
                   "expect 1287 text \"Text-CRD: Geschäftlich\"\n"
                   "expect 1288 text \"Grafik-CRD: Farbmetrisch\"\n"
                   "expect 1289 text \"Farbabstand: sRGB\"\nexpect 1298 enabled\n"
                   // ICC on: CRD off, its button and lines disabled.
                   "click 1295\n"
                   "expect 1297 unchecked\nexpect 1298 disabled\nexpect 1285 disabled\nexpect 1289 disabled\n"
                   "expect 1284 text \"CRD-Farbanpassung: Deaktiviert\"\n"
                   "expect 1280 text \"ICC-Farbanpassung:Aktiviert\"\nexpect 1281 enabled\nexpect 1296 enabled\n"
                   // and back: the settings are those of the set again.
                   "click 1297\n"
                   "expect 1295 unchecked\nexpect 1296 disabled\nexpect 1298 enabled\n"
                   "expect 1280 text \"ICC-Farbanpassung:Deaktiviert\"\n"
                   "click 1299\nexpect help 112\n"
                   "ok\n");
  EXPECT_EQ(result, ui::kIdOk);
  EXPECT_EQ(context_.record.GetInt("crdMatching"), 1);
  EXPECT_EQ(context_.record.GetInt("iccMatching"), 0);
  EXPECT_EQ(context_.record.GetInt("colorSetCode"), 1);
  EXPECT_EQ(context_.record.GetText("colorSetName"), "Automatisch");
  EXPECT_TRUE(StoredSetNames().empty());  // back to the set's own settings: nothing written
}

// `sent` and `setName` build the input record. `returned` lists fields checked after OK, and
// `storedAfter` adds to the two names every case stores first.
struct ChoiceCase {
  const char* what;
  Fields sent;
  const char* setName;
  const char* script;  // ends with ok
  Fields returned;
  const char* returnedName;
  std::vector<std::string> storedAfter;  // value names under Color Profiles
};

// Each parameter runs in a new fixture, so the two StoreSet calls in Runs are the only sets
// present when a case starts.
class ColorSetChoiceTest : public ColorOptionsDlgTest, public ::testing::WithParamInterface<ChoiceCase> {};

TEST_P(ColorSetChoiceTest, Runs) {
  const ChoiceCase& c = GetParam();
  // A stored grey set (code 3) and a stored photo set (code 4, ICC on) are present. The cases show
  // that both load as stored sets with colorSetCode 0, and that the grey one keeps the grey model.
  StoreSet("Grau gespeichert", {{"colorSetCode", 3}, {"colorSeparations", 0}});
  StoreSet("Foto gespeichert", {{"colorSetCode", 4}, {"iccMatching", 1}, {"colorSeparations", 1}, {"rgbSource", 102}});
  EXPECT_EQ(Run(Record(c.sent, c.setName), c.script), ui::kIdOk);
  for (auto [name, value] : c.returned) EXPECT_EQ(context_.record.GetInt(name), value) << c.what << ": " << name;
  EXPECT_EQ(context_.record.GetText("colorSetName"), c.returnedName) << c.what;
  std::vector<std::string> stored = {"Grau gespeichert", "Foto gespeichert"};
  stored.insert(stored.end(), c.storedAfter.begin(), c.storedAfter.end());
  // The registry lists them by name.
  std::sort(stored.begin(), stored.end(),
            [](const std::string& a, const std::string& b) { return platform::text::CompareRegistryOrder1252(a, b) < 0; });
  EXPECT_EQ(StoredSetNames(), stored) << c.what;
}

// OK writes a set only when the settings no longer match a chosen set: only the "changing only the
// separations" case adds a name, the user set "Benutzer". A stored set that is missing gives
// colorSetCode -1 and unchecked boxes.
const ChoiceCase kChoices[] = {
    {"a predefined set chosen and OK writes nothing", {{"colorSetCode", 1}}, "Automatisch",
     "select 1290 \"Foto\"\n"
     "expect 1292 disabled\nexpect 1294 checked\nexpect 1295 checked\nexpect 1297 unchecked\n"
     "expect 1281 text \"RGB Quelle: Apple RGB\"\nexpect 1282 text \"Simulation: SWOP\"\n"
     "ok\n",
     {{"colorSetCode", 4}, {"iccMatching", 1}, {"colorSeparations", 1}, {"colorModel", 0}, {"rgbSource", 102},
      {"destinationProfile", 137}},
     "Foto", {}},
    {"the grey set disables separations; OK sets the grey model", {{"colorSetCode", 1}, {"colorSeparations", 1}},
     "Automatisch",
     "select 1290 \"Graustufen\"\nexpect 1294 disabled\nexpect 1294 unchecked\nok\n",
     {{"colorSetCode", 3}, {"colorSeparations", 0}, {"colorModel", 1}}, "Graustufen", {}},
    {"a set without settings feature applies nothing", {{"colorSetCode", 1}}, "Automatisch",
     "select 1290 \"Text\"\nexpect 1297 checked\nok\n",
     {{"colorSetCode", 5}, {"crdMatching", 1}, {"colorSeparations", 1}}, "Text", {}},
    {"a stored set of code 4 loads as a stored set", {{"colorSetCode", 0}}, "Foto gespeichert",
     "expect 1290 selected \"Foto gespeichert\"\nexpect 1292 enabled\nexpect 1295 checked\nexpect 1294 checked\n"
     "expect 1281 text \"RGB Quelle: Apple RGB\"\nok\n",
     {{"colorSetCode", 0}, {"iccMatching", 1}, {"rgbSource", 102}, {"colorModel", 0}}, "Foto gespeichert", {}},
    {"a stored grey set keeps the grey model", {{"colorSetCode", 0}, {"colorModel", 0}}, "Grau gespeichert",
     "ok\n", {{"colorSetCode", 0}, {"colorModel", 1}, {"colorSeparations", 0}}, "Grau gespeichert", {}},
    {"choosing a stored set from the list", {{"colorSetCode", 1}}, "Automatisch",
     "select 1290 \"Foto gespeichert\"\nexpect 1292 enabled\nexpect 1295 checked\nok\n",
     {{"colorSetCode", 0}, {"iccMatching", 1}, {"rgbSource", 102}}, "Foto gespeichert", {}},
    {"a missing stored set: boxes unchecked, summary untouched, delete enabled", {{"colorSetCode", 0},
     {"crdMatching", 1}}, "Fehlt",
     "expect 1290 selected none\nexpect 1297 unchecked\nexpect 1280 text \"0\"\nexpect 1289 text \"9\"\n"
     "expect 1292 enabled\nok\n",
     {{"colorSetCode", -1}, {"crdMatching", 0}}, "Fehlt", {}},
    {"changing only the separations writes the user set", {{"colorSetCode", 1}}, "Automatisch",
     "click 1294\nok\n", {{"colorSetCode", 0}, {"colorSeparations", 1}, {"crdMatching", 1}}, "Benutzer",
     {"Benutzer"}},
    {"Standard goes back to the first set", {{"colorSetCode", 0}}, "Foto gespeichert",
     "click 1293\nexpect 1290 selected \"Automatisch\"\nexpect 1292 disabled\nexpect 1297 checked\nok\n",
     {{"colorSetCode", 1}, {"crdMatching", 1}, {"iccMatching", 0}}, "Automatisch", {}},
};

INSTANTIATE_TEST_SUITE_P(Choices, ColorSetChoiceTest, ::testing::ValuesIn(kChoices));

TEST_F(ColorOptionsDlgTest, UserSetLayoutInTheRegistry) {
  // Clicking 1294 changes Automatisch's settings by hand, so OK stores them as the user set
  // "Benutzer".
  Run(Record({{"colorSetCode", 1}, {"colorSetSpare", 0x1234}}, "Automatisch"), "click 1294\nok\n");
  bool found = false;
  std::vector<std::uint8_t> bytes = color_test::ExportedBinary(color_test::RegExport(kSetsKey), "Benutzer", found);
  ASSERT_TRUE(found);
  // Automatisch with separations switched on by hand.
  Bytes expected(188);
  // The name sits at byte 0, followed by 16-bit words from 160. Word 160 is colorSetCode (0 for a
  // stored set), 162 carries the record's colorSetSpare 0x1234 unchanged, 168 is crdMatching and
  // 176 is crdDefault.
  expected.Text(0, "Benutzer")
      .Word(160, 0).Word(162, 0x1234).Word(164, 1).Word(166, 0).Word(168, 1).Word(170, 101).Word(172, 113)
      .Word(174, 137).Word(176, 0).Word(178, 4).Word(180, 1).Word(182, 2).Word(184, 125);
  EXPECT_EQ(bytes, expected.data);
}

TEST_F(ColorOptionsDlgTest, SaveRefusalsQuestionAndNames) {
  StoreSet("Benutzer", {{"colorSetCode", 0}});
  StoreSet("Mein Satz", {{"colorSetCode", 0}, {"crdDefault", 3}});
  const std::string longName = "Eine Farbeinstellung mit vierzig Zeichen";  // 40 characters
  // Message count through the script: three refusals make 3. The new name, "Benutzer" and the long
  // name add none. The question for "mein satz" makes 4 after No and 5 after Yes.
  int result = Run(Record({{"colorSetCode", 1}}, "Automatisch"),
                   // Refusals: a predefined name (typed in another case), an empty name, a backslash.
                   "type 1290 \"foto\"\nclick 1291\n"
                   "expect message \"Überschreiben von vordefinierten Chromaset-Namen nicht möglich.\"\n"
                   "type 1290 \"\"\nclick 1291\n"
                   "expect message \"Namen für Farbprofile mit Leerzeichen können nicht gespeichert werden.\"\n"
                   "type 1290 \"\\\\Netz\"\nclick 1291\n"
                   "expect message \"Farbprofilenamen, die mit einem Backslash (\\\\) beginnen, können nicht "
                   "gespeichert werden.\"\n"
                   "expect messages 3\n"
                   // A new name: added among the stored names, no question.
                   "type 1290 \"Neu\"\nclick 1291\nexpect messages 3\nexpect 1290 selected \"Neu\"\n"
                   "expect 1290 items \"Automatisch\" \"Graustufen\" \"Foto\" \"Text\" \"Alles schwarz\" "
                   "\"Benutzer\" \"Mein Satz\" \"Neu\"\n"
                   "expect 1292 enabled\n"
                   // The user set is overwritten without a question.
                   "click 1297\n"
                   "type 1290 \"Benutzer\"\nclick 1291\nexpect messages 3\n"
                   // Another existing name asks first; No writes nothing, Yes writes.
                   "type 1290 \"mein satz\"\nanswer no\nclick 1291\n"
                   "expect message \"\\\"mein satz\\\" existiert bereits. Überschreiben?\"\n"
                   "answer yes\nclick 1291\nexpect messages 5\n"
                   // A long name is cut to the record's 31 characters.
                   "type 1290 \"" + longName + "\"\nclick 1291\nexpect messages 5\n"
                   "cancel\n");
  EXPECT_EQ(result, ui::kIdCancel);
  ASSERT_EQ(boxes_.size(), 5u);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(boxes_[i].caption, "Name des Farbprofils ung\xFCltig");
    // All three refusals share one caption and an exclamation icon. Only the icon bits of the type
    // are compared.
    EXPECT_EQ(boxes_[i].type & ui::mb::kIconMask, ui::mb::kIconExclamation);
  }
  EXPECT_EQ(boxes_[3].caption, "Farbprofil \xFC" "berschreiben?");
  // The fourth box is the overwrite question, asked with Yes and No buttons.
  EXPECT_EQ(boxes_[3].type, ui::mb::kYesNo | ui::mb::kIconQuestion);
  EXPECT_EQ(StoredSetNames(),
            (std::vector<std::string>{"Benutzer", longName.substr(0, 31), "Mein Satz", "Neu"}));
  EXPECT_EQ(context_.record.GetText("colorSetName"), longName.substr(0, 31));

  // "Benutzer" and "Mein Satz" now hold the settings with CRD matching off (it
  // was on in Automatisch); Benutzer was written before the No.
  for (const char* name : {"Benutzer", "Mein Satz"}) {
    bool found = false;
    auto bytes = color_test::ExportedBinary(color_test::RegExport(kSetsKey), name, found);
    ASSERT_TRUE(found) << name;
    // Clicking 1297 before the "Benutzer" save turned CRD matching off, so both overwritten sets
    // hold 0 here.
    EXPECT_EQ(bytes[168], 0) << name;   // crdMatching
    EXPECT_EQ(bytes[176], 0) << name;   // crdDefault no longer 3
    EXPECT_EQ(bytes[160], 1) << name;   // colorSetCode of the record: still Automatisch's
  }
}

// A typed name stays the typed text: typing never chooses the item it
// matches. Save names the set as typed (and asks before overwriting a set
// whose name differs only in case, "Benutzer" exactly excepted); OK with
// nothing chosen stores no set's code.
TEST_F(ColorOptionsDlgTest, TypedNamesChooseNoItem) {
  // A stored name that differs from "PROBEFARBEN" only in case makes the save ask first.
  // "benutzer" asks too, and only exactly "Benutzer" saves without a question, which leaves the
  // count at 2.
  StoreSet("Probefarben", {{"colorSetCode", 0}});
  StoreSet("Benutzer", {{"colorSetCode", 0}});
  EXPECT_EQ(Run(Record({{"colorSetCode", 1}}, "Automatisch"),
                "type 1290 \"PROBEFARBEN\"\nexpect 1290 selected none\nexpect 1290 text \"PROBEFARBEN\"\n"
                "answer no\nclick 1291\n"
                "expect message \"\\\"PROBEFARBEN\\\" existiert bereits. Überschreiben?\"\n"
                "type 1290 \"benutzer\"\nanswer no\nclick 1291\n"
                "expect message \"\\\"benutzer\\\" existiert bereits. Überschreiben?\"\n"
                "type 1290 \"Benutzer\"\nclick 1291\nexpect messages 2\n"
                "cancel\n"),
            ui::kIdCancel);

  // Typing "graustufen" selects nothing, so separations stay enabled. OK then stores code -1,
  // keeps colorModel 0 and leaves the set name as sent.
  EXPECT_EQ(Run(Record({{"colorSetCode", 1}, {"colorModel", 0}}, "Automatisch"),
                "type 1290 \"graustufen\"\nexpect 1290 selected none\nexpect 1294 enabled\nok\n"),
            ui::kIdOk);
  EXPECT_EQ(context_.record.GetInt("colorSetCode"), -1);
  EXPECT_EQ(context_.record.GetInt("colorModel"), 0);
  EXPECT_EQ(context_.record.GetText("colorSetName"), "Automatisch");
}

TEST_F(ColorOptionsDlgTest, DeleteRemovesTheStoredSetAndGoesToTheFirst) {
  // The iccMatching value shows that the stored set loaded, which is checked by "expect 1295
  // checked" before the delete.
  StoreSet("Mein Satz", {{"colorSetCode", 0}, {"iccMatching", 1}});
  StoreSet("Zweiter", {{"colorSetCode", 0}});
  EXPECT_EQ(Run(Record({{"colorSetCode", 0}}, "Mein Satz"),
                "expect 1295 checked\nclick 1292\n"
                "expect 1290 selected \"Automatisch\"\nexpect 1292 disabled\nexpect 1297 checked\n"
                "expect 1290 items \"Automatisch\" \"Graustufen\" \"Foto\" \"Text\" \"Alles schwarz\" \"Zweiter\"\n"
                "ok\n"),
            ui::kIdOk);
  // Only the deleted set's value goes. The record then names the first predefined set with code 1.
  EXPECT_EQ(StoredSetNames(), std::vector<std::string>{"Zweiter"});
  EXPECT_EQ(context_.record.GetInt("colorSetCode"), 1);
  EXPECT_EQ(context_.record.GetText("colorSetName"), "Automatisch");
}

TEST_F(ColorOptionsDlgTest, StoredProfileNamesAreCutInTheSummary) {
  // Code -1 with ICC on and CRD off shows the stored profile names in the summary.
  SettingsRecord r = Record({{"colorSetCode", -1}, {"iccMatching", 1}, {"crdMatching", 0}, {"rgbSource", 108},
                             {"colorSimulation", 119}, {"destinationProfile", 138}, {"crdColorSpace", 131},
                             {"crdDefault", 99}},
                            "");
  r.SetText("rgbSourceProfileName", "RGB Profil Buero Etage 4");  // 24 characters
  r.SetText("simulationProfileName", "Zeitung");
  r.SetText("csaProfileName", "Farbraum aus Datei Nummer 1.csa");
  // Names are cut to 18 characters. "RGB Profil Buero Etage 4" (24) becomes "RGB Profil Buero E"
  // and the .csa name becomes "Farbraum aus Datei", while "Zeitung" (7) fits whole.
  Run(r,
      "expect 1281 text \"RGB Quelle: RGB Profil Buero E\"\n"
      "expect 1282 text \"Simulation: Zeitung\"\n"
      "expect 1283 text \"Ziel: Kein\"\n"           // stored destination without a name
      "expect 1285 text \"Standard-CRD: Kein\"\n"   // a code without a PPD choice
      "expect 1289 text \"Farbabstand: Farbraum aus Datei\"\n"
      "cancel\n");
}

}  // namespace
