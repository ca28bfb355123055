// The Fonts page as a user drives it (UI scripts on a sheet holding the page,
// in process) against a real registry file, and the substitution table's
// stored form.
#include <algorithm>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "app/DriverContext.h"
#include "model/FontSubstitutionTable.h"
#include "pages/fonts/Fonts.h"
#include "platform/gdi/Font.h"
#include "platform/loop/MessageLoop.h"
#include "platform/registry/Registry.h"
#include "platform/ui/PropertySheet.h"
#include "platform/ui/headless/HeadlessBackend.h"
#include "resources/Dialogs.h"
#include "support/TempDir.h"
#include "support/Watchdog.h"
#include "pages/RecordingProgram.h"

namespace {

using namespace std::string_literals;
using namespace std::chrono_literals;
using platform::ui::headless::HeadlessBackend;
using model::FontSubstitutionTable;
namespace reg = platform::registry;
namespace ui = platform::ui;
using Fields = std::vector<std::pair<const char*, int>>;

// The printer name that PrinterKey and StoredValue turn into the driver-data key, and that the
// tests put in the record as printerName, so the page and the test read and write the same key.
constexpr const char* kPrinter = "Test Laser";

// The printer's default table and its resident fonts ("Helvetica" twice).
const std::string kDefaultTable = "Arial\0Helvetica\0Courier New\0Courier\0Wingdings\0Symbol\0\0"s;
// The repeated "Helvetica" shows up only once in the first case's expected 1124 list:
// loadable-font entry, Courier, Helvetica, Times-Roman, Symbol. So the page drops the duplicate
// and keeps the stored order rather than sorting.
const std::vector<std::string> kResidentFonts = {"Courier", "Helvetica", "Times-Roman", "Helvetica", "Symbol"};

// What font enumeration gives the page: four TrueType families and one that
// is not TrueType.
std::vector<platform::gdi::FontFamily> FixedFamilies() {
  // The list is unsorted and holds one family whose TrueType flag is false. The first case expects
  // 1123 to show only the four TrueType names, in sorted order, so the page filters on the flag.
  // CFonts takes this function in place of enumerating the screen's fonts.
  return {{"Wingdings", true}, {"Times New Roman", true}, {"Nimbus Sans", false}, {"Arial", true},
          {"Courier New", true}};
}

// A fresh registry file for each test.
class RegistryTest : public ::testing::Test {
 protected:
  // Points the registry layer at a database file inside this test's own temporary directory, so
  // each test starts with no keys. It also resets the current message loop before any sheet runs
  // in the test.
  void SetUp() override {
    ASSERT_FALSE(dir_.path().empty());
    reg::SetRegistryDatabase(dir_.File("registry.sqlite"));
    platform::loop::MessageLoop::Current().Reset();
  }
  // Unsets the database path chosen in SetUp so it does not outlive this test's directory.
  void TearDown() override { reg::SetRegistryDatabase(""); }

  // A failed Create is reported with EXPECT, because gtest's ASSERT macros cannot be used in a
  // function that returns a value; the caller still gets the key object.
  static reg::RegKey PrinterKey() {
    reg::RegKey key;
    EXPECT_EQ(key.Create(model::PrinterDriverDataKey(kPrinter)), reg::kRegOk);
    return key;
  }
  // Yields nullopt both when the key is missing and when the value is missing, so a test can write
  // EXPECT_FALSE(StoredValue("FontSub")). The type out-parameter is written only when a value was
  // found.
  static std::optional<std::string> StoredValue(const char* name, std::uint32_t* type = nullptr) {
    reg::RegKey key;
    // Opens read-only, so checking a value does not create the key; the first check of the
    // default-copy test depends on that.
    if (key.Open(model::PrinterDriverDataKey(kPrinter), reg::RegAccess::Read) != reg::kRegOk) return std::nullopt;
    std::uint32_t t = 0;
    std::string data;
    if (key.QueryValue(name, t, data) != reg::kRegOk) return std::nullopt;
    if (type) *type = t;
    return data;
  }

  // Holds the registry file and, in the download test, the recording program's files.
  test_support::TempDir dir_{"psdlg-fonts"};
  test_support::Watchdog watchdog_{20s};
};

// ---------------------------------------------------------------------------
// The stored form.

struct StoredFormCase {
  const char* what;
  // The bytes as they stand in the registry value, NULs included. This is why every literal
  // carries the s suffix: without it the string would end at its first NUL.
  std::string stored;
  std::vector<std::pair<std::string, std::string>> pairs;
  std::string written;  // what ToBytes gives back
};

// Each case reads stored bytes, checks the pairs, then writes them back. Taken together, the
// format is alternating NUL-terminated system-font and replacement texts, ended by an empty text.
// In every case here, ToBytes writes that final empty text even when the input lacked it.
TEST(FontSubstitutionTableTest, StoredFormReadAndWritten) {
  // Worked examples: "Arial\0Helvetica\0\0Old\0Data\0\0" yields one pair, because the empty text
  // after Helvetica ends the table. An empty table is written as a single NUL, not two. In
  // "Arial\0\0\0" the second NUL ends an empty replacement, and only the third ends the table.
  const StoredFormCase cases[] = {
      {"no data is the empty table", "", {}, "\0"s},
      {"one NUL is the empty table", "\0"s, {}, "\0"s},
      {"pairs up to the final empty text", "Arial\0Helvetica\0Symbol\0Symbol\0\0"s,
       {{"Arial", "Helvetica"}, {"Symbol", "Symbol"}}, "Arial\0Helvetica\0Symbol\0Symbol\0\0"s},
      {"bytes after the final empty text are not part of it", "Arial\0Helvetica\0\0Old\0Data\0\0"s,
       {{"Arial", "Helvetica"}}, "Arial\0Helvetica\0\0"s},
      {"data without the final empty text", "Arial\0Helvetica\0"s, {{"Arial", "Helvetica"}},
       "Arial\0Helvetica\0\0"s},
      {"a replacement cut off by the end of the data", "Arial\0Helv"s, {{"Arial", "Helv"}}, "Arial\0Helv\0\0"s},
      {"a system font without a replacement is dropped", "Arial\0Helvetica\0Symbol\0"s, {{"Arial", "Helvetica"}},
       "Arial\0Helvetica\0\0"s},
      {"an empty replacement is kept", "Arial\0\0\0"s, {{"Arial", ""}}, "Arial\0\0\0"s},
      {"Windows-1252 names", "B\xF6ttcher\0Times-Roman\0\0"s, {{"B\xF6ttcher", "Times-Roman"}},
       "B\xF6ttcher\0Times-Roman\0\0"s},
  };
  // All cases run inside one test, so SCOPED_TRACE tags any failure with the case's what text.
  for (const StoredFormCase& c : cases) {
    SCOPED_TRACE(c.what);
    FontSubstitutionTable table = FontSubstitutionTable::FromBytes(c.stored);
    std::vector<std::pair<std::string, std::string>> pairs;
    for (const auto& p : table.Pairs()) pairs.emplace_back(p.systemFont, p.replacement);
    EXPECT_EQ(pairs, c.pairs);
    EXPECT_EQ(table.ToBytes(), c.written);
  }
}

// Set overwrites an existing pair's replacement where it stands and appends a new pair just before
// the terminating empty text. Find returns a pointer to the replacement.
TEST(FontSubstitutionTableTest, SetReplacesInPlaceOrAppendsAndComparesCase) {
  FontSubstitutionTable table = FontSubstitutionTable::FromBytes("Arial\0Helvetica\0Times New Roman\0Times-Roman\0\0"s);
  table.Set("Arial", "Courier");
  EXPECT_EQ(table.ToBytes(), "Arial\0Courier\0Times New Roman\0Times-Roman\0\0"s);
  table.Set("Wingdings", "Symbol");
  EXPECT_EQ(table.ToBytes(), "Arial\0Courier\0Times New Roman\0Times-Roman\0Wingdings\0Symbol\0\0"s);
  table.Set("arial", "Helvetica");  // another name: case counts
  EXPECT_EQ(*table.Find("Arial"), "Courier");
  EXPECT_EQ(*table.Find("arial"), "Helvetica");
  // A font without a pair gives nullptr, not an empty text.
  EXPECT_EQ(table.Find("Courier New"), nullptr);
}

// CopyDefaultFontSubstitution returns false and writes nothing when the printer key is missing or
// has no DfltFontSub; an existing FontSub is then left as it is. When DfltFontSub exists, FontSub
// is overwritten with it and the call returns true.
TEST_F(RegistryTest, DefaultCopiedAsBinaryWithItsBytesOrNotAtAll) {
  // No key at all: nothing is created.
  EXPECT_FALSE(model::CopyDefaultFontSubstitution(kPrinter));
  EXPECT_FALSE(StoredValue("FontSub"));

  // A key without a default keeps its table.
  reg::RegKey key = PrinterKey();
  ASSERT_EQ(key.SetBinary("FontSub", "Arial\0Courier\0\0"s), reg::kRegOk);
  EXPECT_FALSE(model::CopyDefaultFontSubstitution(kPrinter));
  EXPECT_EQ(StoredValue("FontSub"), "Arial\0Courier\0\0"s);

  // A default stored as a list of texts is copied byte for byte as binary.
  ASSERT_EQ(key.SetMultiString("DfltFontSub", {"Arial", "Helvetica"}), reg::kRegOk);
  EXPECT_TRUE(model::CopyDefaultFontSubstitution(kPrinter));
  std::uint32_t type = 0;
  // The list of texts {"Arial","Helvetica"} arrives as Arial\0Helvetica\0\0, double NUL included,
  // which is exactly the table format FromBytes reads.
  EXPECT_EQ(StoredValue("FontSub", &type), "Arial\0Helvetica\0\0"s);
  EXPECT_EQ(type, reg::kRegBinary);
}

// ---------------------------------------------------------------------------
// The page.

struct FontsCase {
  const char* what;
  std::optional<std::string> fontSub;   // "FontSub" before the sheet opens; nullopt: none
  bool hasDefault;                      // "DfltFontSub" is kDefaultTable
  bool hasResidentFonts;                // "RESFONT" is kResidentFonts
  Fields sent;                          // record fields set before the sheet opens
  // A headless UI script with one step per line. Each step is an action (choose, select, click,
  // type, page) or an expect check against a control id. The last line, ok or cancel, closes the
  // sheet.
  const char* script;
  std::optional<std::string> stored;    // "FontSub" afterwards
  Fields returned;                      // record fields afterwards
  // Only the last case expects Cancel.
  int result = ui::kIdOk;
};

// Failures name the case by what it shows.
void PrintTo(const FontsCase& c, std::ostream* os) { *os << c.what; }

// Combines the fresh-registry fixture with parameters, so each FontsCase runs against its own
// registry file.
class FontsScriptTest : public RegistryTest, public ::testing::WithParamInterface<FontsCase> {};

TEST_P(FontsScriptTest, Runs) {
  const FontsCase& c = GetParam();
  {
    // Seeds only the values the case asks for. Leaving one absent is how the first-visit,
    // no-default and no-RESFONT cases come about.
    reg::RegKey key = PrinterKey();
    if (c.fontSub) ASSERT_EQ(key.SetBinary("FontSub", *c.fontSub), reg::kRegOk);
    if (c.hasDefault) ASSERT_EQ(key.SetBinary("DfltFontSub", kDefaultTable), reg::kRegOk);
    if (c.hasResidentFonts) ASSERT_EQ(key.SetMultiString("RESFONT", kResidentFonts), reg::kRegOk);
  }
  app::DriverContext context;
  context.record.SetText("printerName", kPrinter);
  // Both fields start at 1 unless c.sent overrides them. With useFontSubstitution 1, the page
  // opens with 1122 checked and the table controls enabled.
  context.record.SetInt("fontDownloadFormat", 1);
  context.record.SetInt("useFontSubstitution", 1);
  for (auto [name, value] : c.sent) context.record.SetInt(name, value);
  // Copy of the record as sent, used at the end to check that the page changed no field except the
  // two it owns.
  SettingsRecord sent = context.record;
  {
    // Created before the page and sheet, so it is in place when DoModal runs the script. The block
    // closes before the registry and record are read back.
    HeadlessBackend script(c.script);
    ASSERT_TRUE(script.Parsed()) << script.FailureMessage();
    CFonts page(context, FixedFamilies);
    ui::PropertyPage other(resources::Dialog(resources::kAboutPage));  // a second tab to leave to
    ui::PropertySheet sheet("Test Laser");
    sheet.AddPage(&page);
    sheet.AddPage(&other);
    // c.result matches the script's last line: OK for ok, Cancel for cancel.
    EXPECT_EQ(sheet.DoModal(), c.result);
    EXPECT_FALSE(script.Failed()) << script.FailureMessage();
  }
  EXPECT_EQ(StoredValue("FontSub"), c.stored);
  for (auto [name, value] : c.returned) EXPECT_EQ(context.record.GetInt(name), value) << name;
  // Every other field must come back byte for byte as sent, in the Cancel case too.
  for (const FieldInfo& f : SettingsRecord::Fields()) {
    if (std::string(f.name) == "fontDownloadFormat" || std::string(f.name) == "useFontSubstitution") continue;
    auto before = sent.Bytes(f.name), after = context.record.Bytes(f.name);
    EXPECT_TRUE(std::equal(before.begin(), before.end(), after.begin())) << f.name << " changed";
  }
}

// Pairs Arial with Helvetica and Times New Roman with Times-Roman. Courier New and Wingdings have
// no pair, so choosing them in 1123 selects the loadable-font entry in 1124.
const std::string kTwoPairs = "Arial\0Helvetica\0Times New Roman\0Times-Roman\0\0"s;

// Read together: a pair's replacement is found in 1124 ignoring case. When it is absent (Optima),
// nothing is selected, yet it is stored unchanged. Choosing in 1124 sets the pair for the font
// shown in 1123. Clicking 1125 reloads DfltFontSub, or the stored FontSub when there is no
// default, which undoes unsaved choices. With no FontSub the default is stored; with neither, a
// single NUL. Download-format code 2 selects the third item, and choosing the first gives 0.
// Cancel stores nothing.
const FontsCase kFontsCases[] = {
    {"the lists; a pair selects its replacement, a font without one the loadable font", kTwoPairs, true, true, {},
     "expect 1123 items \"Arial\" \"Courier New\" \"Times New Roman\" \"Wingdings\"\n"
     "expect 1124 items \"Als ladbare Schriftart herunterladen\" \"Courier\" \"Helvetica\" \"Times-Roman\" \"Symbol\"\n"
     "expect 1123 selected \"Arial\"\n"
     "expect 1124 selected \"Helvetica\"\n"
     "choose 1123 \"Times New Roman\"\n"
     "expect 1124 selected \"Times-Roman\"\n"
     "choose 1123 \"Courier New\"\n"
     "expect 1124 selected \"Als ladbare Schriftart herunterladen\"\n"
     "ok\n",
     kTwoPairs, {{"useFontSubstitution", 1}, {"fontDownloadFormat", 1}}},
    {"a new replacement takes its pair's place", kTwoPairs, true, true, {},
     "choose 1124 \"Courier\"\n"
     "choose 1123 \"Times New Roman\"\n"
     "choose 1123 \"Arial\"\n"
     "expect 1124 selected \"Courier\"\n"
     "ok\n",
     "Arial\0Courier\0Times New Roman\0Times-Roman\0\0"s, {}},
    {"a font without a pair gets one before the final empty text", kTwoPairs, true, true, {},
     "choose 1123 \"Wingdings\"\n"
     "choose 1124 \"Symbol\"\n"
     "choose 1124 \"Courier\"\n"
     "ok\n",
     "Arial\0Helvetica\0Times New Roman\0Times-Roman\0Wingdings\0Courier\0\0"s, {}},
    {"a replacement the printer no longer holds selects nothing and stays", "Arial\0Optima\0\0"s, true, true, {},
     "expect 1124 selected none\n"
     "choose 1123 \"Courier New\"\n"
     "choose 1123 \"Arial\"\n"
     "expect 1124 selected none\n"
     "ok\n",
     "Arial\0Optima\0\0"s, {}},
    {"the replacement is found without regard to case", "Arial\0HELVETICA\0\0"s, true, true, {},
     "expect 1124 selected \"Helvetica\"\nok\n", "Arial\0HELVETICA\0\0"s, {}},
    {"a first visit without FontSub stores the default table", std::nullopt, true, true, {},
     "expect 1124 selected \"Helvetica\"\n"
     "choose 1123 \"Wingdings\"\n"
     "expect 1124 selected \"Symbol\"\n"
     "ok\n",
     kDefaultTable, {}},
    {"without FontSub and default the table is empty and one NUL is stored", std::nullopt, false, true, {},
     "expect 1124 selected \"Als ladbare Schriftart herunterladen\"\nok\n", "\0"s, {}},
    {"without RESFONT only the loadable font is offered", kTwoPairs, true, false, {},
     "expect 1124 items \"Als ladbare Schriftart herunterladen\"\n"
     "expect 1124 selected none\n"
     "choose 1123 \"Wingdings\"\n"
     "expect 1124 selected \"Als ladbare Schriftart herunterladen\"\n"
     "ok\n",
     kTwoPairs, {}},
    {"the default table restored: selections back to the first font", "Arial\0Times-Roman\0Wingdings\0Courier\0\0"s,
     true, true, {},
     "choose 1123 \"Wingdings\"\n"
     "expect 1124 selected \"Courier\"\n"
     "click 1125\n"
     "expect 1123 selected \"Arial\"\n"
     "expect 1124 selected \"Helvetica\"\n"
     "choose 1123 \"Wingdings\"\n"
     "expect 1124 selected \"Symbol\"\n"
     "ok\n",
     kDefaultTable, {}},
    {"restoring without a default table reads back the stored one", "Arial\0Courier\0\0"s, false, true, {},
     "choose 1124 \"Symbol\"\n"
     "click 1125\n"
     "expect 1124 selected \"Courier\"\n"
     "ok\n",
     "Arial\0Courier\0\0"s, {}},
    {"downloading TrueType fonts disables the table", kTwoPairs, true, true, {},
     "expect 1122 checked\nexpect 1123 enabled\nexpect 1124 enabled\nexpect 1125 enabled\n"
     "click 1121\n"
     "expect 1122 unchecked\nexpect 1123 disabled\nexpect 1124 disabled\nexpect 1125 disabled\n"
     "expect 1126 enabled\n"
     "ok\n",
     kTwoPairs, {{"useFontSubstitution", 0}}},
    {"a record that downloads TrueType fonts; the table chosen again", kTwoPairs, true, true,
     {{"useFontSubstitution", 0}},
     "expect 1121 checked\nexpect 1123 disabled\nexpect 1124 disabled\nexpect 1125 disabled\nexpect 1126 enabled\n"
     "click 1122\n"
     "expect 1123 enabled\nexpect 1125 enabled\n"
     "ok\n",
     kTwoPairs, {{"useFontSubstitution", 1}}},
    {"the download formats in table order; the code is the position", kTwoPairs, true, true,
     {{"fontDownloadFormat", 2}},
     "expect 1120 items \"Bitmap (Typ 3)\" \"Adobe (Typ 1)\" \"TrueType (Typ 42)\"\n"
     "expect 1120 selected \"TrueType (Typ 42)\"\n"
     "select 1120 \"Bitmap (Typ 3)\"\n"
     "ok\n",
     kTwoPairs, {{"fontDownloadFormat", 0}}},
    {"changes survive leaving the page and coming back", kTwoPairs, true, true, {},
     "choose 1124 \"Courier\"\n"
     "click 1121\n"
     "page \"Info\"\n"
     "page \"Schriftart\"\n"
     "expect 1121 checked\n"
     "expect 1123 selected \"Arial\"\n"
     "expect 1124 selected \"Courier\"\n"
     "ok\n",
     "Arial\0Courier\0Times New Roman\0Times-Roman\0\0"s, {{"useFontSubstitution", 0}}},
    {"Cancel without leaving the page stores nothing", kTwoPairs, true, true, {},
     "choose 1124 \"Courier\"\ncancel\n", kTwoPairs, {}, ui::kIdCancel},
};

// Creates one test per case. Through PrintTo, a failing case is reported by its what text.
INSTANTIATE_TEST_SUITE_P(Fonts, FontsScriptTest, ::testing::ValuesIn(kFontsCases));

// The page with font enumeration as psdlg has it; keeps what 1123 showed.
class EnumeratingFonts : public CFonts {
 public:
  // Built without a family source, unlike the other tests, so the page lists the fonts that
  // platform enumeration gives it.
  explicit EnumeratingFonts(app::DriverContext& context) : CFonts(context) {}
  bool OnSetActive() override {
    // The base activation runs first, so 1123 is already filled when its items are copied into
    // shown.
    bool result = CFonts::OnSetActive();
    for (const auto& item : GetDlgItem(1123)->Items()) shown.push_back(item.text);
    return result;
  }
  // Appended to on each activation. With a script of just ok, the page is activated once.
  std::vector<std::string> shown;
};

TEST_F(RegistryTest, SystemFontsAreTheTrueTypeFamiliesOfTheScreen) {
  std::vector<std::string> expected;
  for (const auto& family : platform::gdi::EnumerateFontFamilies())
    if (family.trueType) expected.push_back(family.name);
  app::DriverContext context;
  context.record.SetText("printerName", kPrinter);
  // The script only closes the sheet, after the page's first activation has filled 1123.
  HeadlessBackend script("ok\n");
  EnumeratingFonts page(context);
  ui::PropertySheet sheet("Test Laser");
  sheet.AddPage(&page);
  EXPECT_EQ(sheet.DoModal(), ui::kIdOk);
  // Each family once; the list holds them in its own (sorted) order.
  std::sort(expected.begin(), expected.end());
  std::sort(page.shown.begin(), page.shown.end());
  EXPECT_EQ(page.shown, expected);
}

// Registers a recording program as the download program in the registry, clicks 1126, and expects
// the page to start it with the argument 2 without showing any message box.
TEST_F(RegistryTest, DownloadProgramStartedWithTwo) {
  test_support::RecordingProgram program(dir_.path());
  reg::RegKey key;
  ASSERT_EQ(key.Create("SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Paths\\HKProfDl.exe"), reg::kRegOk);
  // The unnamed default value holds the program path wrapped in quotes.
  ASSERT_EQ(key.SetString("", "\"" + program.Path() + "\""), reg::kRegOk);
  app::DriverContext context;
  context.record.SetText("printerName", kPrinter);
  HeadlessBackend script("click 1126\nexpect messages 0\nok\n");
  CFonts page(context, FixedFamilies);
  ui::PropertySheet sheet("Test Laser");
  sheet.AddPage(&page);
  EXPECT_EQ(sheet.DoModal(), ui::kIdOk);
  EXPECT_FALSE(script.Failed()) << script.FailureMessage();
  // The recording program's output must be exactly "2\n".
  EXPECT_EQ(program.WaitForArguments(), "2\n");
}

}  // namespace
