// The Paper page and its two dialogs as a user drives them (UI scripts on a
// sheet holding the page, in process) against fixture PPDs with constraints
// between sizes, trays, media types, bins and installable options, with a
// real registry file for the custom size.
#include <cstring>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "app/DriverContext.h"
#include "pages/paper/CustomPaperDlg.h"
#include "pages/paper/CustomSize.h"
#include "pages/paper/Paper.h"
#include "platform/loop/MessageLoop.h"
#include "platform/registry/Registry.h"
#include "platform/ui/PropertySheet.h"
#include "platform/ui/headless/HeadlessBackend.h"
#include "ppd/PpdCompiler.h"
#include "ppd/PpdImage.h"
#include "support/PageScript.h"
#include "support/TempDir.h"
#include "support/Watchdog.h"

using platform::ui::headless::HeadlessBackend;
namespace ui = platform::ui;
namespace reg = platform::registry;
using namespace std::chrono_literals;
using ::testing::IsEmpty;
using Fields = std::vector<std::pair<const char*, int>>;
using Floats = std::vector<std::pair<const char*, float>>;

namespace {

// Registry key that CustomSizes() reads; it matches the printer name "P1" set by BaseRecord, and
// the WriteCustomSizes test shows that this name makes paper::WriteCustomSizes write under this
// key.
const char* const kDriverData = "System\\CurrentControlSet\\Control\\Print\\Printers\\P1\\PrinterDriverData";

// Builds the fixture path under the source directory given by the build-time macro
// PSDLG_SOURCE_DIR, e.g. "paper.ppd" becomes PSDLG_SOURCE_DIR + "/tests/pages/fixtures/paper.ppd".
std::string FixturePath(const std::string& name) {
  return std::string(PSDLG_SOURCE_DIR) + "/tests/pages/fixtures/" + name;
}

// A4 from the upper tray, plain paper to the upper bin, two-sided, and a
// custom size of 210 x 297 mm shown in millimetres, short edge first, with
// limits 76.2..215.9 mm wide and 139.7..355.6 mm high.
SettingsRecord BaseRecord(const Fields& fields, const Floats& floats) {
  // The defaults go in first and the case's ints and floats after them, so a case that names a
  // field again, such as paperSource 2, sees its own value when the page opens.
  SettingsRecord r;
  // "P1" is the printer name whose driver key kDriverData holds, so every case that writes the
  // custom size writes under that key.
  r.SetText("printerName", "P1");
  // The custom limits are integer tenths of a millimetre, so 762 is the 76.2 mm and 3556 the 355.6
  // mm of the comment above; customUnit 1 and feedDirection 9 are the millimetres and short edge
  // first that it names.
  for (auto [name, value] :
       Fields{{"paperSize", 9}, {"paperSource", 1}, {"mediaType", 1}, {"outputBin", 1}, {"duplexMode", 2},
              {"customMinWidth", 762}, {"customMaxWidth", 2159}, {"customMinHeight", 1397},
              {"customMaxHeight", 3556}, {"customUnit", 1}, {"feedDirection", 9}})
    r.SetInt(name, value);
  // The custom width and height are float millimetres, unlike the integer limits; the expected
  // values 8.5f * 25.4f in the cases rely on this.
  r.SetFloat("customWidth", 210.0f);
  r.SetFloat("customHeight", 297.0f);
  // Per-case overrides, written last so they replace the defaults above.
  for (auto [name, value] : fields) r.SetInt(name, value);
  for (auto [name, value] : floats) r.SetFloat(name, value);
  return r;
}

// One scripted run. The ints and floats in sent and sentFloats are merged into BaseRecord. After
// the sheet closes, only the names listed in returned and returnedFloats are checked exactly.
// Every other field is only checked for being unchanged, unless it is among the page's own fields.
// The what text serves as a description only; it is not part of the test name.
struct PaperCase {
  const char* what;
  const char* ppd;
  Fields sent;
  Floats sentFloats;
  std::string script;  // ends with the sheet's ok or cancel
  // Expected ints after the sheet closes. An empty list means that nothing beyond the
  // unchanged-fields check is asserted.
  Fields returned;
  Floats returnedFloats;
};

// gtest builds a new fixture object for each case, so each case gets its own dir_ and its
// registry.sqlite. SetUp points the registry at that file before the page runs.
class PaperScriptTest : public ::testing::TestWithParam<PaperCase> {
 protected:
  void SetUp() override {
    // Clears the current message loop so that nothing left by an earlier test reaches this one's
    // modal loops.
    platform::loop::MessageLoop::Current().Reset();
    reg::SetRegistryDatabase(dir_.File("registry.sqlite"));
  }
  // Detaches the registry from this fixture's file, so the next test starts from the database its
  // own SetUp chooses.
  void TearDown() override { reg::SetRegistryDatabase(""); }

  // The "CustomSizes" value, empty when there is none.
  std::string CustomSizes() {
    // Returns an empty string both when the driver key is missing and when it has no CustomSizes
    // value. Runs treats either case as "nothing written". When a value is found, it must have the
    // binary type.
    reg::RegKey key;
    std::string data;
    std::uint32_t type = 0;
    // data is still empty at this point, so a missing key gives "", the same result as a missing
    // value.
    if (key.Open(kDriverData, reg::RegAccess::Read) != reg::kRegOk) return data;
    if (key.QueryValue("CustomSizes", type, data) != reg::kRegOk) return "";
    EXPECT_EQ(type, reg::kRegBinary);
    return data;
  }

  // Holds registry.sqlite. It is declared before watchdog_, so it is destroyed after it.
  test_support::TempDir dir_{"psdlg-paper"};
  test_support::Watchdog watchdog_{20s};
};

// Reads four bytes at offset at as a little-endian signed 32-bit number. The byte at at+3 is
// shifted in first and ends up most significant; for example, bytes 10 27 00 00 give 0x2710 =
// 10000. The cast to uint8_t stops a negative char from sign-extending over the higher bytes. The
// caller must make sure that at + 4 <= data.size().
std::int32_t S32At(const std::string& data, std::size_t at) {
  std::uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = v << 8 | static_cast<std::uint8_t>(data[at + i]);
  return static_cast<std::int32_t>(v);
}

// The order of steps matters. The page holds the context, and the context points at db, so the
// page is destroyed in its own scope before Free(db). Only after that are the record and the
// registry checked, so whatever the page writes while leaving is included.
TEST_P(PaperScriptTest, Runs) {
  const PaperCase& c = GetParam();
  // Build returns nullptr when the fixture does not compile; the ASSERT then ends the case and
  // names the PPD.
  ppd::PpdDatabase* db = ppd::PpdCompiler::Build(FixturePath(c.ppd).c_str());
  ASSERT_NE(db, nullptr) << c.ppd;
  app::DriverContext context;
  context.record = BaseRecord(c.sent, c.sentFloats);
  context.database = db;
  // A snapshot taken before the script runs, so FieldsChangedBesides can report any field outside
  // the page's own list that the script changed.
  const SettingsRecord sent = context.record;
  {
    CPaper page(context);
    test_support::RunPagesScript(c.script, {&page});
  }
  ppd::PpdImage::Free(db);
  // Floats are compared with exact equality. For this reason the cases write expected values as
  // the same float expression, such as 8.5f * 25.4f, instead of a rounded decimal.
  for (auto [name, value] : c.returned) EXPECT_EQ(context.record.GetInt(name), value) << name;
  for (auto [name, value] : c.returnedFloats) EXPECT_EQ(context.record.GetFloat(name), value) << name;
  // Only the page's and its dialogs' fields change.
  EXPECT_THAT(test_support::FieldsChangedBesides(
                  sent, context.record,
                  {"paperSize", "paperSource", "mediaType", "outputBin", "duplexMode", "coverPageEnabled",
                   "coverPageSource", "firstPageEnabled", "firstPageSource", "lastPageEnabled", "lastPageSource",
                   "customWidth", "customHeight", "customUnit", "feedDirection"}),
              IsEmpty());
  // Leaving the page (OK of the sheet) and "Speichern" write the custom size
  // in hundredths of a millimetre; a script without either leaves nothing.
  const std::string value = CustomSizes();
  // Detects a line that is exactly "ok", either after a newline or at the very start of the
  // script. The dialog's "Speichern" counts as well as the sheet's OK. So "ok\nexpect dialog
  // 104\ncancel\n" expects a write, while a script made only of selects and cancels, like the last
  // case, expects none.
  if (c.script.find("\nok\n") != std::string::npos || c.script.rfind("ok\n", 0) == 0) {
    // The value is 80 bytes: a NUL-terminated name at offset 0, then the width at 64 and the
    // height at 68. EXPECT_STREQ compares only up to the first NUL, so the bytes after the name
    // are not compared here.
    ASSERT_EQ(value.size(), 80u);
    EXPECT_STREQ(value.c_str(), "Benutzerdefin. Papierformat");
    // The expected hundredths are the float widened to double, multiplied by 100 and truncated.
    // 210.0 gives 21000, but 215.9f is slightly below 215.9, so it gives 21589 rather than 21590.
    double w = context.record.GetFloat("customWidth"), h = context.record.GetFloat("customHeight");
    EXPECT_EQ(S32At(value, 64), static_cast<std::int32_t>(w * 100));
    EXPECT_EQ(S32At(value, 68), static_cast<std::int32_t>(h * 100));
  } else {
    EXPECT_EQ(value, "") << "nothing is written unless the page is left or the size saved";
  }
}

// Expected text of the first tray entry, written as escaped UTF-8 bytes. The literal is split so
// that the hex escape ends before the following "e"; without the split, the 'e' would be read as
// one more hex digit. RANGE is split the same way.
#define UTF8_MATCH "Papiergr\xC3\xB6\xC3\x9F" "e anpassen"
// Prefix of the out-of-range message. The cases append the bounds with two decimals, the lower
// bound first, joined by "und".
#define RANGE "Der Wert ist au\xC3\x9F" "erhalb des Bereichs zwischen "

// Control ids as the scripts use them. On the page, 1020 lists sizes, 1021 trays, 1022 media and
// 1023 bins. 1026 is Konfigurieren, which opens dialog 192; 1024 opens dialog 121; 104 is the page
// again. In 192, 1506/1507 edit width and height, 1508/1509 show their limits, 1504 picks the feed
// edge, and 1510/1511/1512 pick inches, millimetres or points (customUnit 0/1/2). In 121, the
// boxes 1460/1462/1464 enable cover, first and last page, and 1461/1463/1465 list their trays.
const PaperCase kCases[] = {
    {"the four lists of A4 with nothing installed", "paper.ppd", {}, {},
     "expect 1020 items \"Benutzerdefin. Papierformat\" \"A4\" \"A5\" \"Umschlag Com10\" \"Postkarte\" \"Letter\"\n"
     "expect 1020 selected \"A4\"\n"
     "expect 1021 items \"" UTF8_MATCH "\" \"Fach 1\" \"Fach 2 (Zusatz)\" \"Fach 2\" \"Mehrzweckfach\"\n"
     "expect 1021 selected \"Fach 1\"\n"
     "expect 1022 items \"Normalpapier\" \"Folie\" \"Umschlag\"\n"
     "expect 1023 items \"Oberes Fach\" \"Hinteres Fach\"\n"
     "expect 1023 enabled\nexpect 1025 enabled\n"
     "expect 1026 hidden\n"
     "ok\n",
     {{"paperSize", 9}, {"paperSource", 1}, {"mediaType", 1}, {"outputBin", 1}, {"duplexMode", 2}}, {}},
    {"fitted options bring back their tray and bins", "paper.ppd",
     {{"optionalBin", 1}, {"optionalStacker", 1}, {"optionalFinisher", 1}, {"optionalMailbox", 1}, {"outputBin", 52}},
     {},
     "expect 1021 items \"" UTF8_MATCH "\" \"Fach 1\" \"Fach 2 (Zusatz)\" \"Fach 2\" \"Mehrzweckfach\" \"Zusatzfach\"\n"
     "expect 1023 items \"Oberes Fach\" \"Hinteres Fach\" \"Stapler\" \"Finisher\" \"Mailbox Fach 1\"\n"
     "expect 1023 selected \"Mailbox Fach 1\"\n"
     "select 1023 \"Finisher\"\n"
     "ok\n",
     {{"outputBin", 9}}, {}},
    {"A5 forbids the lower tray: the first entry beginning with its text goes", "paper.ppd", {{"paperSource", 2}}, {},
     "select 1020 \"A5\"\n"
     "expect 1021 items \"" UTF8_MATCH "\" \"Fach 1\" \"Fach 2\" \"Mehrzweckfach\"\n"
     "expect 1021 selected \"Fach 2\"\n"
     "ok\n",
     {{"paperSize", 11}, {"paperSource", 2}}, {}},
    {"a removed selected tray falls back to the first entry", "paper.ppd", {{"paperSource", 260}}, {},
     "expect 1021 selected \"Fach 2 (Zusatz)\"\n"
     "select 1020 \"A5\"\n"
     "expect 1021 selected \"" UTF8_MATCH "\"\n"
     "ok\n",
     {{"paperSize", 11}, {"paperSource", 7}}, {}},
    {"the multipurpose tray takes no transparencies: the media falls back", "paper.ppd", {{"mediaType", 2}}, {},
     "expect 1022 selected \"Folie\"\n"
     "select 1021 \"Mehrzweckfach\"\n"
     "expect 1022 items \"Normalpapier\" \"Umschlag\"\n"
     "expect 1022 selected \"Normalpapier\"\n"
     "ok\n",
     {{"paperSource", 257}, {"mediaType", 1}, {"duplexMode", 2}}, {}},
    {"envelopes: envelope media only, no rear bin, one-sided on leaving", "paper.ppd", {{"outputBin", 3}}, {},
     "expect 1023 selected \"Hinteres Fach\"\n"
     "select 1020 \"Umschlag Com10\"\n"
     "expect 1022 items \"Umschlag\"\n"
     "expect 1023 items \"Oberes Fach\"\n"
     "expect 1023 selected \"Oberes Fach\"\n"
     "ok\n",
     {{"paperSize", 20}, {"mediaType", 249}, {"outputBin", 1}, {"duplexMode", 1}}, {}},
    {"postcards take no media type: Druckerstandard", "paper.ppd", {}, {},
     "select 1020 \"Postkarte\"\n"
     "expect 1022 items \"Druckerstandard\"\n"
     "expect 1022 selected \"Druckerstandard\"\n"
     "ok\n",
     {{"paperSize", 511}, {"mediaType", 247}}, {}},
    {"transparencies force one-sided printing when the page is left", "paper.ppd", {{"duplexMode", 3}}, {},
     "select 1022 \"Folie\"\nok\n", {{"mediaType", 2}, {"duplexMode", 1}}, {}},
    {"letter paper is not stacked even with a stacker", "paper.ppd", {{"optionalStacker", 1}}, {},
     "expect 1023 items \"Oberes Fach\" \"Hinteres Fach\" \"Stapler\"\n"
     "select 1020 \"Letter\"\n"
     "expect 1023 items \"Oberes Fach\" \"Hinteres Fach\"\n"
     "expect 1021 items \"" UTF8_MATCH "\" \"Fach 2 (Zusatz)\" \"Fach 2\" \"Mehrzweckfach\"\n"
     "ok\n",
     {{"paperSize", 1}, {"paperSource", 7}}, {}},
    {"the custom size: Konfigurieren shown, only the multipurpose tray, one-sided", "paper.ppd", {{"duplexMode", 3}}, {},
     "select 1020 \"Benutzerdefin. Papierformat\"\n"
     "expect 1026 visible\nexpect 1026 enabled\n"
     "expect 1021 items \"" UTF8_MATCH "\" \"Mehrzweckfach\"\n"
     "expect 1021 selected \"Mehrzweckfach\"\n"
     "expect 1022 items \"Normalpapier\" \"Umschlag\"\n"
     "ok\n",
     {{"paperSize", 257}, {"paperSource", 257}, {"duplexMode", 1}}, {}},
    {"leaving the custom size hides Konfigurieren again", "paper.ppd", {{"paperSize", 257}}, {},
     "expect 1020 selected \"Benutzerdefin. Papierformat\"\n"
     "expect 1026 visible\n"
     "select 1020 \"A4\"\n"
     "expect 1026 hidden\n"
     "expect 1021 items \"" UTF8_MATCH "\" \"Fach 1\" \"Fach 2 (Zusatz)\" \"Fach 2\" \"Mehrzweckfach\"\n"
     "expect 1021 selected \"Mehrzweckfach\"\n"
     "ok\n",
     {{"paperSize", 9}, {"paperSource", 257}, {"duplexMode", 2}}, {}},
    {"a paper code the PPD lacks selects nothing, not the custom size, and is kept", "paper.ppd",
     {{"paperSize", 5}}, {},
     "expect 1020 selected none\nexpect 1026 hidden\nok\n",
     {{"paperSize", 5}}, {}},
    {"a PPD without custom size, trays, media and bins", "paper-sizes-only.ppd",
     {{"paperSize", 257}, {"paperSource", 7}}, {},
     "expect 1020 items \"A4\" \"Letter\"\n"
     "expect 1020 selected \"A4\"\n"
     "expect 1021 items \"" UTF8_MATCH "\"\n"
     "expect 1021 selected \"" UTF8_MATCH "\"\n"
     "expect 1022 items \"Druckerstandard\"\n"
     "expect 1023 disabled\nexpect 1025 disabled\n"
     "expect 1026 hidden\n"
     "ok\n",
     {{"paperSize", 9}, {"paperSource", 7}, {"mediaType", 247}, {"outputBin", -1}, {"duplexMode", 2}}, {}},
    {"without trays a stored tray selects nothing", "paper-sizes-only.ppd", {{"paperSource", 1}}, {},
     "expect 1021 selected none\nok\n", {{"paperSource", -1}}, {}},
    {"the custom size on a printer without trays selects no source", "paper-custom-no-trays.ppd",
     {{"paperSize", 257}, {"paperSource", 7}}, {},
     "expect 1020 selected \"Benutzerdefin. Papierformat\"\n"
     "expect 1021 items \"" UTF8_MATCH "\"\n"
     "expect 1021 selected none\n"
     "expect 1026 visible\n"
     "ok\n",
     {{"paperSize", 257}, {"paperSource", -1}, {"duplexMode", 1}}, {}},
    {"the custom size with trays but no multipurpose tray takes Papiergroesse anpassen",
     "paper-custom-no-multipurpose.ppd", {{"paperSize", 257}, {"paperSource", 1}}, {},
     "expect 1021 items \"" UTF8_MATCH "\"\n"
     "expect 1021 selected \"" UTF8_MATCH "\"\n"
     "ok\n",
     {{"paperSize", 257}, {"paperSource", 7}}, {}},

    // The custom paper size dialog.
    {"unit switches take the shown value back; cancel restores the size", "paper.ppd", {{"paperSize", 257}}, {},
     "click 1026\n"
     "expect dialog 192\n"
     "expect 1511 checked\n"
     "expect 1506 text \"210.00\"\nexpect 1507 text \"297.00\"\n"
     "expect 1508 text \"(76.20,215.90)\"\nexpect 1509 text \"(139.70,355.60)\"\n"
     "expect 1504 items \"Lange Seite\" \"Kurze Seite\"\nexpect 1504 selected \"Kurze Seite\"\n"
     "click 1512\n"
     "expect 1512 checked\nexpect 1511 unchecked\n"
     "expect 1506 text \"595.28\"\n"
     "click 1511\n"
     "click 1510\n"
     "expect 1506 text \"8.27\"\n"
     "expect 1508 text \"(3.00,8.50)\"\n"
     "click 1512\n"
     "expect 1506 text \"595.44\"\n"
     "expect 1508 text \"(216.00,612.00)\"\n"
     "select 1504 \"Lange Seite\"\n"
     "cancel\n"
     "expect dialog 104\n"
     "click 1026\n"
     "expect 1511 checked\nexpect 1506 text \"210.00\"\nexpect 1504 selected \"Kurze Seite\"\n"
     "cancel\n"
     "expect messages 0\n"
     "ok\n",
     {{"customUnit", 1}, {"feedDirection", 9}}, {{"customWidth", 210.0f}, {"customHeight", 297.0f}}},
    {"Speichern keeps the new size, unit and feed edge", "paper.ppd", {{"paperSize", 257}}, {},
     "click 1026\n"
     "click 1510\n"
     "type 1506 \"8.5\"\n"
     "type 1507 \"+11\"\n"
     "select 1504 \"Lange Seite\"\n"
     "type 1507 \"8.5\"\n"
     "ok\n"
     "expect dialog 104\n"
     "ok\n",
     {{"customUnit", 0}, {"feedDirection", 8}}, {{"customWidth", 8.5f * 25.4f}, {"customHeight", 8.5f * 25.4f}}},
    {"Speichern writes the registry at once, also when the sheet is then cancelled", "paper.ppd",
     {{"paperSize", 257}}, {},
     "click 1026\nclick 1510\ntype 1506 \"8\"\nok\nexpect dialog 104\ncancel\n",
     {{"customUnit", 0}}, {{"customWidth", 8.0f * 25.4f}}},
    {"the width maximum passes and is stored cut to hundredths", "paper.ppd", {{"paperSize", 257}}, {},
     "click 1026\ntype 1506 \"215.90\"\nok\nexpect dialog 104\nexpect messages 0\nok\n", {},
     {{"customWidth", 215.9f}}},
    {"one hundredth over the maximum fails with the range message", "paper.ppd", {{"paperSize", 257}}, {},
     "click 1026\ntype 1506 \"215.91\"\nok\n"
     "expect message \"" RANGE "76.20 und 215.90\"\n"
     "expect focus 1506\nexpect dialog 192\n"
     "cancel\nok\n",
     {}, {{"customWidth", 210.0f}}},
    {"long edge first: a height above the width fails on Speichern only", "paper.ppd",
     {{"paperSize", 257}, {"feedDirection", 8}}, {},
     "click 1026\n"
     "type 1506 \"150\"\ntype 1507 \"200\"\n"
     "ok\n"
     "expect message \"" RANGE "139.70 und 150.00\"\n"
     "expect focus 1507\nexpect dialog 192\n"
     "click 1510\n"
     "expect messages 1\n"
     "expect 1510 checked\n"
     "expect 1506 text \"5.91\"\nexpect 1507 text \"7.87\"\n"
     "cancel\nok\n",
     {{"customUnit", 1}, {"feedDirection", 8}}, {{"customWidth", 210.0f}, {"customHeight", 297.0f}}},
    {"long edge first: a width below the least height fails at the width", "paper.ppd",
     {{"paperSize", 257}, {"feedDirection", 8}}, {},
     "click 1026\ntype 1506 \"100\"\ntype 1507 \"90\"\nok\n"
     "expect message \"" RANGE "139.70 und 215.90\"\n"
     "expect focus 1506\n"
     "cancel\nok\n",
     {}, {{"customWidth", 210.0f}}},
    {"short edge first: a height below the width fails", "paper.ppd", {{"paperSize", 257}}, {},
     "click 1026\ntype 1506 \"200\"\ntype 1507 \"150\"\nok\n"
     "expect message \"" RANGE "200.00 und 355.60\"\n"
     "expect focus 1507\n"
     "type 1507 \"250\"\nok\nexpect dialog 104\nok\n",
     {}, {{"customWidth", 200.0f}, {"customHeight", 250.0f}}},
    {"a decimal comma fails the digit check; the unit stays", "paper.ppd", {{"paperSize", 257}}, {},
     "click 1026\ntype 1506 \"8,27\"\nclick 1510\n"
     "expect message \"Ung\xC3\xBCltiger Eintrag, Zeichen sind keine Ziffern\"\n"
     "expect focus 1506\nexpect 1511 checked\nexpect 1510 unchecked\n"
     "ok\nexpect messages 2\nexpect dialog 192\n"
     "type 1506 \"210\"\nok\nok\n",
     {{"customUnit", 1}}, {{"customWidth", 210.0f}}},

    {"the shown least width and height are accepted as typed (the limits lie just above them)", "paper.ppd",
     {{"paperSize", 257}}, {},
     "click 1026\ntype 1506 \"76.20\"\ntype 1507 \"139.70\"\nok\nexpect dialog 104\nexpect messages 0\nok\n", {},
     {{"customWidth", 76.2f}, {"customHeight", 139.7f}}},
    {"a number past the double range is out of range, not zero", "paper.ppd",
     {{"paperSize", 257}, {"customMinWidth", 0}}, {},
     "click 1026\ntype 1506 \"2" + std::string(308, '0') + "\"\nok\n"
     "expect message \"" RANGE "0.00 und 215.90\"\n"
     "expect focus 1506\nexpect dialog 192\n"
     "type 1506 \"" + std::string(400, '9') + ".5\"\nclick 1510\n"
     "expect messages 2\nexpect 1511 checked\n"
     "cancel\nok\n",
     {{"customUnit", 1}}, {{"customWidth", 210.0f}}},

    {"a unit the record should not hold is shown as millimetres and kept on cancel", "paper.ppd",
     {{"paperSize", 257}, {"customUnit", 5}}, {},
     "click 1026\nexpect 1511 checked\nexpect 1506 text \"210.00\"\nexpect 1508 text \"(76.20,215.90)\"\n"
     "cancel\nok\n",
     {{"customUnit", 5}}, {{"customWidth", 210.0f}}},

    // The advanced paper management dialog.
    {"tray lists pruned by the paper size and the fitted options; OK writes", "paper.ppd",
     {{"paperSize", 11}, {"firstPageEnabled", 1}, {"firstPageSource", 2}, {"coverPageSource", 7},
      {"lastPageEnabled", 1}, {"lastPageSource", 99}},
     {},
     "click 1024\n"
     "expect dialog 121\n"
     "expect 1462 checked\nexpect 1460 unchecked\nexpect 1464 checked\n"
     "expect 1463 enabled\nexpect 1461 disabled\nexpect 1465 enabled\n"
     "expect 1463 items \"" UTF8_MATCH "\" \"Fach 1\" \"Fach 2\" \"Mehrzweckfach\"\n"
     "expect 1463 selected \"Fach 2\"\n"
     "expect 1461 selected \"" UTF8_MATCH "\"\n"
     "expect 1466 hidden\n"
     "click 1460\nexpect 1461 enabled\n"
     "select 1461 \"Mehrzweckfach\"\n"
     "click 1464\nexpect 1465 disabled\n"
     "ok\n"
     "expect dialog 104\n"
     "ok\n",
     {{"coverPageEnabled", 1}, {"coverPageSource", 257}, {"firstPageEnabled", 1}, {"firstPageSource", 2},
      {"lastPageEnabled", 0}, {"lastPageSource", 7}},
     {}},
    {"the custom size takes the last paper option's constraints", "paper.ppd",
     {{"paperSize", 257}, {"optionalBin", 1}}, {},
     "click 1024\n"
     "expect 1461 items \"" UTF8_MATCH "\" \"Fach 2 (Zusatz)\" \"Fach 2\" \"Mehrzweckfach\" \"Zusatzfach\"\n"
     "cancel\nok\n",
     {}, {}},
    {"Cancel leaves the six fields as they were", "paper.ppd",
     {{"coverPageEnabled", 1}, {"coverPageSource", 1}, {"lastPageSource", 2}}, {},
     "click 1024\nclick 1460\nclick 1462\nclick 1464\nselect 1465 \"Fach 1\"\ncancel\nexpect dialog 104\nok\n",
     {{"coverPageEnabled", 1}, {"coverPageSource", 1}, {"firstPageEnabled", 0}, {"firstPageSource", 0},
      {"lastPageEnabled", 0}, {"lastPageSource", 2}},
     {}},
    {"without trays each list offers only Papiergroesse anpassen", "paper-sizes-only.ppd",
     {{"coverPageEnabled", 1}, {"coverPageSource", 1}, {"firstPageSource", 7}}, {},
     "click 1024\nexpect 1461 items \"" UTF8_MATCH "\"\nexpect 1461 selected none\nexpect 1461 enabled\n"
     "expect 1463 selected \"" UTF8_MATCH "\"\nok\nok\n",
     {{"coverPageEnabled", 1}, {"coverPageSource", -1}, {"firstPageSource", 7}}, {}},
    {"a paper option without translation before the current one is named by its keyword: the tray lists fill",
     "paper-custom-no-multipurpose.ppd",
     {{"paperSize", 1}, {"firstPageEnabled", 1}, {"coverPageSource", 7}, {"firstPageSource", 1},
      {"lastPageSource", 7}},
     {},
     "expect 1020 selected \"Letter\"\n"
     "click 1024\nexpect 1463 items \"" UTF8_MATCH "\" \"Fach 1\" \"Fach 2\"\n"
     "expect 1463 enabled\nexpect 1463 selected \"Fach 1\"\nexpect 1461 disabled\nok\nok\n",
     {{"firstPageEnabled", 1}, {"coverPageSource", 7}, {"firstPageSource", 1}, {"lastPageSource", 7}}, {}},
    {"the paper option found before an option without translation fills the tray lists",
     "paper-custom-no-multipurpose.ppd", {{"paperSize", 9}, {"firstPageSource", 2}}, {},
     "click 1024\nexpect 1463 items \"" UTF8_MATCH "\" \"Fach 1\" \"Fach 2\"\n"
     "expect 1463 selected \"Fach 2\"\nok\nok\n",
     {{"firstPageSource", 2}}, {}},
    {"Cancel of the sheet", "paper.ppd", {}, {}, "select 1020 \"A5\"\ncancel\n", {{"paperSize", 11}}, {}},
};

// Test names are "Case" plus the index into kCases, because the what text holds characters gtest
// names do not allow; a failing case is found by its position in the array.
INSTANTIATE_TEST_SUITE_P(Paper, PaperScriptTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<PaperCase>& info) {
                           return "Case" + std::to_string(info.index);
                         });

// The limits the dialog shows beside the edits, typed back in each unit: the
// float limits lie a little above or below the typed numbers, yet a value
// the dialog shows as a limit must be accepted.
TEST_F(PaperScriptTest, TheShownLimitsAreAcceptedInEveryUnit) {
  // One unit code and the four limit texts exactly as the dialog shows them beside the edits in
  // that unit.
  struct Limits {
    int unit;
    const char *minWidth, *minHeight, *maxWidth, *maxHeight;
  };
  // The same millimetre limits in each unit. 76.2 mm / 25.4 = 3.00 in, and 3 × 72 = 216.00 pt.
  // 355.6 mm = 14.00 in = 1008.00 pt. The conversions also explain a unit case in kCases: 210 mm
  // shows as 595.28 pt, and 8.27 in shows as 595.44 pt, because the shown 8.27 is what gets
  // converted.
  const Limits kUnits[] = {{0, "3.00", "5.50", "8.50", "14.00"},
                           {1, "76.20", "139.70", "215.90", "355.60"},
                           {2, "216.00", "396.00", "612.00", "1008.00"}};
  // One database serves all six runs (three units, least and greatest) and is freed after the
  // loop.
  ppd::PpdDatabase* db = ppd::PpdCompiler::Build(FixturePath("paper.ppd").c_str());
  ASSERT_NE(db, nullptr);
  for (const Limits& l : kUnits) {
    // When least is true, the run types the minimum width and height; otherwise it types the
    // maximum pair.
    for (bool least : {true, false}) {
      // Each of the six runs opens its own modal sheet inside the same fixture, so the loop is
      // reset for each run, just as SetUp does for one case.
      platform::loop::MessageLoop::Current().Reset();
      app::DriverContext context;
      context.record = BaseRecord({{"paperSize", 257}, {"customUnit", l.unit}}, {});
      context.database = db;
      const std::string width = least ? l.minWidth : l.maxWidth;
      const std::string height = least ? l.minHeight : l.maxHeight;
      // The script first checks the shown limits, then types them back. The dialog's OK must then
      // return to page 104 without any message before the sheet's OK ends the run.
      HeadlessBackend script("click 1026\nexpect 1508 text \"(" + std::string(l.minWidth) + "," + l.maxWidth +
                             ")\"\nexpect 1509 text \"(" + l.minHeight + "," + l.maxHeight + ")\"\n"
                             "type 1506 \"" + width + "\"\ntype 1507 \"" + height + "\"\n"
                             "ok\nexpect dialog 104\nexpect messages 0\nok\n");
      // A script that does not parse is reported before any page is built.
      ASSERT_TRUE(script.Parsed()) << script.FailureMessage();
      // The page is declared before the sheet, so the sheet, which holds &page, is destroyed
      // first.
      CPaper page(context);
      ui::PropertySheet sheet("Test");
      sheet.AddPage(&page);
      sheet.DoModal();
      // The message names the unit and the typed pair, so it is clear which of the six runs
      // failed.
      EXPECT_FALSE(script.Failed()) << "unit " << l.unit << " " << width << " x " << height << ": "
                                    << script.FailureMessage();
    }
  }
  ppd::PpdImage::Free(db);
}

// A plain TEST without the fixture, so it points the registry at its own file and detaches it at
// the end.
TEST(WriteCustomSizes, APrinterNameThatIsNoSingleKeyWritesNothing) {
  test_support::TempDir dir("psdlg-paper-reg");
  reg::SetRegistryDatabase(dir.File("registry.sqlite"));
  SettingsRecord record;
  record.SetFloat("customWidth", 100.0f);
  record.SetFloat("customHeight", 200.0f);
  // None of these three names is used as a printer name on its own: one is empty, one contains a
  // backslash and one a "..". Each must leave the registry untouched.
  for (const char* name : {"", "P1\\PrinterDriverData", "..\\P1"}) {
    record.SetText("printerName", name);
    paper::WriteCustomSizes(record);
  }
  reg::RegKey key;
  // kRegNotFound for the common parent key shows that none of the three names created a key
  // anywhere below it.
  EXPECT_EQ(key.Open("System\\CurrentControlSet\\Control\\Print\\Printers", reg::RegAccess::Read), reg::kRegNotFound);
  record.SetText("printerName", "P1");
  paper::WriteCustomSizes(record);
  ASSERT_EQ(key.Open(kDriverData, reg::RegAccess::Read), reg::kRegOk);
  std::string data;
  std::uint32_t type = 0;
  ASSERT_EQ(key.QueryValue("CustomSizes", type, data), reg::kRegOk);
  // 100.0f and 200.0f are exact, so the hundredths are exactly 10000 and 20000, with no truncation
  // effect as there is for 215.9f.
  EXPECT_EQ(S32At(data, 64), 10000);
  EXPECT_EQ(S32At(data, 68), 20000);
  key.Close();
  reg::SetRegistryDatabase("");
}

}  // namespace
