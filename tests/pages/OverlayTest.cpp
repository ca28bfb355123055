// The Overlay page and the watermark editor as a user drives them (UI
// scripts on a sheet holding the page and one more tab, in process), with
// the printer's stored watermark profiles in a real registry file.
#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "app/DriverContext.h"
#include "app/TemplatePage.h"
#include "model/WatermarkProfile.h"
#include "pages/RecordingProgram.h"
#include "pages/overlay/Overlay.h"
#include "platform/loop/MessageLoop.h"
#include "platform/registry/Registry.h"
#include "platform/ui/PropertySheet.h"
#include "platform/ui/headless/HeadlessBackend.h"
#include "resources/Dialogs.h"
#include "support/TempDir.h"
#include "support/Watchdog.h"

using platform::ui::headless::HeadlessBackend;
namespace ui = platform::ui;
namespace reg = platform::registry;
using namespace std::chrono_literals;
using Fields = std::vector<std::pair<const char*, int>>;
using Texts = std::vector<std::pair<const char*, const char*>>;

namespace {

// Written into each record as printerName; it also names the registry key that holds the profiles.
const char* const kPrinter = "KVX 1";
// StoredNames and StoredProfile read this key directly, with the doubled backslashes giving single
// separators in the key path.
const std::string kProfilesKey =
    std::string("System\\CurrentControlSet\\Control\\Print\\Printers\\") + kPrinter + "\\Watermark Profiles";

// Script lines (UTF-8, as scripts are written).
const std::string kRange99 = "expect message \"Der Wert ist außerhalb des Bereichs zwischen 1 und 99\"\n";
// The \\n gives the script the two characters backslash and n rather than a line break, which
// would end the script line. The expected message itself ends with a space.
const std::string kFileName =
    "expect message \"Der Name der Overlay-Datei muss der Namenskonvention für DOS genügen (8.3).\\n Bitte erneut "
    "eingeben... \"\n";
const std::string kDuplicate = "expect message \"Kein Duplizieren der vordefinierten Namen für Wasserzeichen möglich.\"\n";
const std::string kKeiner = "expect message \"Für das Wasserzeichen kann nicht der Name 'Keiner' vergeben werden.\"\n";
const std::string kSpaces =
    "expect message \"Namen für Wasserzeichen mit Leerzeichen können nicht gespeichert werden.\"\n";
// The list's entries in order, before any stored profile, as written after an "items" expectation.
const std::string kPredefined =
    "\"Kein\" \"VERTRAULICH\" \"KOPIEREN\" \"ENTWURF\" \"ENDE\" \"ORIGINAL\" \"TEST\"";
// Builds the range message for any bounds; Range(1, 99) gives the same line as kRange99.
std::string Range(int low, int high) {
  return "expect message \"Der Wert ist außerhalb des Bereichs zwischen " + std::to_string(low) + " und " +
         std::to_string(high) + "\"\n";
}

// The record the driver sends for a colour printer with a disk, no overlays
// and no watermark.
SettingsRecord BaseRecord() {
  // Every case and every stored profile starts from these values. watermarkCode 1 goes with the
  // name Kein, and SetWatermarkDefaults fills the rest of the watermark block.
  SettingsRecord r;
  r.SetText("printerName", kPrinter);
  for (auto [name, value] : Fields{{"optionalDisk", 1}, {"colorDevice", 1}, {"overlayFirst", 1}, {"overlayCycle", 1},
                                   {"watermarkCode", 1}})
    r.SetInt(name, value);
  r.SetText("watermarkName", "Kein");
  model::SetWatermarkDefaults(r, 0);
  return r;
}

// Stores a profile the way the editor does, from a record's block.
struct Profile {
  const char* name;
  const char* text;
  const char* font;
  int style, size, angle, color;
};
// Builds the profile from a whole record, so SaveWatermarkProfile sees the same kind of block the
// editor saves. Only the name, text, font and four numbers differ from the defaults.
void StoreProfile(const Profile& p) {
  SettingsRecord r = BaseRecord();
  r.SetText("watermarkName", p.name);
  r.SetText("watermarkText", p.text);
  r.SetText("watermarkFont", p.font);
  r.SetInt("watermarkStyle", p.style);
  r.SetInt("watermarkSize", p.size);
  r.SetInt("watermarkAngle", p.angle);
  r.SetInt("watermarkColor", p.color);
  model::SaveWatermarkProfile(r);
}

// Empty when the key cannot be opened, as before any profile is stored. Otherwise it returns the
// value names in ListValues' order, which the cases compare as an exact sequence.
std::vector<std::string> StoredNames() {
  std::vector<std::string> names;
  reg::RegKey key;
  if (key.Open(kProfilesKey, reg::RegAccess::Read) != reg::kRegOk) return names;
  std::vector<reg::RegValue> values;
  key.ListValues(values);
  for (const reg::RegValue& v : values) names.push_back(v.name);
  return names;
}

// Starts zero-filled and is copied into only when the key opens, the value exists, is binary and
// has exactly the profile's size. In any other case the zero-filled profile is returned.
model::WatermarkProfile StoredProfile(const std::string& name) {
  model::WatermarkProfile profile{};
  reg::RegKey key;
  std::uint32_t type = 0;
  std::string data;
  if (key.Open(kProfilesKey, reg::RegAccess::Read) == reg::kRegOk &&
      key.QueryValue(name, type, data) == reg::kRegOk && type == reg::kRegBinary && data.size() == profile.size())
    std::memcpy(profile.data(), data.data(), data.size());
  return profile;
}

// One sheet session: profiles are stored and fields set before the sheet opens; after OK, the
// returned fields, texts and stored names are compared.
struct OverlayCase {
  const char* what;
  std::vector<Profile> profiles;  // stored before the sheet opens
  Fields sent;                    // set in the record before
  Texts sentTexts;
  std::string script;             // must press OK at its end
  Fields returned;                // expected afterwards
  Texts returnedTexts;
  std::vector<std::string> stored;  // names of the stored profiles afterwards
};

class OverlayScriptTest : public ::testing::TestWithParam<OverlayCase> {
 protected:
  // Each case gets its own registry file in its own temporary directory, so profiles stored by one
  // case are not seen by the next.
  void SetUp() override {
    platform::loop::MessageLoop::Current().Reset();
    reg::SetRegistryDatabase(dir_.File("registry.sqlite"));
  }
  // The database is closed here, before the member dir_ is destroyed after TearDown. The path is
  // then cleared so that no later test uses this file.
  void TearDown() override {
    reg::CloseRegistryDatabase();
    reg::SetRegistryDatabase("");
  }
  test_support::TempDir dir_;
  test_support::Watchdog watchdog_{20s};
};

// Runs a script on a sheet of the Overlay page and a second tab
// ("Schriftart"); returns the sheet's result.
int RunSheet(app::DriverContext& context, const std::string& script, std::string& failure) {
  // The backend is declared first, so the sheet and both pages are destroyed before it. A script
  // that does not parse returns -2 with the parser's message before any page is built.
  HeadlessBackend backend(script);
  if (!backend.Parsed()) {
    failure = backend.FailureMessage();
    return -2;
  }
  COverlay page(context);
  // The second tab gives scripts a page ("Schriftart") to switch to, which is how leaving the
  // Overlay page is tried.
  app::CTemplatePage fonts(resources::kFontsPage);
  ui::PropertySheet sheet("Test");
  sheet.AddPage(&page);
  // The sheet holds pointers to both pages, which are declared before it and so outlive it.
  sheet.AddPage(&fonts);
  int result = sheet.DoModal();
  // failure stays empty unless the backend failed, so the caller checks the result and the
  // script's expectations separately.
  if (backend.Failed()) failure = backend.FailureMessage();
  return result;
}

TEST_P(OverlayScriptTest, Runs) {
  const OverlayCase& c = GetParam();
  // The profiles are stored in this case's registry file before the page reads it.
  for (const Profile& p : c.profiles) StoreProfile(p);
  app::DriverContext context;
  context.record = BaseRecord();
  // The ASSERT on SetInt's result stops the case if a sent field cannot be set; the texts on the
  // next line are set without a check.
  for (auto [name, value] : c.sent) ASSERT_TRUE(context.record.SetInt(name, value)) << name;
  for (auto [name, text] : c.sentTexts) context.record.SetText(name, text);
  std::string failure;
  EXPECT_EQ(RunSheet(context, c.script, failure), ui::kIdOk);
  EXPECT_EQ(failure, "");
  for (auto [name, value] : c.returned) EXPECT_EQ(context.record.GetInt(name), value) << name;
  for (auto [name, text] : c.returnedTexts) EXPECT_EQ(context.record.GetText(name), text) << name;
  // Names are compared exactly and in order, so an extra profile, or one that did not get stored,
  // fails the case.
  EXPECT_EQ(StoredNames(), c.stored);
  // A profile chosen on the page is what the record carries.
  const std::string name = context.record.GetText("watermarkName");
  // Only when the code is 8, as the cases expect after a stored profile is chosen, and the chosen
  // name is among the stored ones, is the stored binary value compared with the block taken from
  // the record.
  if (context.record.GetInt("watermarkCode") == 8 && std::find(c.stored.begin(), c.stored.end(), name) != c.stored.end())
    EXPECT_EQ(StoredProfile(context.record.GetText("watermarkName")), model::TakeWatermarkProfile(context.record));
}

// Shared by the cases that need one stored profile. Its style 1, size 100 and angle 30 are the
// values those cases expect back, for example after Standard.
const Profile kHausmarke{"Hausmarke", "INTERN", "DejaVu Sans", 1, 100, 30, 2};

// Scripts are joined from the message constants, and "expect messages N" counts every message
// shown since the sheet opened, not since the last check. In the first-page case the count goes 1,
// 2, 3 as "", "0" and "100" are typed, then stays 3 for the accepted "99". The 40-character case
// expects the first 31 characters, ABCDEFGHIJKLMNOPQRSTUVWXYZ01234, both in the list and as the
// stored name.
const OverlayCase kCases[] = {
    // ---- Overlay rows
    {"a ticked row without a name is switched off on leaving; an unticked row keeps its name and device",
     {},
     {{"overlayAllPages.enabled", 1}, {"overlayAllPages.device", 3}, {"overlayComplex.enabled", 1},
      {"overlayComplex.device", 2}, {"overlayFirst", 5}, {"overlayCycle", 7}, {"overlayOddPages.device", 4}},
     {{"overlayOddPages.overlayFile", "KEPT.OVL"}},
     "expect 1060 checked\nexpect 1061 enabled\nexpect 1062 selected \"DSK2:\"\nexpect 1075 enabled\n"
     "expect 1070 disabled\nexpect 1070 text \"KEPT.OVL\"\nexpect 1071 selected \"DSK3:\"\nexpect 1075 text \"5\"\n"
     "ok\n",
     {{"overlayAllPages.enabled", 0}, {"overlayAllPages.device", 0}, {"overlayComplex.enabled", 0},
      {"overlayComplex.device", 0}, {"overlayFirst", 1}, {"overlayCycle", 1}, {"overlayOddPages.enabled", 0},
      {"overlayOddPages.device", 4}},
     {{"overlayOddPages.overlayFile", "KEPT.OVL"}},
     {}},
    {"a row ticked, named and put on a disk; the device lists offer every device",
     {},
     {},
     {},
     "expect 1064 disabled\nclick 1063\nexpect 1064 enabled\nexpect 1065 enabled\n"
     "expect 1065 items \"SYS:\" \"DSK0:\" \"DSK1:\" \"DSK2:\" \"DSK3:\" \"DSK4:\" \"DSK5:\" \"DSK6:\" \"DSK7:\" "
     "\"DSK8:\" \"DSK9:\"\n"
     "type 1064 \"BRIEF.OVL\"\nselect 1065 \"DSK3:\"\nclick 1080\nok\n",
     {{"overlayFirstPage.enabled", 1}, {"overlayFirstPage.device", 4}, {"watermarkFirstPageOnly", 1}},
     {{"overlayFirstPage.overlayFile", "BRIEF.OVL"}},
     {}},
    {"a name that is not 8.3 keeps the page with one message until it is mended",
     {},
     {{"overlayEvenPages.enabled", 1}},
     {},
     "type 1067 \"ABCDEFGHI.TX\"\npage \"Schriftart\"\nexpect page \"Überlagerung\"\nexpect messages 1\n" + kFileName +
         "expect focus 1067\ntype 1067 \"ABCDEFGH.TX\"\npage \"Schriftart\"\nexpect page \"Schriftart\"\n"
         "expect messages 1\nok\n",
     {{"overlayEvenPages.enabled", 1}},
     {{"overlayEvenPages.overlayFile", "ABCDEFGH.TX"}},
     {}},
    {"the complex row's name is checked after the numbers",
     {},
     {{"overlayComplex.enabled", 1}},
     {{"overlayComplex.overlayFile", "ABCDEF.TEXT"}},
     "type 1075 \"\"\nexpect messages 1\n" + kRange99 +
         "ok\nexpect messages 2\n" + kRange99 + "expect focus 1075\ntype 1075 \"4\"\nexpect messages 2\n"
         "ok\nexpect messages 3\n" + kFileName + "expect focus 1073\ntype 1073 \"KOMPLEX\"\nok\n",
     {{"overlayComplex.enabled", 1}, {"overlayFirst", 4}},
     {{"overlayComplex.overlayFile", "KOMPLEX"}},
     {}},
    {"two wrong fields do not pull the focus back and forth: each tells once",
     {},
     {{"overlayComplex.enabled", 1}},
     {},
     "type 1073 \"ABCDEF.TEXT\"\ntype 1075 \"\"\nexpect messages 2\n" + kRange99 +
         "expect focus 1075\ntype 1075 \"3\"\nfocus 1073\ntype 1073 \"KOMPLEX\"\nfocus 1077\nexpect messages 2\nok\n",
     {{"overlayComplex.enabled", 1}, {"overlayFirst", 3}},
     {{"overlayComplex.overlayFile", "KOMPLEX"}},
     {}},
    {"without the printer's disk every overlay control is disabled and a wrong name there does not hold the page",
     {},
     {{"optionalDisk", 0}, {"overlayAllPages.enabled", 1}, {"overlayComplex.enabled", 1}, {"overlayFirst", 0}},
     {{"overlayAllPages.overlayFile", "ABCDEFGHIJK"}, {"overlayComplex.overlayFile", "X.OVL"}},
     "expect 1060 disabled\nexpect 1061 disabled\nexpect 1062 disabled\nexpect 1063 disabled\n"
     "expect 1066 disabled\nexpect 1069 disabled\nexpect 1072 disabled\nexpect 1073 disabled\nexpect 1074 disabled\n"
     "expect 1075 disabled\nexpect 1076 disabled\nexpect 1077 disabled\nexpect 1078 disabled\n"
     "expect 1079 enabled\nexpect 1082 enabled\nexpect 1084 enabled\n"
     "page \"Schriftart\"\nexpect page \"Schriftart\"\nexpect messages 0\nok\n",
     {{"overlayAllPages.enabled", 1}, {"overlayComplex.enabled", 1}, {"overlayFirst", 0}},
     {{"overlayAllPages.overlayFile", "ABCDEFGHIJK"}, {"overlayComplex.overlayFile", "X.OVL"}},
     {}},
    {"first page: deleting the digits, 0 and 100 show the range message at once; 1 and 99 are taken",
     {},
     {{"overlayComplex.enabled", 1}, {"overlayFirst", 5}, {"overlayCycle", 7}},
     {{"overlayComplex.overlayFile", "KOMPLEX.OVL"}},
     "expect 1076 range 1 99\ntype 1075 \"\"\nexpect messages 1\n" + kRange99 +
         "expect focus 1075\ntype 1075 \"0\"\nexpect messages 2\ntype 1075 \"100\"\nexpect messages 3\n"
         "type 1075 \"99\"\ntype 1077 \"1\"\nexpect messages 3\nspin 1078 down\nexpect 1077 text \"1\"\n"
         "spin 1078 up\nexpect 1077 text \"2\"\nok\n",
     {{"overlayFirst", 99}, {"overlayCycle", 2}, {"overlayComplex.enabled", 1}},
     {},
     {}},
    {"after the leave check's range message the next wrong typing stays quiet once",
     {},
     {{"overlayComplex.enabled", 1}, {"overlayCycle", 7}},
     {{"overlayComplex.overlayFile", "KOMPLEX.OVL"}},
     "type 1077 \"\"\nexpect messages 1\npage \"Schriftart\"\nexpect page \"Überlagerung\"\nexpect messages 2\n"
     "expect focus 1077\ntype 1077 \"0\"\nexpect messages 2\ntype 1077 \"0\"\nexpect messages 3\n"
     "type 1077 \"12\"\npage \"Schriftart\"\nexpect page \"Schriftart\"\nok\n",
     {{"overlayCycle", 12}},
     {},
     {}},
    {"the download program that is not installed is reported", {}, {}, {},
     "click 1084\nexpect message \"HALVOR-KVX Download Manager kann nicht gestartet werden.\"\nok\n", {}, {}, {}},

    // ---- Watermark choice on the page
    {"Kein: edit and delete disabled; a predefined text: delete disabled; its text is its name",
     {},
     {},
     {},
     "expect 1079 items " + kPredefined + "\nexpect 1079 selected \"Kein\"\nexpect 1081 disabled\n"
         "expect 1083 disabled\nexpect 1082 enabled\nselect 1079 \"VERTRAULICH\"\nexpect 1081 enabled\n"
         "expect 1083 disabled\nok\n",
     {{"watermarkCode", 2}, {"watermarkAngle", 45}, {"watermarkSize", 72}, {"watermarkIntensity", 50}},
     {{"watermarkName", "VERTRAULICH"}, {"watermarkText", "VERTRAULICH"}, {"watermarkFont", "Courier New"}},
     {}},
    {"VERTRAULICH with a stored profile of that name takes its parameters",
     {{"VERTRAULICH", "GEHEIM", "DejaVu Sans", 2, 90, 30, 1}},
     {},
     {},
     "expect 1079 items " + kPredefined + "\nselect 1079 \"VERTRAULICH\"\nexpect 1083 disabled\nok\n",
     {{"watermarkCode", 2}, {"watermarkAngle", 30}, {"watermarkSize", 90}, {"watermarkColor", 1}},
     {{"watermarkText", "GEHEIM"}, {"watermarkFont", "DejaVu Sans"}},
     {"VERTRAULICH"}},
    {"a stored profile is listed after the predefined texts and chosen with edit and delete",
     {kHausmarke},
     {},
     {},
     "expect 1079 items " + kPredefined + " \"Hausmarke\"\nselect 1079 \"Hausmarke\"\nexpect 1081 enabled\n"
         "expect 1083 enabled\nok\n",
     {{"watermarkCode", 8}, {"watermarkAngle", 30}, {"watermarkStyle", 1}},
     {{"watermarkName", "Hausmarke"}, {"watermarkText", "INTERN"}},
     {"Hausmarke"}},
    {"no choice yet becomes Kein", {}, {{"watermarkCode", -1}}, {{"watermarkName", "Alt"}},
     "expect 1079 selected \"Kein\"\nok\n", {{"watermarkCode", 1}}, {{"watermarkName", "Kein"}}, {}},
    {"a profile deleted elsewhere shows Kein and keeps the code", {}, {{"watermarkCode", 8}},
     {{"watermarkName", "Weg"}}, "expect 1079 selected \"Kein\"\nexpect 1081 disabled\nok\n",
     {{"watermarkCode", 8}}, {{"watermarkName", "Kein"}, {"watermarkText", "Kein"}}, {}},
    {"deleting a stored profile removes it and chooses Kein",
     {kHausmarke, {"Zweite", "X", "DejaVu Sans", 0, 72, 45, 0}},
     {{"watermarkCode", 8}},
     {{"watermarkName", "Hausmarke"}},
     "expect 1079 selected \"Hausmarke\"\nclick 1083\nexpect 1079 items " + kPredefined +
         " \"Zweite\"\nexpect 1079 selected \"Kein\"\nexpect 1081 disabled\nexpect 1083 disabled\nok\n",
     {{"watermarkCode", 1}},
     {{"watermarkName", "Kein"}},
     {"Zweite"}},

    // ---- Adding
    {"adding refuses predefined names in any case, Kein in any case, an empty name or text; cancel puts the block back",
     {},
     {},
     {},
     "click 1082\nexpect dialog 115\nexpect 1360 enabled\nexpect 1360 text \"Wasserzeichen\"\n"
     "expect 1361 text \"Wasserzeichen\"\nexpect 1366 text \"45\"\nexpect 1372 disabled\nexpect 1372 unchecked\n"
     "expect 1371 checked\nexpect 1373 checked\nexpect 1375 disabled\nexpect 1367 range 0 359\n"
     "expect 1365 range 4 350\nexpect 1376 range -306 306\nexpect 1378 range -396 396\nexpect 1370 range 0 100\n"
     "type 1360 \"vertraulich\"\nok\nexpect dialog 115\n" + kDuplicate + "expect focus 1360\n"
         "type 1360 \"Test\"\nok\n" + kDuplicate + "type 1360 \"kEiN\"\nok\n" + kKeiner +
         "type 1360 \"KEIN\"\nok\n" + kKeiner + "type 1360 \"\"\nok\n" + kSpaces + "expect focus 1360\n"
         "type 1360 \"Mein Zeichen\"\ntype 1361 \"\"\nok\n" + kSpaces + "expect focus 1361\nexpect messages 6\n"
         "select 1363 \"Kursiv\"\ncancel\nexpect dialog 106\nexpect 1079 selected \"Kein\"\nok\n",
     {{"watermarkCode", 1}, {"watermarkStyle", 0}},
     {{"watermarkName", "Kein"}, {"watermarkText", "Kein"}},
     {}},
    {"a 40-character name is stored cut to 31 and chosen",
     {},
     {},
     {},
     "click 1082\ntype 1360 \"ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789ABCD\"\ntype 1361 \"Streng geheim\"\n"
     "select 1362 \"Liberation Mono\"\nselect 1363 \"Fett und Kursiv\"\ntype 1364 \"120\"\ntype 1366 \"30\"\n"
     "click 1371\nclick 1374\ntype 1375 \"-20\"\ntype 1377 \"15\"\nok\nexpect dialog 106\n"
     "expect 1079 selected \"ABCDEFGHIJKLMNOPQRSTUVWXYZ01234\"\nexpect 1081 enabled\nexpect 1083 enabled\nok\n",
     {{"watermarkCode", 8}, {"watermarkAngle", 30}, {"watermarkSize", 120}, {"watermarkStyle", 3},
      {"watermarkBackground", 0}, {"watermarkPositionMode", 1}, {"watermarkOffsetX", -20},
      {"watermarkOffsetY", 15}, {"watermarkFontData", 0}},
     {{"watermarkName", "ABCDEFGHIJKLMNOPQRSTUVWXYZ01234"}, {"watermarkText", "Streng geheim"},
      {"watermarkFont", "Liberation Mono"}},
     {"ABCDEFGHIJKLMNOPQRSTUVWXYZ01234"}},
    {"the angle up-down stops at 359 while 360 typed is accepted; 361 is not",
     {},
     {},
     {},
     "click 1082\ntype 1366 \"358\"\nspin 1367 up\nexpect 1366 text \"359\"\nspin 1367 up\nexpect 1366 text \"359\"\n"
     "type 1366 \"361\"\n" + Range(0, 360) + "expect focus 1366\ntype 1366 \"360\"\nexpect messages 1\nok\n"
         "expect dialog 106\nok\n",
     {{"watermarkAngle", 360}, {"watermarkCode", 8}},
     {{"watermarkName", "Wasserzeichen"}},
     {"Wasserzeichen"}},
    {"size: a single digit typed stays quiet until Speichern; 351 is reported at once",
     {},
     {},
     {},
     "click 1082\ntype 1360 \"Gross\"\ntype 1364 \"3\"\nexpect messages 0\ntype 1364 \"351\"\n" + Range(4, 350) +
         "type 1364 \"3\"\nexpect messages 1\nok\nexpect dialog 115\nexpect messages 2\n" + Range(4, 350) +
         "expect focus 1364\ntype 1364 \"a5\"\nok\nexpect messages 4\n" + Range(4, 350) +
         "type 1364 \"40\"\nok\nok\n",
     {{"watermarkSize", 40}, {"watermarkCode", 8}},
     {{"watermarkName", "Gross"}},
     {"Gross"}},
    {"an x offset left out of range in centre mode is refused; its edit is enabled to take the focus",
     {},
     {},
     {},
     "click 1082\ntype 1360 \"Versatz\"\nclick 1374\nexpect 1375 enabled\nexpect 1384 enabled\n"
     "type 1375 \"-307\"\n" + Range(-306, 306) + "click 1373\nexpect 1375 disabled\nexpect 1376 disabled\n"
         "ok\nexpect messages 2\n" + Range(-306, 306) + "expect dialog 115\nexpect 1375 enabled\n"
         "expect 1376 enabled\nexpect focus 1375\ntype 1375 \"-306\"\nok\nok\n",
     {{"watermarkOffsetX", -306}, {"watermarkPositionMode", 0}},
     {{"watermarkName", "Versatz"}},
     {"Versatz"}},
    {"colour printer: red disables the intensity, black enables it",
     {},
     {},
     {},
     "click 1082\ntype 1360 \"Farbig\"\nexpect 1368 items \"Schwarz\" \"Rot\" \"Grün\" \"Gelb\" \"Blau\"\n"
     "expect 1368 selected \"Schwarz\"\nexpect 1363 items \"Normal\" \"Fett\" \"Kursiv\" \"Fett und Kursiv\"\n"
     "expect 1369 enabled\nselect 1368 \"Rot\"\nexpect 1369 disabled\nexpect 1370 disabled\nexpect 1382 disabled\n"
     "select 1368 \"Schwarz\"\nexpect 1369 enabled\nexpect 1382 enabled\nselect 1368 \"Blau\"\nok\nok\n",
     {{"watermarkColor", 4}},
     {},
     {"Farbig"}},

    {"an intensity out of range holds up Speichern only while black uses it",
     {},
     {},
     {},
     "click 1082\ntype 1360 \"Farbig\"\ntype 1369 \"150\"\n" + Range(0, 100) +
         "select 1368 \"Rot\"\nexpect 1369 disabled\nok\nexpect messages 1\nexpect dialog 106\nok\n",
     {{"watermarkColor", 1}, {"watermarkIntensity", 50}},  // the new watermark's, not the 150 typed
     {},
     {"Farbig"}},

    // ---- Editing
    {"monochrome printer: the colour list is hidden and the intensity stays enabled",
     {{"Rot", "ROT", "DejaVu Sans", 0, 72, 45, 1}},
     {{"colorDevice", 0}, {"watermarkCode", 8}},
     {{"watermarkName", "Rot"}},
     "click 1081\nexpect 1368 hidden\nexpect 1383 hidden\nexpect 1369 enabled\nexpect 1370 enabled\n"
     "expect 1382 enabled\ncancel\nok\n",
     {{"watermarkColor", 1}},
     {{"watermarkText", "ROT"}},
     {"Rot"}},
    {"editing a stored profile opened in red on a colour printer starts with the intensity disabled",
     {{"Rot", "ROT", "DejaVu Sans", 0, 72, 45, 1}},
     {{"watermarkCode", 8}},
     {{"watermarkName", "Rot"}},
     "click 1081\nexpect 1360 disabled\nexpect 1368 selected \"Rot\"\nexpect 1369 disabled\n"
     "expect 1362 selected \"DejaVu Sans\"\ncancel\nok\n",
     {{"watermarkColor", 1}},
     {},
     {"Rot"}},
    {"Standard on a stored profile brings back the values it was opened with",
     {kHausmarke},
     {{"watermarkCode", 8}},
     {{"watermarkName", "Hausmarke"}},
     "click 1081\nexpect 1360 text \"Hausmarke\"\nexpect 1361 text \"INTERN\"\nexpect 1366 text \"30\"\n"
     "type 1361 \"ANDERS\"\ntype 1366 \"90\"\nselect 1363 \"Kursiv\"\nselect 1368 \"Rot\"\nexpect 1369 disabled\n"
     "click 1380\nexpect 1361 text \"INTERN\"\nexpect 1366 text \"30\"\nexpect 1363 selected \"Fett\"\n"
     "expect 1368 selected \"Grün\"\nexpect 1369 disabled\nok\nok\n",
     {{"watermarkStyle", 1}, {"watermarkColor", 2}, {"watermarkAngle", 30}, {"watermarkSize", 100}},
     {{"watermarkText", "INTERN"}},
     {"Hausmarke"}},
    {"editing a predefined text keeps its name and stores a profile of it; Standard gives its defaults",
     {},
     {{"watermarkCode", 3}},
     {{"watermarkName", "KOPIEREN"}},
     "click 1081\nexpect 1360 disabled\nexpect 1360 text \"KOPIEREN\"\nexpect 1361 text \"KOPIEREN\"\n"
     "type 1366 \"10\"\nselect 1363 \"Fett\"\nclick 1380\nexpect 1363 selected \"Normal\"\n"
     "expect 1366 text \"45\"\ntype 1366 \"10\"\nok\nexpect 1079 selected \"KOPIEREN\"\nexpect 1083 disabled\n"
     "expect 1079 items " + kPredefined + "\nok\n",
     {{"watermarkCode", 3}, {"watermarkAngle", 10}, {"watermarkStyle", 0}},
     {{"watermarkName", "KOPIEREN"}, {"watermarkText", "KOPIEREN"}},
     {"KOPIEREN"}},
    {"cancelling the editor puts back what it changed",
     {kHausmarke},
     {{"watermarkCode", 8}},
     {{"watermarkName", "Hausmarke"}},
     "click 1081\nselect 1363 \"Kursiv\"\nclick 1371\nclick 1374\ncancel\nexpect 1079 selected \"Hausmarke\"\nok\n",
     {{"watermarkStyle", 1}, {"watermarkBackground", 1}, {"watermarkPositionMode", 0}},
     {},
     {"Hausmarke"}},
};

// Test names may hold only letters, digits and underscores, so cases are named Case0, Case1, ...
// by index.
INSTANTIATE_TEST_SUITE_P(Overlay, OverlayScriptTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<OverlayCase>& info) {
                           return "Case" + std::to_string(info.index);
                         });

// A profile stored by another program under a name longer than a record
// holds is listed whole; chosen, the record names it cut, so deleting finds
// no such value: the list stays as it was and the choice goes to Kein.
TEST_F(OverlayScriptTest, AFailedDeletionKeepsTheListAndChoosesKein) {
  // 40 characters, more than the 31 a record's name keeps, as the 40-character adding case shows.
  const std::string longName(40, 'L');
  SettingsRecord block = BaseRecord();
  block.SetText("watermarkName", longName);
  // The bytes are taken from a record's block, but the value is written below under the whole
  // 40-character name.
  const model::WatermarkProfile profile = model::TakeWatermarkProfile(block);
  {
    reg::RegKey key;
    // Written straight to the key rather than through SaveWatermarkProfile; the key object goes
    // out of scope before the sheet opens.
    ASSERT_EQ(key.Create(kProfilesKey), reg::kRegOk);
    ASSERT_EQ(key.SetBinary(longName, std::string(profile.begin(), profile.end())), reg::kRegOk);
  }
  app::DriverContext context;
  context.record = BaseRecord();
  std::string failure;
  // The list expected after the deletion is the same as the list before it, long name included.
  const std::string items = "expect 1079 items " + kPredefined + " \"" + longName + "\"\n";
  EXPECT_EQ(RunSheet(context,
                     "select 1079 \"" + longName + "\"\nexpect 1083 enabled\nclick 1083\n" + items +
                         "expect 1079 selected \"Kein\"\nexpect 1081 disabled\nexpect 1083 disabled\nok\n",
                     failure),
            ui::kIdOk);
  EXPECT_EQ(failure, "");
  // After the deletion the record is set back to code 1 with the name Kein.
  EXPECT_EQ(context.record.GetInt("watermarkCode"), 1);
  EXPECT_EQ(context.record.GetText("watermarkName"), "Kein");
  // The stored value is still there under its whole name.
  EXPECT_EQ(StoredNames(), std::vector<std::string>{longName});
}

// The download button starts the maker's program with the argument 1.
TEST_F(OverlayScriptTest, DownloadProgramStartedWithOne) {
  // Created in the fixture's temporary directory; it records the arguments it is started with.
  test_support::RecordingProgram program(dir_.path());
  reg::RegKey key;
  // The unnamed value of this App Paths entry holds the program's path in quotes. Without the
  // entry, the table case expects the message that the program cannot be started.
  ASSERT_EQ(key.Create("SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Paths\\HKProfDl.exe"), reg::kRegOk);
  ASSERT_EQ(key.SetString("", "\"" + program.Path() + "\""), reg::kRegOk);
  app::DriverContext context;
  context.record = BaseRecord();
  std::string failure;
  // No message may appear, unlike the table case where the program is not registered.
  EXPECT_EQ(RunSheet(context, "click 1084\nexpect messages 0\nok\n", failure), ui::kIdOk);
  EXPECT_EQ(failure, "");
  // WaitForArguments gives one argument per line, so the single argument 1 reads "1\n".
  EXPECT_EQ(program.WaitForArguments(), "1\n");
}

// The 8.3 rule as the page applies it when a name edit loses the focus and
// when the page is left.
TEST_F(OverlayScriptTest, FileNamesFollowTheEightDotThreeRule) {
  // The cases show the rule. Without a dot, up to nine characters pass (ABCDEFGHI) and ten fail.
  // With a dot, the extension may have at most three characters, so ABCDEF.TEXT fails. An empty
  // name passes.
  struct Case {
    const char* name;
    bool ok;
  } cases[] = {
      {"ABCDEFGH.TXT", true}, {"ABCDEFGHI.TX", false},  // the dot counts with the nine
      {"ABCDEF.TEXT", false}, {"ABCDEFGHI", true},     {"ABCDEFGHIJ", false},
      {"", true},            {"A\\B.CDEF\\XY", false},  // the only dot in a directory part
  };
  for (const Case& c : cases) {
    // Each name is tried on both checks, each with a fresh context and sheet.
    for (bool onLeaving : {false, true}) {
      app::DriverContext context;
      context.record = BaseRecord();
      // Two rows are ticked and the second already holds an accepted name, so only the typed name
      // can raise the message.
      context.record.SetInt("overlayAllPages.enabled", 1);
      context.record.SetInt("overlayFirstPage.enabled", 1);
      context.record.SetText("overlayFirstPage.overlayFile", "OK.OVL");
      // Scripts write a backslash as \\.
      std::string name;
      // Each backslash in the name is doubled for the script, and every other character is copied
      // as it is.
      for (const char* p = c.name; *p; ++p) name += *p == '\\' ? std::string("\\\\") : std::string(1, *p);
      std::string script = "type 1061 \"" + name + "\"\n";
      // "focus 1064" moves the focus off the name edit while staying on the page; "page" leaves
      // the page.
      script += onLeaving ? "page \"Schriftart\"\n" : "focus 1064\n";
      if (c.ok) {
        script += "expect messages 0\n";
      } else {
        // A refused name gives one message and puts the focus back on the edit. The edit is then
        // cleared, which passes, so OK can close the sheet.
        script += "expect messages 1\n" + kFileName + "expect focus 1061\ntype 1061 \"\"\n";
      }
      script += "ok\n";
      std::string failure;
      EXPECT_EQ(RunSheet(context, script, failure), ui::kIdOk) << c.name;
      EXPECT_EQ(failure, "") << c.name << (onLeaving ? " on leaving" : " on focus loss");
      // The name is compared only for accepted, non-empty names; the script clears a refused one
      // before OK.
      if (c.ok && *c.name) EXPECT_EQ(context.record.GetText("overlayAllPages.overlayFile"), c.name);
    }
  }
}

}  // namespace
