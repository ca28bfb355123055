// The Layout page as a user drives it (UI scripts on a sheet holding the
// page, in process) against the example PPDs and a fixture, and its preview
// pictures.
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "app/DriverContext.h"
#include "pages/paper/Layout.h"
#include "pages/paper/LayoutPreview.h"
#include "platform/loop/MessageLoop.h"
#include "platform/ui/PropertySheet.h"
#include "platform/ui/UserAction.h"
#include "platform/ui/headless/HeadlessBackend.h"
#include "ppd/PpdCompiler.h"
#include "ppd/PpdImage.h"
#include "support/PageScript.h"
#include "support/Watchdog.h"

using platform::ui::headless::HeadlessBackend;
namespace ui = platform::ui;
using namespace std::chrono_literals;
using ::testing::IsEmpty;
using Fields = std::vector<std::pair<const char*, int>>;

namespace {

// Resolves a PPD name to a file under PSDLG_SOURCE_DIR: only "layout.ppd" comes from the test
// fixtures directory, and every other name comes from the examples directory.
std::string PpdPath(const std::string& name) {
  if (name == "layout.ppd") return std::string(PSDLG_SOURCE_DIR) + "/tests/pages/fixtures/" + name;
  return std::string(PSDLG_SOURCE_DIR) + "/examples/" + name;
}

// The record the driver would send for A4 plain paper to the upper bin.
SettingsRecord BaseRecord(const Fields& fields) {
  // Starts from six fixed fields. The case's fields are set after them, so a name in both lists
  // ends with the case's value; for example {"paperSize", 257} replaces the 9 set here.
  SettingsRecord r;
  for (auto [name, value] : Fields{{"orientation", 1}, {"duplexMode", 1}, {"pagesPerSheet", 1}, {"paperSize", 9},
                                   {"mediaType", 1}, {"outputBin", 1}})
    r.SetInt(name, value);
  for (auto [name, value] : fields) r.SetInt(name, value);
  return r;
}

// One scripted session of the page. The record is built from sent, the script drives the controls,
// and returned lists only the fields checked afterwards; fields not listed are covered by the
// unchanged-fields check in the test body.
struct LayoutCase {
  const char* what;
  const char* ppd;       // "" for no PPD database
  Fields sent;           // fields set in the record before the page opens
  const char* script;    // must press OK at its end
  Fields returned;       // fields expected afterwards
};

class LayoutScriptTest : public ::testing::TestWithParam<LayoutCase> {
 protected:
  // Resets the shared message loop so nothing queued by an earlier case reaches this one.
  void SetUp() override { platform::loop::MessageLoop::Current().Reset(); }
  test_support::Watchdog watchdog_{20s};
};

TEST_P(LayoutScriptTest, Runs) {
  const LayoutCase& c = GetParam();
  // An empty ppd string, whose first character is zero, means no database, so the page runs with a
  // null database pointer.
  ppd::PpdDatabase* db = *c.ppd ? ppd::PpdCompiler::Build(PpdPath(c.ppd).c_str()) : nullptr;
  // A named PPD must build; the ASSERT ends the case before any page is made.
  if (*c.ppd) {
    ASSERT_NE(db, nullptr) << c.ppd;
  }
  app::DriverContext context;
  context.record = BaseRecord(c.sent);
  context.database = db;
  // A copy of the record as sent, compared at the end so that a field the page changed outside the
  // allowed list is caught.
  const SettingsRecord sent = context.record;
  CLayout page(context);
  // Every script ends by pressing OK, so the expected result is kIdOk.
  const int result = test_support::RunPagesScript(c.script, {&page});
  // Freed right after the run and before the expectations. For a case without a PPD this passes
  // the null pointer.
  ppd::PpdImage::Free(db);
  EXPECT_EQ(result, ui::kIdOk);
  // Only the listed fields are compared, and each failure names its field.
  for (auto [name, value] : c.returned) EXPECT_EQ(context.record.GetInt(name), value) << name;
  // The list holds the fields the page may write. FieldsChangedBesides must report no other field
  // whose value differs from the record as sent.
  EXPECT_THAT(test_support::FieldsChangedBesides(sent, context.record,
                                                 {"orientation", "duplexMode", "pagesPerSheet", "printPageBorders",
                                                  "staple", "offsetStacking", "optionalDuplexer"}),
              IsEmpty());
}

// In the scripts, "items" lists a control's entries in order, "selected" names the chosen entry,
// and the last line is "ok". The second case shows what choosing "Heft" leaves in the record:
// pagesPerSheet 99 with duplexMode 2. The third case sends those same values with optionalDuplexer
// 0 and expects both to come back as 1.
const LayoutCase kCases[] = {
    {"choosing Heft binds on the long edge; Simplex afterwards gives two pages per sheet", "KVXCL24.ppd",
     {{"optionalDuplexer", 1}},
     "expect 1006 items \"1\" \"2\" \"4\" \"6\" \"9\" \"16\" \"Heft\"\n"
     "expect 1005 enabled\n"
     "select 1006 \"Heft\"\n"
     "expect 1005 disabled\n"
     "expect 1004 checked\n"
     "expect 1006 selected \"Heft\"\n"
     "click 1003\n"
     "expect 1006 selected \"2\"\n"
     "ok\n",
     {{"pagesPerSheet", 2}, {"duplexMode", 1}}},
    {"Heft kept: the dump the driver sees", "KVXCL24.ppd", {{"optionalDuplexer", 1}},
     "select 1006 \"Heft\"\nok\n", {{"pagesPerSheet", 99}, {"duplexMode", 2}}},
    {"no duplex unit: no Heft, one-sided only", "KVXCL24.ppd",
     {{"optionalDuplexer", 0}, {"duplexMode", 2}, {"pagesPerSheet", 99}},
     "expect 1006 items \"1\" \"2\" \"4\" \"6\" \"9\" \"16\"\n"
     "expect 1006 selected \"1\"\n"
     "expect 1003 checked\nexpect 1003 disabled\nexpect 1004 disabled\nexpect 1005 disabled\n"
     "ok\n",
     {{"duplexMode", 1}, {"pagesPerSheet", 1}, {"optionalDuplexer", 0}}},
    {"one page per sheet clears and disables the borders", "KVXCL24.ppd",
     {{"pagesPerSheet", 4}, {"printPageBorders", 1}},
     "expect 1007 checked\nexpect 1007 enabled\n"
     "select 1006 \"1\"\n"
     "expect 1007 unchecked\nexpect 1007 disabled\n"
     "select 1006 \"9\"\n"
     "expect 1007 enabled\nexpect 1007 unchecked\n"
     "click 1007\n"
     "ok\n",
     {{"pagesPerSheet", 9}, {"printPageBorders", 1}}},
    {"a record sent with one page per sheet and borders", "KVXCL24.ppd", {{"printPageBorders", 1}},
     "expect 1007 disabled\nexpect 1007 unchecked\nok\n", {{"printPageBorders", 0}}},
    {"the custom paper size forces one-sided printing", "KVXCL24.ppd",
     {{"paperSize", 257}, {"optionalDuplexer", 1}, {"duplexMode", 3}, {"pagesPerSheet", 99}},
     "expect 1006 items \"1\" \"2\" \"4\" \"6\" \"9\" \"16\"\n"
     "expect 1003 enabled\nexpect 1003 checked\nexpect 1004 disabled\nexpect 1005 disabled\n"
     "ok\n",
     {{"duplexMode", 1}, {"pagesPerSheet", 1}}},
    {"transparencies cannot be printed on both sides", "KVXCL24.ppd",
     {{"mediaType", 2}, {"optionalDuplexer", 1}, {"duplexMode", 2}},
     "expect 1003 checked\nexpect 1004 disabled\nexpect 1005 disabled\nok\n", {{"duplexMode", 1}}},
    {"an envelope size cannot be printed on both sides", "KVXCL24.ppd",
     {{"paperSize", 20}, {"optionalDuplexer", 1}, {"duplexMode", 3}},
     "expect 1003 checked\nexpect 1005 disabled\nexpect 1006 items \"1\" \"2\" \"4\" \"6\" \"9\" \"16\"\nok\n",
     {{"duplexMode", 1}}},
    {"rotated landscape shows the third button; clicks set the orientation", "KVXCL24.ppd", {{"orientation", 270}},
     "expect 1002 checked\nexpect 1000 unchecked\n"
     "click 1000\nexpect 1002 unchecked\n"
     "click 1001\n"
     "ok\n",
     {{"orientation", 2}}},
    {"rotated landscape kept", "KVXCL24.ppd", {{"orientation", 1}}, "click 1002\nok\n", {{"orientation", 270}}},
    {"long and short edge buttons", "KVXCL24.ppd", {{"optionalDuplexer", 1}},
     "click 1005\nexpect 1004 unchecked\nok\n", {{"duplexMode", 3}}},
    {"without a stacker stapling is off and offset stacking kept", "KVXCL24.ppd",
     {{"optionalStacker", 0}, {"staple", 2}, {"offsetStacking", 1}},
     "expect 1008 disabled\nexpect 1009 disabled\nexpect 1009 unchecked\n"
     "expect 1008 items \"Aus\" \"Vorne\" \"Hinten\" \"Mitte\"\nexpect 1008 selected \"Aus\"\n"
     "ok\n",
     {{"staple", 0}, {"offsetStacking", 1}}},
    {"with a stacker stapling and offset stacking are chosen", "KVXCL24.ppd",
     {{"optionalStacker", 1}, {"staple", 2}, {"offsetStacking", 1}},
     "expect 1008 enabled\nexpect 1009 checked\nexpect 1008 selected \"Hinten\"\n"
     "select 1008 \"Mitte\"\n"
     "click 1009\n"
     "ok\n",
     {{"staple", 3}, {"offsetStacking", 0}}},
    {"a PPD without AdvStaple hides stapling and clears staple", "KVXML16.ppd",
     {{"optionalStacker", 0}, {"staple", 2}},
     "expect 1008 hidden\nexpect 1009 hidden\nexpect 1013 hidden\nok\n", {{"staple", 0}}},
    {"a PPD without AdvStaple and a stacker: no stapling rather than no choice", "KVXML16.ppd",
     {{"optionalStacker", 1}, {"staple", 2}}, "expect 1008 hidden\nok\n", {{"staple", 0}}},
    {"a built-in duplex unit counts as fitted", "layout.ppd", {{"optionalDuplexer", 0}},
     "expect 1004 enabled\nexpect 1006 items \"1\" \"2\" \"4\" \"6\" \"9\" \"16\" \"Heft\"\nok\n",
     {{"optionalDuplexer", 1}}},
    {"A5 forbids front stapling: the selected entry goes and staple follows item 0", "layout.ppd",
     {{"paperSize", 11}, {"optionalStacker", 1}, {"staple", 1}},
     "expect 1008 items \"Aus\" \"Hinten\" \"Mitte\"\nexpect 1008 selected \"Aus\"\nok\n", {{"staple", 0}}},
    {"the rear bin forbids back stapling; the selection stays", "layout.ppd",
     {{"outputBin", 3}, {"optionalStacker", 1}, {"staple", 1}},
     "expect 1008 items \"Aus\" \"Vorne\" \"Mitte\"\nexpect 1008 selected \"Vorne\"\nok\n", {{"staple", 1}}},
    {"a media constraint forces one-sided printing with a built-in unit", "layout.ppd",
     {{"mediaType", 2}, {"duplexMode", 2}}, "expect 1003 checked\nexpect 1004 disabled\nok\n", {{"duplexMode", 1}}},
    {"an option without translation before the paper size is named by its keyword: the page is built", "layout.ppd",
     {{"paperSize", 1}, {"duplexMode", 3}},
     "expect 1006 selected \"1\"\nexpect 1005 checked\nexpect 1008 selected \"Aus\"\nok\n",
     {{"duplexMode", 3}, {"pagesPerSheet", 1}}},
    {"no PPD database: the page shows its template and changes nothing by itself", "", {{"duplexMode", 3}},
     "expect 1006 selected none\nexpect 1008 visible\nok\n", {{"duplexMode", 3}}},
};

// Test names may hold only letters, digits and underscores, so each case is named by its index
// (Case0, Case1, ...) rather than by its what text.
INSTANTIATE_TEST_SUITE_P(Layout, LayoutScriptTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<LayoutCase>& info) {
                           return "Case" + std::to_string(info.index);
                         });

// Maps orientation, duplex and pages-per-sheet combinations to picture ids; 270 gives the same id
// as 2. The last three rows use values outside the table: duplexMode 7 with 16 pages gives 178
// like duplexMode 3, 5 pages gives 152 like one page, and orientation 0 with 3 pages gives 153
// like orientation 2 with one page.
TEST(LayoutPreview, EveryCombinationHasItsPicture) {
  struct Case {
    int orientation, duplexMode, pagesPerSheet, id;
  } cases[] = {
      {1, 1, 1, 152},  {2, 1, 1, 153},   {270, 1, 1, 153}, {1, 2, 2, 154},  {1, 3, 2, 155},   {1, 1, 2, 156},
      {1, 1, 4, 157},  {1, 1, 6, 158},   {2, 2, 2, 159},   {2, 3, 2, 160},  {2, 1, 2, 161},   {2, 1, 4, 162},
      {2, 1, 6, 163},  {2, 2, 1, 164},   {2, 3, 1, 165},   {1, 2, 1, 166},  {1, 3, 1, 167},   {1, 2, 4, 169},
      {1, 3, 4, 170},  {1, 2, 6, 171},   {1, 3, 6, 172},   {1, 1, 9, 173},  {1, 2, 9, 174},   {1, 3, 9, 175},
      {1, 1, 16, 176}, {1, 2, 16, 177},  {1, 3, 16, 178},  {1, 2, 99, 179}, {2, 3, 99, 180},  {2, 3, 16, 181},
      {2, 2, 16, 182}, {2, 1, 16, 183},  {2, 3, 9, 184},   {2, 2, 9, 185},  {2, 1, 9, 186},   {2, 3, 6, 187},
      {2, 2, 6, 188},  {2, 3, 4, 189},   {2, 2, 4, 190},   {1, 7, 16, 178}, {1, 2, 5, 152},   {0, 1, 3, 153},
  };
  // Each mismatch prints its triple as orientation/duplexMode/pagesPerSheet.
  for (const Case& c : cases)
    EXPECT_EQ(pages::LayoutPreviewId(c.orientation, c.duplexMode, c.pagesPerSheet), c.id)
        << c.orientation << "/" << c.duplexMode << "/" << c.pagesPerSheet;
}

TEST(LayoutPreview, PicturesAreDrawnAndDifferFromEachOther) {
  // Holds the pixel vectors seen so far; a second equal vector means two ids draw the same
  // picture.
  std::set<std::vector<std::uint32_t>> seen;
  int drawn = 0;
  for (int id = pages::kFirstLayoutPreview; id <= pages::kLastLayoutPreview; ++id) {
    auto bitmap = pages::LayoutPreviewBitmap(id);
    // This id must yield no bitmap and is left out of the drawn count.
    if (id == 168) {  // no combination uses it
      EXPECT_EQ(bitmap, nullptr);
      continue;
    }
    ASSERT_NE(bitmap, nullptr) << id;
    EXPECT_EQ(bitmap->id, id);
    ASSERT_GT(bitmap->width, 0);
    // The pixel buffer holds one value per pixel, so its size must be width times height.
    ASSERT_EQ(bitmap->pixels.size(), static_cast<size_t>(bitmap->width * bitmap->height)) << id;
    // insert reports false when an equal pixel vector is already in the set.
    EXPECT_TRUE(seen.insert(bitmap->pixels).second) << "picture " << id << " looks like another one";
    // A second call must return the very same pointer, not merely an equal picture.
    EXPECT_EQ(pages::LayoutPreviewBitmap(id), bitmap) << "drawn once and shared";
    ++drawn;
  }
  // 38 pictures are counted: every id in the range except 168.
  EXPECT_EQ(drawn, 38);
  // The ids just outside the range also yield no bitmap.
  EXPECT_EQ(pages::LayoutPreviewBitmap(151), nullptr);
  EXPECT_EQ(pages::LayoutPreviewBitmap(191), nullptr);
}

// The page outside a modal run: the picture follows every click and sits in
// the middle of its frame.
TEST(LayoutPreview, ThePageShowsThePictureOfItsState) {
  // Built once and freed only after the inner scope has destroyed the page and sheet that use it.
  ppd::PpdDatabase* db = ppd::PpdCompiler::Build(PpdPath("KVXCL24.ppd").c_str());
  ASSERT_NE(db, nullptr);
  {
    // The record is sent with the base fields plus optionalDuplexer 1, so the duplex buttons can
    // be clicked.
    app::DriverContext context;
    context.record = BaseRecord({{"optionalDuplexer", 1}});
    context.database = db;
    CLayout page(context);
    ui::PropertySheet sheet("Test");
    sheet.AddPage(&page);
    // Activating the first page creates its controls without a modal run, so the test can click
    // them directly.
    ASSERT_TRUE(sheet.SetActivePage(0));
    ui::Control* picture = page.GetDlgItem(1011);
    ui::Control* frame = page.GetDlgItem(1010);
    // Checks the image id on the control and on its bitmap, that the control is as wide as the
    // bitmap, and that it sits centred in the frame. The sums of opposite edges are twice the
    // centres, so comparing them avoids halving. For example, a picture spanning 10..50 (sum 60)
    // in a frame spanning 0..61 (sum 61) differs by 1 and passes.
    auto expectPicture = [&](int id, const char* after) {
      EXPECT_EQ(picture->GetImageId(), id) << after;
      // A failing ASSERT inside a lambda returns only from the lambda, so the test goes on to the
      // next step.
      ASSERT_TRUE(picture->GetBitmap()) << after;
      EXPECT_EQ(picture->GetBitmap()->id, id) << after;
      ui::Rect p = picture->GetRectInParent(), f = frame->GetRectInParent();
      EXPECT_EQ(p.Width(), picture->GetBitmap()->width);
      EXPECT_LE(std::abs((p.left + p.right) - (f.left + f.right)), 1) << after;
      EXPECT_LE(std::abs((p.top + p.bottom) - (f.top + f.bottom)), 1) << after;
    };
    expectPicture(152, "opening");
    // Both helpers fail the test when the control does not accept the action, naming the control
    // id.
    auto click = [&](int id) { ASSERT_TRUE(ui::Click(*page.GetDlgItem(id)).ok) << id; };
    auto select = [&](int id, int index) { ASSERT_TRUE(ui::SelectItem(*page.GetDlgItem(id), index).ok) << id; };
    // Each step changes one setting, and each expected id is the mapping table's entry for the new
    // state. For example, landscape with four pages on the short edge is {2, 3, 4}, which gives
    // 189.
    click(1004);
    expectPicture(166, "long edge");
    click(1001);
    expectPicture(164, "landscape");
    select(1006, 2);  // 4 pages
    expectPicture(190, "four pages");
    click(1005);
    expectPicture(189, "short edge");
    click(1002);
    expectPicture(189, "rotated landscape is landscape");
    select(1006, 6);  // Heft
    expectPicture(180, "booklet");
    click(1000);
    expectPicture(179, "portrait booklet");
  }
  // Freed after the scope ends, when no page refers to the database any more.
  ppd::PpdImage::Free(db);
}

}  // namespace
