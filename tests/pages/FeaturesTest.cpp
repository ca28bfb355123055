// The Features page and its graphics, halftone, PostScript and document
// options dialogs as a user drives them: UI scripts on a sheet holding the
// page, in process, against fixture PPDs (a colour printer whose toner saver
// is translated "Ein"/"Aus", a monochrome one) and the example PPDs. The
// dialogs are opened from the page's buttons, as a user opens them.
#include <cstring>
#include <fstream>
#include <memory>
#include <ostream>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "app/DriverContext.h"
#include "pages/ColorTestSupport.h"
#include "pages/features/ColorSetStore.h"
#include "pages/DriverWindow.h"
#include "pages/features/Features.h"
#include "platform/loop/MessageLoop.h"
#include "platform/ui/PropertySheet.h"
#include "platform/ui/Ui.h"
#include "platform/ui/headless/HeadlessBackend.h"
#include "ppd/PpdCompiler.h"
#include "ppd/PpdImage.h"
#include "support/TempDir.h"
#include "support/PageScript.h"
#include "support/Watchdog.h"

using platform::ui::headless::HeadlessBackend;
namespace ui = platform::ui;
using namespace std::chrono_literals;
using ::testing::IsEmpty;
using Fields = std::vector<std::pair<const char*, int>>;
using Texts = std::vector<std::pair<const char*, const char*>>;

namespace {

// Fixture PPDs are told apart by name: a name starting with "features" (for example
// "features-mono.ppd") or exactly "layout.ppd" is read from tests/pages/fixtures, and any other
// (for example "KVXCL24.ppd") from examples.
std::string PpdPath(const std::string& name) {
  // rfind with a start position of 0 can only match at position 0, so this is a starts-with test:
  // "features.ppd" and "features-noresolution.ppd" pass, "KVXCL24.ppd" does not.
  if (name.rfind("features", 0) == 0) return std::string(PSDLG_SOURCE_DIR) + "/tests/pages/fixtures/" + name;
  if (name == "layout.ppd") return std::string(PSDLG_SOURCE_DIR) + "/tests/pages/fixtures/" + name;
  return std::string(PSDLG_SOURCE_DIR) + "/examples/" + name;
}

// A record as the driver sends it for a colour printer at 600 dpi with the
// automatic colour set, one collated copy at 100 %.
SettingsRecord BaseRecord(const Fields& fields, const Texts& texts) {
  // The defaults are written first and the case's fields and texts after them, so a case naming
  // the same field replaces the default. For example, "Draft gives 600 dpi" sends resolutionDpi
  // 1200 over the default 600, so the 600 that comes back must have been written by the page.
  SettingsRecord r;
  for (auto [name, value] :
       Fields{{"colorDevice", 1}, {"resolutionCode", 2}, {"resolutionDpi", 600}, {"colorSetCode", 1},
              {"copies", 1}, {"scaling", 100}, {"collate", 1}, {"printableAreaMargins", 1}, {"jobTimeout", 0}})
    r.SetInt(name, value);
  // The name matches colorSetCode 1, which is why the page cases expect "Automatisch" selected in
  // list 1042 when they send nothing.
  r.SetText("colorSetName", "Automatisch");
  r.SetText("printerName", "Farbdrucker");
  for (auto [name, value] : fields) r.SetInt(name, value);
  for (auto [name, text] : texts) r.SetText(name, text);
  return r;
}

// Every field the page and its four dialogs may write.
const std::set<std::string> kPageFields = {
    "resolutionCode", "resolutionDpi", "colorSetName", "colorSetCode", "colorModel", "negativeImage",
    "defaultHalftone", "printQuality", "graphicsReservedFlag", "tonerSaver", "mirrorImage", "rotation",
    "printableAreaMargins", "halftoneImages", "halftoneText", "halftoneGraphics", "dscEnabled",
    "allowAppPostScript", "printPsErrors", "useExternalHeader", "externalHeaderPath", "eodMode", "eodPosition",
    "jobTimeout", "collate", "copies", "scaling", "proofAndPrint", "proofFileName", "emailNotify", "emailAddress",
    // the words a stored colour set brings along
    "colorSetSpare", "colorSeparations", "iccMatching", "crdMatching", "rgbSource", "colorSimulation",
    "destinationProfile", "crdDefault", "crdImages", "crdText", "crdGraphics", "crdColorSpace"};

// The set "Büro" stored for the printer of BaseRecord.
const Fields kStoredSet = {{"colorSeparations", 1}, {"iccMatching", 1}, {"crdMatching", 0}, {"rgbSource", 102},
                           {"colorSimulation", 114}, {"destinationProfile", 137}, {"crdDefault", 1},
                           {"crdImages", 4}, {"crdText", 2}, {"crdGraphics", 3}, {"crdColorSpace", 125}};

// One scripted scenario. The four tables below share this shape and the single Runs test, so a new
// scenario is added as a row, not as a new test.
struct FeaturesCase {
  const char* what;
  const char* ppd;     // "" for no PPD database
  Fields sent;         // fields set in the record before the page opens
  Texts sentTexts;     // text fields set before
  const char* script;  // must press OK on the sheet at its end
  Fields returned;     // fields expected afterwards
  Texts returnedTexts; // text fields expected afterwards
};

// Makes gtest print a failing parameter as its description, not as a dump of the struct's bytes.
void PrintTo(const FeaturesCase& c, std::ostream* os) { *os << c.what; }

// Header files for the open-file dialog: "$DIR/KOPF.PS" fits the record,
// "$DIR/" + kLongHeader does not.
const char* const kLongHeader = "Abteilung Vertrieb und Marketing/Kopfzeilen/Briefkopf.ps";

// Each case gets a fresh temporary folder with two header files, a temporary registry that holds
// the stored colour set "Büro", and a watchdog set to 20 seconds.
class FeaturesScriptTest : public ::testing::TestWithParam<FeaturesCase> {
 protected:
  void SetUp() override {
    // Resets the current message loop before each case; RunFeaturesPage does the same before its
    // own run.
    platform::loop::MessageLoop::Current().Reset();
    // Expand substitutes this path for "$DIR". With an empty path, "$DIR/KOPF.PS" would turn into
    // "/KOPF.PS" and the header cases would point outside the folder.
    ASSERT_FALSE(dir_.path().empty());
    // Creates the nested folders of kLongHeader so the file dialog script can name an existing
    // file.
    std::filesystem::create_directories(dir_.File("Abteilung Vertrieb und Marketing/Kopfzeilen"));
    // Both header files get the same content. What counts for the cases is only whether their full
    // paths fit the 63 characters the record holds.
    for (const std::string name : {"KOPF.PS", kLongHeader}) std::ofstream(dir_.File(name)) << "%!PS\n";
    // The name is held with the single byte 0xFC. The cases expect that same byte string back in
    // colorSetName after choosing the set in the list.
    SettingsRecord stored = BaseRecord(kStoredSet, {{"colorSetName", "B\xFCro"}});
    // The case "choosing a stored colour set loads its settings" expects colorSetCode 0 on return,
    // so storing 5 here shows that the code is not taken from the stored record.
    stored.SetInt("colorSetCode", 5);  // a stored set loads as code 0 whatever it holds
    // The record is stored in the temporary registry of registry_, so the set appears after the
    // PPD's sets in list 1042 of every case in this fixture.
    ASSERT_TRUE(features::StoreColorSet(stored, "B\xFCro", features::PackColorSetRecord(stored)));
  }
  // The text with "$DIR" replaced by the folder of the header files.
  std::string Expand(std::string text) const {
    // Each pass replaces the first "$DIR" left in the text (4 characters) with the folder path,
    // until find reports npos.
    for (size_t at; (at = text.find("$DIR")) != std::string::npos;) text.replace(at, 4, dir_.path());
    return text;
  }
  // The members are built before SetUp runs and destroyed after each case, so the folder, the
  // registry and the time limit are all per case.
  test_support::TempDir dir_{"features-test"};
  color_test::TempRegistry registry_;
  test_support::Watchdog watchdog_{20s};
};

// Help requests go to the application object; a bare one is enough here.
class TestApp : public ui::WinApp {};

// Opens the Features page on the case's record, runs its script through the sheet, then checks the
// listed fields and that nothing outside kPageFields changed.
TEST_P(FeaturesScriptTest, Runs) {
  const FeaturesCase& c = GetParam();
  // An empty ppd string (its first character is the terminator) runs the page with no PPD database
  // at all.
  ppd::PpdDatabase* db = *c.ppd ? ppd::PpdCompiler::Build(PpdPath(c.ppd).c_str()) : nullptr;
  // Only a named PPD must compile; with no name a null database is the intended input.
  if (*c.ppd) {
    ASSERT_NE(db, nullptr) << c.ppd;
  }
  TestApp app;
  app::DriverContext context;
  context.record = BaseRecord(c.sent, c.sentTexts);
  // Guards the premises of the header cases. With KOPF.PS, the expanded path plus its terminating
  // zero must fit the record's 64 bytes; with kLongHeader, it must be longer than 63 characters. A
  // deep temporary folder could break the first.
  ASSERT_LT(Expand("$DIR/KOPF.PS").size(), 64u);
  ASSERT_GT(Expand("$DIR/").size() + std::strlen(kLongHeader), 63u);
  context.database = db;
  // A copy taken before the page opens, kept as the baseline for FieldsChangedBesides.
  const SettingsRecord sent = context.record;
  CFeatures page(context);
  // The script is expanded first, so "file" and "expect 1325 text" lines name the real temporary
  // folder.
  const int result = test_support::RunPagesScript(Expand(c.script), {&page});
  // Freed right after the run; the checks below read only context.record.
  ppd::PpdImage::Free(db);
  EXPECT_EQ(result, ui::kIdOk);
  // Only the fields a case lists are compared. Any other field the page writes is still bounded by
  // kPageFields below.
  for (auto [name, value] : c.returned) EXPECT_EQ(context.record.GetInt(name), value) << name;
  // Expected texts are expanded too, so "$DIR/KOPF.PS" is compared with the real path the browse
  // button wrote.
  for (auto [name, text] : c.returnedTexts) EXPECT_EQ(context.record.GetText(name), Expand(text)) << name;
  // Lists the fields outside kPageFields that differ from what was sent. For example, optionalDisk
  // is sent by the document cases but is not a page field, so the page must leave it as it came.
  EXPECT_THAT(test_support::FieldsChangedBesides(sent, context.record, kPageFields), IsEmpty());
}

// Stringizes both bounds into one script line. For example, RANGE(0, 3000) gives an expect-message
// line for "… zwischen 0 und 3000", which adjacent literals then join into the script.
#define RANGE(low, high) "expect message \"Der Wert ist außerhalb des Bereichs zwischen " #low " und " #high "\"\n"

// Cases on the page itself. Buttons 1041, 1046 and 1047 open dialogs 111, 113 and 114, and the
// page is dialog 105. The resolution list writes code and dpi in pairs: 300 dpi 1/300, 600 dpi
// 2/600, 1200 dpi 3/1200, Entwurf 5/600, Standard 6/1200 and Hohe Qualität 7/1200.
const FeaturesCase kPageCases[] = {
    // Resolution list: PPD order, the record's choice selected, dpi by code.
    {"the resolutions in PPD order; 600 dpi chosen", "features.ppd", {}, {},
     "expect 1040 items \"300 dpi\" \"600 dpi\" \"1200 dpi\" \"Entwurf\" \"Standard\" \"Hohe Qualität\"\n"
     "expect 1040 selected \"600 dpi\"\n"
     "select 1040 \"600 dpi\"\nok\n",
     {{"resolutionCode", 2}, {"resolutionDpi", 600}}},
    {"Standard gives 1200 dpi", "features.ppd", {}, {}, "select 1040 \"Standard\"\nok\n",
     {{"resolutionCode", 6}, {"resolutionDpi", 1200}}},
    {"HighQuality gives 1200 dpi", "features.ppd", {}, {}, "select 1040 \"Hohe Qualität\"\nok\n",
     {{"resolutionCode", 7}, {"resolutionDpi", 1200}}},
    {"Draft gives 600 dpi", "features.ppd", {{"resolutionDpi", 1200}}, {}, "select 1040 \"Entwurf\"\nok\n",
     {{"resolutionCode", 5}, {"resolutionDpi", 600}}},
    {"300dpi gives 300 dpi", "features.ppd", {}, {}, "select 1040 \"300 dpi\"\nok\n",
     {{"resolutionCode", 1}, {"resolutionDpi", 300}}},
    {"1200dpi gives 1200 dpi", "features.ppd", {{"resolutionCode", 6}}, {},
     "expect 1040 selected \"Standard\"\nselect 1040 \"1200 dpi\"\nok\n",
     {{"resolutionCode", 3}, {"resolutionDpi", 1200}}},

    // The toner saver prunes the resolutions, also with a translated PPD.
    {"toner saver on (translated Ein): 1200 dpi is not offered", "features.ppd", {{"tonerSaver", 1}}, {},
     "expect 1040 items \"300 dpi\" \"600 dpi\" \"Entwurf\" \"Standard\" \"Hohe Qualität\"\n"
     "expect 1040 selected \"600 dpi\"\nok\n",
     {{"tonerSaver", 1}, {"resolutionCode", 2}}},
    {"toner saver on (PPD translating True as True)", "KVXCL24.ppd", {{"tonerSaver", 1}}, {},
     "expect 1040 items \"300 dpi\" \"600 dpi\"\nok\n", {{"tonerSaver", 1}}},
    {"toner saver off: the forbidden resolution is there", "KVXML16.ppd", {{"colorDevice", 0}}, {},
     "expect 1040 items \"300 dpi\" \"600 dpi\"\nok\n", {{"tonerSaver", 0}}},
    {"switching the toner saver off in the graphics dialog brings 1200 dpi back", "features.ppd",
     {{"tonerSaver", 1}}, {},
     "expect 1040 items \"300 dpi\" \"600 dpi\" \"Entwurf\" \"Standard\" \"Hohe Qualität\"\n"
     "click 1041\nexpect dialog 111\n"
     "expect 1264 enabled\nexpect 1264 checked\nclick 1264\nok\n"
     "expect dialog 105\n"
     "expect 1040 items \"300 dpi\" \"600 dpi\" \"1200 dpi\" \"Entwurf\" \"Standard\" \"Hohe Qualität\"\n"
     "select 1040 \"1200 dpi\"\nok\n",
     {{"tonerSaver", 0}, {"resolutionCode", 3}, {"resolutionDpi", 1200}}},
    {"switching the toner saver on removes 1200 dpi; Cancel changes nothing", "features.ppd", {}, {},
     "click 1041\nclick 1264\ncancel\n"
     "expect 1040 items \"300 dpi\" \"600 dpi\" \"1200 dpi\" \"Entwurf\" \"Standard\" \"Hohe Qualität\"\n"
     "click 1041\nclick 1264\nok\n"
     "expect 1040 items \"300 dpi\" \"600 dpi\" \"Entwurf\" \"Standard\" \"Hohe Qualität\"\nok\n",
     {{"tonerSaver", 1}}},

    // Monochrome device.
    {"a monochrome printer hides and disables the colour sets; resolutions work", "features-mono.ppd",
     {{"colorDevice", 0}, {"colorModel", 1}, {"colorSetCode", 3}}, {},
     "expect 1048 hidden\nexpect 1048 disabled\nexpect 1042 hidden\nexpect 1042 disabled\n"
     "expect 1043 hidden\nexpect 1043 disabled\n"
     "expect 1041 visible\nexpect 1046 visible\nexpect 1047 visible\n"
     // 150dpi has no translation: listed under its keyword.
     "expect 1040 items \"150dpi\" \"600 dpi\" \"1200 dpi\"\nselect 1040 \"1200 dpi\"\nok\n",
     {{"resolutionCode", 3}, {"resolutionDpi", 1200}, {"colorModel", 1}, {"colorSetCode", 3}},
     {{"colorSetName", "Automatisch"}}},
    {"a colour printer shows the colour sets", "features.ppd", {}, {},
     "expect 1048 visible\nexpect 1042 visible\nexpect 1043 enabled\nok\n", {}},
    {"the colour sets: the PPD's in PPD order, then the stored ones", "features.ppd", {}, {},
     "expect 1042 items \"Automatisch\" \"Graustufen\" \"Foto\" \"Alles schwarz\" \"Büro\"\n"
     "expect 1042 selected \"Automatisch\"\nok\n",
     {{"colorSetCode", 1}}, {{"colorSetName", "Automatisch"}}},
    {"a grey set sets colorModel 1 and keeps negativeImage", "features.ppd", {{"negativeImage", 1}}, {},
     "select 1042 \"Graustufen\"\nok\n", {{"colorSetCode", 3}, {"colorModel", 1}, {"negativeImage", 1}},
     {{"colorSetName", "Graustufen"}}},
    {"the all-black set is grey too", "features.ppd", {{"negativeImage", 1}}, {},
     "select 1042 \"Alles schwarz\"\nok\n", {{"colorSetCode", 6}, {"colorModel", 1}, {"negativeImage", 1}},
     {{"colorSetName", "Alles schwarz"}}},
    {"any other set clears colorModel and negativeImage", "features.ppd",
     {{"colorSetCode", 3}, {"colorModel", 1}, {"negativeImage", 1}}, {{"colorSetName", "Graustufen"}},
     "expect 1042 selected \"Graustufen\"\nselect 1042 \"Foto\"\nok\n",
     {{"colorSetCode", 4}, {"colorModel", 0}, {"negativeImage", 0}}, {{"colorSetName", "Foto"}}},
    {"choosing a stored colour set loads its settings, keeps code 0 and prints in colour", "features.ppd",
     {{"colorModel", 1}, {"negativeImage", 1}}, {}, "select 1042 \"Büro\"\nok\n",
     {{"colorSetCode", 0}, {"colorModel", 0}, {"negativeImage", 0}, {"colorSeparations", 1}, {"iccMatching", 1},
      {"rgbSource", 102}, {"colorSimulation", 114}, {"crdImages", 4}, {"crdText", 2}, {"crdGraphics", 3},
      {"crdColorSpace", 125}},
     {{"colorSetName", "B\xFCro"}}},
    {"a stored set named in the record is reloaded when the page opens", "features.ppd", {{"colorSetCode", 0}},
     {{"colorSetName", "b\xFCro"}}, "expect 1042 selected \"Büro\"\nok\n",
     {{"colorSetCode", 0}, {"crdImages", 4}, {"iccMatching", 1}}, {{"colorSetName", "B\xFCro"}}},
    {"a stored set that has gone is not loaded: the colour fields stay", "features.ppd",
     {{"colorSetCode", 0}, {"crdImages", 1}}, {{"colorSetName", "Weg"}}, "expect 1042 selected none\nok\n",
     {{"colorSetCode", 0}, {"crdImages", 1}, {"iccMatching", 0}}, {{"colorSetName", "Weg"}}},
    {"after a grey set the graphics dialog offers negative output", "features.ppd", {}, {},
     "click 1041\nexpect 1265 disabled\ncancel\n"
     "select 1042 \"Graustufen\"\nclick 1041\nexpect 1265 enabled\nclick 1265\nok\nok\n",
     {{"colorSetCode", 3}, {"negativeImage", 1}, {"colorModel", 1}}},
    {"the colour options dialog opens from the page; Cancel leaves the list", "features.ppd", {}, {},
     "click 1043\nexpect dialog 112\ncancel\nexpect dialog 105\n"
     "expect 1042 items \"Automatisch\" \"Graustufen\" \"Foto\" \"Alles schwarz\" \"Büro\"\nok\n",
     {{"colorSetCode", 1}}, {{"colorSetName", "Automatisch"}}},
    {"settings changed by hand in the colour options dialog come back as the user set in the list",
     "features.ppd", {}, {},
     "click 1043\nclick 1294\nok\nexpect dialog 105\n"
     "expect 1042 items \"Automatisch\" \"Graustufen\" \"Foto\" \"Alles schwarz\" \"Benutzer\" \"Büro\"\n"
     "expect 1042 selected \"Benutzer\"\nok\n",
     {{"colorSetCode", 0}}, {{"colorSetName", "Benutzer"}}},
    {"no PPD database: empty lists, nothing written", "", {{"resolutionCode", 3}}, {},
     "expect 1040 selected none\nok\n", {{"resolutionCode", 3}, {"resolutionDpi", 600}}},
    {"no PPD database: the dialogs open with empty lists and write -1 for them", "",
     {{"defaultHalftone", 2}, {"printQuality", 1}, {"tonerSaver", 1}, {"halftoneImages", 2}, {"eodMode", 1},
      {"eodPosition", 2}},
     {},
     "click 1041\nexpect 1260 items\nexpect 1264 disabled\nclick 1261\nexpect 1480 items\nok\nok\n"
     "click 1046\nexpect 1327 items\nexpect 1328 selected \"Ende\"\nok\n"
     "click 1047\nok\nok\n",
     {{"defaultHalftone", -1}, {"printQuality", -1}, {"tonerSaver", 0}, {"halftoneImages", -1}, {"eodMode", -1},
      {"eodPosition", 2}}},
};

// Cases for the graphics dialog. Halftone codes are not list positions: "Agfa ABS" is the fourth
// item but writes 9, and Druckerstandard, Verbessert and Niedrig write 0, 1 and 3. Rotation
// buttons 1267 to 1270 stand for 0 to 3, so clicking 1270 writes rotation 3.
const FeaturesCase kGraphicsCases[] = {
    {"the dialog shows the record; OK writes every control", "features.ppd",
     {{"defaultHalftone", 1}, {"printQuality", 1}, {"mirrorImage", 1}, {"rotation", 2}, {"graphicsReservedFlag", 1},
      {"printableAreaMargins", 0}},
     {},
     "click 1041\nexpect dialog 111\n"
     "expect 1260 items \"Druckerstandard\" \"Verbessert\" \"Niedrig\" \"Agfa ABS\"\n"
     "expect 1260 selected \"Verbessert\"\n"
     "expect 1262 enabled\nexpect 1262 items \"Normal\" \"Fein\"\nexpect 1262 selected \"Fein\"\n"
     "expect 1266 checked\nexpect 1269 checked\nexpect 1267 unchecked\n"
     "expect 1271 hidden\nexpect 1272 hidden\n"
     "select 1260 \"Agfa ABS\"\nselect 1262 \"Normal\"\nclick 1266\nclick 1270\nok\nok\n",
     {{"defaultHalftone", 9}, {"printQuality", 0}, {"mirrorImage", 0}, {"rotation", 3},
      {"graphicsReservedFlag", 0}, {"printableAreaMargins", 0}, {"tonerSaver", 0}}},
    {"Cancel writes nothing", "features.ppd", {{"rotation", 1}, {"mirrorImage", 0}}, {},
     "click 1041\nexpect 1268 checked\nclick 1267\nclick 1266\nselect 1260 \"Niedrig\"\ncancel\nok\n",
     {{"rotation", 1}, {"mirrorImage", 0}, {"defaultHalftone", 0}}},
    {"a rotation outside 0-3 checks the first button and is kept", "features.ppd", {{"rotation", 7}}, {},
     "click 1041\nexpect 1267 checked\nok\nok\n", {{"rotation", 7}}},
    {"colour device, automatic set: negative disabled and cleared even on Cancel", "features.ppd",
     {{"negativeImage", 1}, {"colorSetCode", 1}}, {},
     "click 1041\nexpect 1265 disabled\nexpect 1265 unchecked\ncancel\nok\n", {{"negativeImage", 0}}},
    {"colour device, grey set 3: negative offered", "features.ppd", {{"colorSetCode", 3}}, {},
     "click 1041\nexpect 1265 enabled\nexpect 1265 unchecked\nclick 1265\nok\nok\n", {{"negativeImage", 1}}},
    {"colour device, all-black set 6: negative shown", "features.ppd", {{"colorSetCode", 6}, {"negativeImage", 1}},
     {}, "click 1041\nexpect 1265 enabled\nexpect 1265 checked\nok\nok\n", {{"negativeImage", 1}}},
    {"monochrome device: negative offered whatever the set", "features-mono.ppd",
     {{"colorDevice", 0}, {"colorSetCode", 1}, {"negativeImage", 1}}, {},
     "click 1041\nexpect 1265 enabled\nexpect 1265 checked\nok\nok\n", {{"negativeImage", 1}}},
    {"a constraint between the toner saver and the current resolution clears it, also on Cancel", "features.ppd",
     {{"resolutionCode", 3}, {"tonerSaver", 1}}, {},
     "click 1041\nexpect 1264 disabled\nexpect 1264 unchecked\ncancel\nok\n", {{"tonerSaver", 0}}},
    {"the same with the example PPD", "KVXCL24.ppd", {{"resolutionCode", 3}, {"tonerSaver", 1}}, {},
     "click 1041\nexpect 1264 disabled\nok\nok\n", {{"tonerSaver", 0}}},
    {"a resolution that cannot be named keeps the record's toner saver", "features-mono.ppd",
     {{"colorDevice", 0}, {"tonerSaver", 1}}, {},
     "click 1041\nexpect 1264 enabled\nexpect 1264 checked\nok\nok\n", {{"tonerSaver", 1}}},
    {"... and can still be switched off", "features-mono.ppd", {{"colorDevice", 0}, {"tonerSaver", 1}}, {},
     "click 1041\nclick 1264\nok\nok\n", {{"tonerSaver", 0}}},
    {"a resolution the PPD does not offer names no constraint: the box shows the record", "features.ppd",
     {{"resolutionCode", 4}, {"tonerSaver", 1}}, {},
     "click 1041\nexpect 1264 enabled\nexpect 1264 checked\nok\nok\n", {{"tonerSaver", 1}}},
    {"no resolutions in the PPD: the box shows the record's toner saver, so OK keeps it",
     "features-noresolution.ppd", {{"colorDevice", 0}, {"tonerSaver", 1}}, {},
     "click 1041\nexpect 1264 enabled\nexpect 1264 checked\nok\nok\n", {{"tonerSaver", 1}}},
    {"no halftone methods, print quality or end-of-job modes in the PPD", "features-mono.ppd",
     {{"colorDevice", 0}, {"defaultHalftone", 2}, {"printQuality", 1}, {"halftoneImages", 2}, {"halftoneText", 2},
      {"halftoneGraphics", 2}},
     {},
     "click 1041\nexpect 1260 items\nexpect 1262 disabled\nexpect 1262 items\n"
     "click 1261\nexpect dialog 119\nexpect 1480 items\nok\nok\nok\n",
     {{"defaultHalftone", -1}, {"printQuality", -1}, {"halftoneImages", -1}, {"halftoneText", -1},
      {"halftoneGraphics", -1}}},
    {"no toner saver in the PPD: the box is disabled and OK writes 0", "layout.ppd",
     {{"colorDevice", 0}, {"tonerSaver", 1}}, {}, "click 1041\nexpect 1264 disabled\nexpect 1264 unchecked\nok\nok\n",
     {{"tonerSaver", 0}}},
    {"the halftone dialog writes on its own OK; cancelling the graphics dialog keeps it", "features.ppd",
     {{"halftoneImages", 0}, {"halftoneText", 1}, {"halftoneGraphics", 3}, {"defaultHalftone", 0}}, {},
     "click 1041\nclick 1261\nexpect dialog 119\n"
     "expect 1480 selected \"Druckerstandard\"\nexpect 1481 selected \"Verbessert\"\nexpect 1482 selected \"Niedrig\"\n"
     "select 1480 \"Agfa ABS\"\nselect 1481 \"Niedrig\"\nselect 1482 \"Druckerstandard\"\nok\n"
     "expect dialog 111\nselect 1260 \"Niedrig\"\ncancel\nok\n",
     {{"halftoneImages", 9}, {"halftoneText", 3}, {"halftoneGraphics", 0}, {"defaultHalftone", 0}}},
    {"Cancel in the halftone dialog writes nothing", "features.ppd", {{"halftoneImages", 1}}, {},
     "click 1041\nclick 1261\nselect 1480 \"Niedrig\"\ncancel\nok\nok\n", {{"halftoneImages", 1}}},
    {"the Hilfe buttons and F1", "features.ppd", {}, {},
     "click 1041\nclick 1273\nexpect help 111\nfocus 1266\nhelp\nexpect help 1266\n"
     "click 1261\nclick 1483\nexpect help 119\ncancel\ncancel\nok\n",
     {}},
};

// Cases for the PostScript dialog. The end-of-job list 1327 writes Standard, KVX and HP as 0, 1
// and 2. The position list 1328 writes Kein, Beginn, Ende and Beide as 0 to 3. Time-out 1329 takes
// 0 to 3000, and the first case shows a disabled, unchecked 1320 turning dscEnabled 1 into 0.
const FeaturesCase kPostScriptCases[] = {
    {"the dialog shows the record; OK writes the boxes, lists and time-out", "features.ppd",
     {{"dscEnabled", 1}, {"allowAppPostScript", 1}, {"printPsErrors", 0}, {"eodMode", 1}, {"eodPosition", 2},
      {"jobTimeout", 240}},
     {},
     "click 1046\nexpect dialog 113\n"
     "expect 1320 disabled\nexpect 1320 unchecked\nexpect 1321 disabled\nexpect 1321 unchecked\n"
     "expect 1323 hidden\n"
     "expect 1327 items \"Standard\" \"KVX\" \"HP\"\nexpect 1327 selected \"KVX\"\n"
     "expect 1328 items \"Kein\" \"Beginn\" \"Ende\" \"Beide\"\nexpect 1328 selected \"Ende\"\n"
     "expect 1329 text \"240\"\n"
     "click 1322\nselect 1327 \"HP\"\nselect 1328 \"Beide\"\ntype 1329 \"0\"\nexpect messages 0\nok\nok\n",
     {{"dscEnabled", 0}, {"allowAppPostScript", 0}, {"printPsErrors", 1}, {"eodMode", 2}, {"eodPosition", 3},
      {"jobTimeout", 0}}},
    {"3000 is accepted; 3001 and an empty field are refused at once and at OK", "features.ppd", {}, {},
     "click 1046\n"
     "type 1329 \"3001\"\n" RANGE(0, 3000) "expect messages 1\nexpect focus 1329\n"
     "ok\nexpect messages 2\nexpect dialog 113\n"
     "type 1329 \"\"\nexpect messages 3\n"
     "ok\nexpect messages 4\nexpect dialog 113\n"
     "type 1329 \"3000\"\nexpect messages 4\nok\nexpect dialog 105\nok\n",
     {{"jobTimeout", 3000}}},
    {"non-digits at OK: the digit message, then the range message", "features.ppd", {{"jobTimeout", 20}}, {},
     "click 1046\ntype 1329 \"12a\"\nexpect messages 0\nok\nexpect messages 2\n" RANGE(0, 3000)
     "cancel\nok\n",
     {{"jobTimeout", 20}}},
    {"a refused time-out keeps the boxes and lists OK wrote before it; Cancel does not undo them",
     "features.ppd", {{"printPsErrors", 0}, {"eodPosition", 0}, {"jobTimeout", 60}}, {},
     "click 1046\nclick 1322\nselect 1328 \"Beginn\"\ntype 1329 \"5000\"\nok\nexpect dialog 113\ncancel\nok\n",
     {{"printPsErrors", 1}, {"eodPosition", 1}, {"jobTimeout", 60}}},
    {"header unused: path box and browse disabled, OK still writes the path", "features.ppd",
     {{"useExternalHeader", 0}}, {{"externalHeaderPath", "C:\\PS\\KOPF.PS"}},
     "click 1046\nexpect 1324 unchecked\nexpect 1325 disabled\nexpect 1326 disabled\n"
     "expect 1325 text \"C:\\\\PS\\\\KOPF.PS\"\nok\nok\n",
     {{"useExternalHeader", 0}}, {{"externalHeaderPath", "C:\\PS\\KOPF.PS"}}},
    {"the header box writes at once; browse writes the chosen path even when the dialog is cancelled",
     "features.ppd", {}, {},
     "click 1046\nclick 1324\nexpect 1325 enabled\nexpect 1326 enabled\n"
     "file \"$DIR/KOPF.PS\"\nclick 1326\nexpect 1325 text \"$DIR/KOPF.PS\"\ncancel\nok\n",
     {{"useExternalHeader", 1}}, {{"externalHeaderPath", "$DIR/KOPF.PS"}}},
    {"a cancelled file dialog changes nothing", "features.ppd", {{"useExternalHeader", 1}},
     {{"externalHeaderPath", "C:\\ALT.PS"}}, "click 1046\nclick 1326\nexpect 1325 text \"C:\\\\ALT.PS\"\nok\nok\n",
     {}, {{"externalHeaderPath", "C:\\ALT.PS"}}},
    {"a chosen path longer than the record holds is refused, not cut", "features.ppd", {{"useExternalHeader", 1}},
     {{"externalHeaderPath", "C:\\ALT.PS"}},
     "click 1046\n"
     "file \"$DIR/Abteilung Vertrieb und Marketing/Kopfzeilen/Briefkopf.ps\"\n"
     "click 1326\n"
     "expect message \"Der Pfad der Kopfzeilendatei ist zu lang: höchstens 63 Zeichen sind möglich.\"\n"
     "expect 1325 text \"C:\\\\ALT.PS\"\nok\nok\n",
     {}, {{"externalHeaderPath", "C:\\ALT.PS"}}},
    {"a typed path longer than the record holds keeps the dialog open", "features.ppd", {{"useExternalHeader", 1}},
     {{"externalHeaderPath", "C:\\ALT.PS"}},
     "click 1046\n"
     "type 1325 \"C:\\\\Programme\\\\Drucker\\\\Kopfzeilen\\\\Abteilung Vertrieb\\\\Briefkopf-2026.ps\"\n"
     "ok\nexpect messages 1\nexpect dialog 113\nexpect focus 1325\n"
     "type 1325 \"C:\\\\NEU.PS\"\nok\nok\n",
     {}, {{"externalHeaderPath", "C:\\NEU.PS"}}},
    {"no end-of-job modes in the PPD: the list is empty and OK writes -1", "features-mono.ppd",
     {{"colorDevice", 0}, {"eodMode", 1}}, {}, "click 1046\nexpect 1327 items\nok\nok\n", {{"eodMode", -1}}},
    {"the Hilfe button and F1", "features.ppd", {}, {},
     "click 1046\nclick 1330\nexpect help 113\nfocus 1329\nhelp\nexpect help 1329\ncancel\nok\n", {}},
};

// Cases for the document dialog. Copies in 1342 with spin 1343 take 1 to 999, and scaling in 1344
// takes 25 to 400. While typing, 1342 keeps three characters, so "1000" shows as "100".
// Proof-then-print 1345 depends on optionalDisk, which the dialog reads but never writes.
const FeaturesCase kDocumentCases[] = {
    {"the dialog shows the record; OK writes numbers and texts", "features.ppd",
     {{"copies", 3}, {"scaling", 90}, {"collate", 0}, {"optionalDisk", 1}, {"proofAndPrint", 1}, {"emailNotify", 1}},
     {{"proofFileName", "PROBE"}, {"emailAddress", "druck@example.org"}},
     "click 1047\nexpect dialog 114\n"
     "expect 1342 text \"3\"\nexpect 1344 text \"90\"\nexpect 1341 checked\nexpect 1340 unchecked\n"
     "expect 1345 checked\nexpect 1346 enabled\nexpect 1346 text \"PROBE\"\n"
     "expect 1349 checked\nexpect 1350 enabled\nexpect 1350 text \"druck@example.org\"\n"
     "expect 1347 hidden\nexpect 1343 range 1 999\n"
     "type 1342 \"250\"\ntype 1344 \"400\"\ntype 1346 \"ENTWURF1\"\ntype 1350 \"ich@example.org\"\n"
     "click 1340\nexpect messages 0\nok\nok\n",
     {{"copies", 250}, {"scaling", 400}, {"collate", 1}, {"proofAndPrint", 1}, {"emailNotify", 1}},
     {{"proofFileName", "ENTWURF1"}, {"emailAddress", "ich@example.org"}}},
    {"copies 0 passes while typing and fails on OK; 00 fails at once", "features.ppd", {{"copies", 2}}, {},
     "click 1047\ntype 1342 \"0\"\nexpect messages 0\nok\n" RANGE(1, 999)
     "expect dialog 114\nexpect focus 1342\n"
     "type 1342 \"00\"\nexpect messages 2\n"
     "type 1342 \"1000\"\nexpect 1342 text \"100\"\nexpect messages 2\nok\nok\n",
     {{"copies", 100}}},
    {"scaling 24 passes while typing and fails on OK; 024 fails at once", "features.ppd", {{"scaling", 100}}, {},
     "click 1047\ntype 1344 \"24\"\nexpect messages 0\nok\n" RANGE(25, 400)
     "expect dialog 114\nexpect focus 1344\n"
     "type 1344 \"024\"\nexpect messages 2\n" RANGE(25, 400)
     "type 1344 \"401\"\nexpect messages 3\ntype 1344 \"25\"\nok\nok\n",
     {{"scaling", 25}}},
    {"a failed scaling check keeps the copies OK wrote; Cancel does not undo them", "features.ppd",
     {{"copies", 1}, {"scaling", 100}}, {},
     "click 1047\ntype 1342 \"5\"\ntype 1344 \"24\"\nok\nexpect dialog 114\ncancel\nok\n",
     {{"copies", 5}, {"scaling", 100}}},
    {"empty copies refused on OK without the digit message", "features.ppd", {{"copies", 4}}, {},
     "click 1047\ntype 1342 \"\"\nok\nexpect messages 1\n" RANGE(1, 999) "cancel\nok\n", {{"copies", 4}}},
    {"Cancel after clicking Unsortiert keeps collate 0", "features.ppd", {{"collate", 1}}, {},
     "click 1047\nexpect 1340 checked\nclick 1341\ncancel\nok\n", {{"collate", 0}}},
    {"no disk: proof-then-print off and locked, OK writes 0", "features.ppd",
     {{"optionalDisk", 0}, {"proofAndPrint", 1}}, {},
     "click 1047\nexpect 1345 unchecked\nexpect 1345 disabled\nexpect 1346 disabled\nok\nok\n",
     {{"proofAndPrint", 0}}},
    {"with the disk the proof box switches the file name box", "features.ppd",
     {{"optionalDisk", 1}, {"proofAndPrint", 0}}, {},
     "click 1047\nexpect 1345 enabled\nexpect 1346 disabled\nclick 1345\nexpect 1346 enabled\n"
     "type 1346 \"BELEG\"\ncancel\nok\n",
     {{"proofAndPrint", 1}}, {{"proofFileName", ""}}},
    {"e-mail off disables the address, but OK still writes its text", "features.ppd", {{"emailNotify", 1}},
     {{"emailAddress", "alt@example.org"}},
     "click 1047\nexpect 1350 enabled\ntype 1350 \"neu@example.org\"\nclick 1349\nexpect 1350 disabled\nok\nok\n",
     {{"emailNotify", 0}}, {{"emailAddress", "neu@example.org"}}},
    {"the spin control stops at 999 and 1", "features.ppd", {{"copies", 998}}, {},
     "click 1047\nspin 1343 up\nexpect 1342 text \"999\"\nspin 1343 up\nexpect 1342 text \"999\"\n"
     "type 1342 \"2\"\nspin 1343 down\nexpect 1342 text \"1\"\nspin 1343 down\nexpect 1342 text \"1\"\n"
     "expect messages 0\nok\nok\n",
     {{"copies", 1}}},
    {"the Hilfe button and F1", "features.ppd", {}, {},
     "click 1047\nclick 1351\nexpect help 114\nfocus 1344\nhelp\nexpect help 1344\ncancel\nok\n", {}},
};

// Parameter names must be plain identifiers in gtest, and the descriptions hold spaces and
// umlauts, so each case is named by its index within its own table.
std::string CaseName(const ::testing::TestParamInfo<FeaturesCase>& info) {
  return "Case" + std::to_string(info.index);
}

// The four suites share the fixture and Runs, and indexes restart per table, giving names such as
// Graphics/FeaturesScriptTest.Runs/Case0.
INSTANTIATE_TEST_SUITE_P(Page, FeaturesScriptTest, ::testing::ValuesIn(kPageCases), CaseName);
INSTANTIATE_TEST_SUITE_P(Graphics, FeaturesScriptTest, ::testing::ValuesIn(kGraphicsCases), CaseName);
INSTANTIATE_TEST_SUITE_P(PostScript, FeaturesScriptTest, ::testing::ValuesIn(kPostScriptCases), CaseName);
INSTANTIATE_TEST_SUITE_P(Document, FeaturesScriptTest, ::testing::ValuesIn(kDocumentCases), CaseName);

// Runs the page on `record` with `script` (must end with the sheet's OK) and
// returns the record that comes back.
SettingsRecord RunFeaturesPage(const SettingsRecord& record, const std::string& script) {
  // Unlike Runs, this drives a sheet named "Test" directly through a HeadlessBackend, always with
  // features.ppd, so it can be called several times inside one TEST_F.
  platform::loop::MessageLoop::Current().Reset();
  ppd::PpdDatabase* db = ppd::PpdCompiler::Build(PpdPath("features.ppd").c_str());
  // EXPECT rather than ASSERT, since gtest's ASSERT macros can only be used in functions returning
  // void.
  EXPECT_NE(db, nullptr);
  TestApp app;
  app::DriverContext context;
  context.record = record;
  context.database = db;
  {
    // The backend, page and sheet live in this block, so they are destroyed before the database is
    // freed and the record is returned.
    HeadlessBackend backend(script);
    // Parsed reports whether the script itself could be read; Failed, after the run, reports
    // whether any of its steps did not hold.
    EXPECT_TRUE(backend.Parsed()) << backend.FailureMessage();
    CFeatures page(context);
    ui::PropertySheet sheet("Test");
    sheet.AddPage(&page);
    EXPECT_EQ(sheet.DoModal(), ui::kIdOk);
    EXPECT_FALSE(backend.Failed()) << backend.FailureMessage();
  }
  // Freed only after the page is gone; the record copied out below no longer depends on the sheet.
  ppd::PpdImage::Free(db);
  return context.record;
}

// A stored set prints the same wherever it is picked: one saved while a grey
// set was chosen is grey on the page and in the colour options dialog alike,
// any other stored set is in colour in both.
TEST_F(FeaturesScriptTest, AStoredSetHasOneColourModelWhereverItIsPicked) {
  // Grey sets are saved while colorSetCode is 3 or 6 and are expected back with colorModel 1;
  // colour sets saved from 4 or from 0 come back with 0.
  struct Stored {
    const char* name;
    int savedFrom;  // the colorSetCode it was saved with
    int colorModel;
  } const kSets[] = {{"Grau", 3, 1}, {"Schwarz", 6, 1}, {"Farbe", 4, 0}, {"Eigene", 0, 0}};
  // All four sets are stored before any run, so each run sees the same list, with these names
  // after "Büro" from SetUp.
  for (const Stored& set : kSets) {
    SettingsRecord saved = BaseRecord({{"colorSetCode", set.savedFrom}}, {{"colorSetName", set.name}});
    ASSERT_TRUE(features::StoreColorSet(saved, set.name, features::PackColorSetRecord(saved)));
  }
  for (const Stored& set : kSets) {
    const std::string name = set.name;
    // The same set is picked two ways: in the page's list 1042, and in list 1290 of the colour
    // options dialog opened with 1043, which returns to page 105 before the sheet's OK.
    const std::string kWays[] = {"select 1042 \"" + name + "\"\nok\n",
                                 "click 1043\nselect 1290 \"" + name + "\"\nok\nexpect dialog 105\nok\n"};
    for (const std::string& way : kWays) {
      // The model of the set chosen before is the other one.
      SettingsRecord back = RunFeaturesPage(BaseRecord({{"colorModel", 1 - set.colorModel}}, {}), way);
      // A stored set comes back as code 0 whichever code it was saved from, including 3 and 6 for
      // the grey ones.
      EXPECT_EQ(back.GetInt("colorSetCode"), 0) << way;
      EXPECT_EQ(back.GetText("colorSetName"), name) << way;
      EXPECT_EQ(back.GetInt("colorModel"), set.colorModel) << way;
    }
  }
}

// A header path as long as the field (no terminating zero) that came with the
// record blocks nothing while the header is off; it is cut to what the record
// holds on the way back. With the header on it must fit.
TEST_F(FeaturesScriptTest, AnUntouchedFullLengthHeaderPathIsCheckedOnlyWhenUsed) {
  // 64 'K's is the field's full width, so the expected path after the round trip is the first 63.
  const std::string full(64, 'K');
  struct Case {
    int useHeader;
    const char* script;
    int jobTimeout;
    std::string path;
  } const kCases[] = {
      {0, "click 1046\ntype 1329 \"30\"\nok\nexpect dialog 105\nexpect messages 0\nok\n", 30, full.substr(0, 63)},
      {1,
       "click 1046\ntype 1329 \"30\"\nok\nexpect dialog 113\nexpect messages 1\nexpect focus 1325\n"
       "click 1324\nok\nexpect dialog 105\nok\n",
       30, full.substr(0, 63)},
  };
  // Case 0 (header off) accepts a time-out of 30 with no message. Case 1 (header on) refuses the
  // OK once, with focus on path box 1325, and then accepts it after 1324 switches the header off.
  // Both come back with 63 'K's.
  for (const Case& c : kCases) {
    // jobTimeout starts at 10 and the scripts type 30, so the 30 read back shows the dialog's OK
    // went through.
    SettingsRecord sent = BaseRecord({{"useExternalHeader", c.useHeader}, {"jobTimeout", 10}}, {});
    auto bytes = sent.Bytes("externalHeaderPath");
    // Every byte of the path field becomes 'K', leaving no terminating zero in the record sent to
    // the page.
    std::fill(bytes.begin(), bytes.end(), static_cast<std::uint8_t>('K'));
    SettingsRecord back = RunFeaturesPage(sent, c.script);
    EXPECT_EQ(back.GetInt("jobTimeout"), c.jobTimeout) << c.script;
    EXPECT_EQ(back.GetText("externalHeaderPath"), c.path) << c.script;
    // The last byte of the field must be the terminator again, which confirms the full-length path
    // was cut to fit.
    EXPECT_EQ(back.Bytes("externalHeaderPath").back(), 0) << c.script;
  }
}

// The PostScript text for the toner saver is the PPD's translation of the True or False keyword.
// features.ppd translates them as "Ein" and "Aus", while the other two PPDs give the keywords
// themselves, and a null database gives "True".
TEST(FeaturesTonerSaver, TheOptionTextIsTheTranslationOfTrueOrFalse) {
  struct Case {
    const char* ppd;
    bool on;
    const char* text;
  } cases[] = {
      {"features.ppd", true, "Ein"}, {"features.ppd", false, "Aus"},   {"KVXCL24.ppd", true, "True"},
      {"layout.ppd", true, "True"},  {"layout.ppd", false, "False"},
  };
  for (const Case& c : cases) {
    ppd::PpdDatabase* db = ppd::PpdCompiler::Build(PpdPath(c.ppd).c_str());
    ASSERT_NE(db, nullptr) << c.ppd;
    EXPECT_EQ(CFeatures::TonerSaverOptionText(db, c.on), c.text) << c.ppd << " " << c.on;
    ppd::PpdImage::Free(db);
  }
  EXPECT_EQ(CFeatures::TonerSaverOptionText(nullptr, true), "True");
}

// TypedNumber reads an optional sign and then digits, and stops at the first other character:
// "12a" gives 12, "a12" and "" give 0, and "007" gives 7. Twenty nines clamp to 1,000,000,000.
TEST(FeaturesTypedNumber, SignDigitsAndClamp) {
  struct Case {
    const char* text;
    std::int64_t value;
  } cases[] = {{"", 0},       {"0", 0},     {"3000", 3000},  {"007", 7},  {"-5", -5}, {"+12", 12},
               {"12a", 12},   {"a12", 0},   {"99999999999999999999", 1'000'000'000}};
  for (const Case& c : cases) EXPECT_EQ(pages::TypedNumber(c.text), c.value) << c.text;
}

}  // namespace
