// The colour-set store: the 188-byte stored sets (checked byte for byte in
// `psdriver reg export`), loading them, the predefined sets of a fixture PPD
// and the colour-set list.
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "ColorTestSupport.h"
#include "pages/features/ColorSetStore.h"
#include "platform/ui/Dialog.h"
#include "resources/Dialogs.h"

using namespace features;
using color_test::Bytes;
namespace reg = platform::registry;
namespace ui = platform::ui;
using Fields = std::vector<std::pair<const char*, int>>;

namespace {

// Builds a settings record for the printer "Farbdrucker" with the given set name and integer
// fields. The printer name selects the registry key that sets are stored under: storing for this
// record and then exporting kPrinterKey + "\\Color Profiles" finds the set there.
SettingsRecord Record(const Fields& fields, const char* setName = "") {
  SettingsRecord r;
  r.SetText("printerName", "Farbdrucker");
  r.SetText("colorSetName", setName);
  for (auto [name, value] : fields) r.SetInt(name, value);
  return r;
}

// Every colour word set to a distinct value, negative codes included.
const Fields kAllWords = {{"colorSetCode", -1},     {"colorSetSpare", 0xBEEF}, {"colorSeparations", 1},
                          {"iccMatching", 1},       {"crdMatching", 0},        {"rgbSource", 108},
                          {"colorSimulation", -1},  {"destinationProfile", 138}, {"crdDefault", 4},
                          {"crdImages", 3},         {"crdText", 2},            {"crdGraphics", 1},
                          {"crdColorSpace", 131}};

// The expected stored value is 188 bytes. The name runs zero-padded from offset 0, followed by
// thirteen 16-bit little-endian words at 160, 162, … 184, in kAllWords order. Bytes 186 and 187
// stay zero. Bytes::Word keeps only the low two bytes, so -1 is written as FF FF.
Bytes ExpectedAllWords(const std::string& name) {
  Bytes b(188);
  b.Text(0, name)
      .Word(160, -1).Word(162, 0xBEEF).Word(164, 1).Word(166, 1).Word(168, 0).Word(170, 108)
      .Word(172, -1).Word(174, 138).Word(176, 4).Word(178, 3).Word(180, 2).Word(182, 1).Word(184, 131);
  return b;
}

// Checks that a packed, stored set appears in the registry with exactly the expected layout. The
// same packed set is then applied to an empty record and must give back every word and the name.
TEST(ColorSetStoreTest, StoredSetLayoutInTheRegistryAndBack) {
  color_test::TempRegistry registry;
  SettingsRecord r = Record(kAllWords, "Mein Satz");
  ColorSetRecord set = PackColorSetRecord(r);
  ASSERT_TRUE(StoreColorSet(r, "Mein Satz", set));

  // RegExport closes this process's registry connection before `psdriver` reads the file. The
  // exported text is passed to the assertion message so a missing value can be diagnosed.
  std::string text = color_test::RegExport(color_test::kPrinterKey + "\\Color Profiles");
  bool found = false;
  std::vector<std::uint8_t> bytes = color_test::ExportedBinary(text, "Mein Satz", found);
  ASSERT_TRUE(found) << text;
  EXPECT_EQ(bytes, ExpectedAllWords("Mein Satz").data);

  // Applied to an empty record: every word and the name come back.
  SettingsRecord back;
  // Applying writes all thirteen words, including both -1 values and 0xBEEF. It also writes the
  // name from the front of the packed bytes.
  ApplyColorSetRecord(back, set);
  for (auto [name, value] : kAllWords) EXPECT_EQ(back.GetInt(name), value) << name;
  EXPECT_EQ(back.GetText("colorSetName"), "Mein Satz");
}

// The name area holds 100 'x' bytes with no terminating zero before byte 100. The applied name is
// still cut to the record field's 31 characters.
TEST(ColorSetStoreTest, ApplyCutsALongNameToTheRecordField) {
  ColorSetRecord set{};
  std::string longName(100, 'x');
  std::memcpy(set.data(), longName.data(), longName.size());
  SettingsRecord r;
  ApplyColorSetRecord(r, set);
  EXPECT_EQ(r.GetText("colorSetName"), std::string(31, 'x'));
}

// LoadColorSet finds the stored value named by colorSetName under the printer's key. The lookup
// ignores case: "FOTO GESPEICHERT" finds "Foto gespeichert". The record then takes the stored
// spelling. Values of 190 or 100 bytes are not treated as sets.
TEST(ColorSetStoreTest, LoadColorSet) {
  color_test::TempRegistry registry;
  SettingsRecord writer = Record(kAllWords);
  // A stored set holding code 4 loads as a stored set (code 0).
  Bytes photo = ExpectedAllWords("Foto gespeichert");
  // Offset 160 holds colorSetCode. A stored set whose code word is 4 must still load with code 0,
  // the code of a stored set.
  photo.Word(160, 4);
  // Values that are not whole sets.
  Bytes tooLong(190), tooShort(100);
  {
    // The key lives only in this block, so it is closed before LoadColorSet reads.
    reg::RegKey key;
    ASSERT_EQ(key.Create(ColorSetKeyPath(writer)), reg::kRegOk);
    ASSERT_EQ(key.SetBinary("Foto gespeichert", {reinterpret_cast<const char*>(photo.data.data()), 188}), reg::kRegOk);
    ASSERT_EQ(key.SetBinary("lang", std::string(190, '\1')), reg::kRegOk);
    ASSERT_EQ(key.SetBinary("kurz", std::string(100, '\1')), reg::kRegOk);
  }
  // colorModel is set so the test can show that fields outside a set survive a load.
  SettingsRecord r = Record({{"colorSetCode", 0}, {"colorModel", 1}}, "FOTO GESPEICHERT");
  ASSERT_TRUE(LoadColorSet(r));
  EXPECT_EQ(r.GetInt("colorSetCode"), 0);
  EXPECT_EQ(r.GetText("colorSetName"), "Foto gespeichert");  // the name as stored
  EXPECT_EQ(r.GetInt("rgbSource"), 108);
  EXPECT_EQ(r.GetInt("colorSimulation"), -1);
  EXPECT_EQ(r.GetInt("colorSetSpare"), 0xBEEF);
  EXPECT_EQ(r.GetInt("colorModel"), 1);  // not part of a set

  // "fehlt" was never stored, "lang" holds 190 bytes and "kurz" holds 100. Each load returns false
  // and leaves the record equal to its copy taken before the call.
  for (const char* name : {"fehlt", "lang", "kurz"}) {
    SettingsRecord before = Record({{"rgbSource", 101}}, name);
    SettingsRecord after = before;
    EXPECT_FALSE(LoadColorSet(after)) << name;
    EXPECT_TRUE(after == before) << name;
  }
  // A printer name that would reach another key finds nothing.
  SettingsRecord other = Record({}, "Foto gespeichert");
  // Joined to the key path, this name would point at "Color Profiles" below the printer's own
  // profile key. The load must not find the set stored one level up.
  other.SetText("printerName", "Farbdrucker\\Color Profiles");
  EXPECT_FALSE(LoadColorSet(other));
}

struct PredefinedCase {
  const char* what;
  int code;
  bool applied;
  // Only the listed fields are checked. For example, crdDefault 7 in the first case shows a word
  // left at its start value.
  Fields expected;  // after the call (the start record has every word at 7 and colorModel 0)
};

// Cases against the color.ppd fixture. Codes 5 and 7 do not apply, and neither do -1, 0 (a stored
// set) or 12. For every case marked false, the record must equal its start exactly.
const PredefinedCase kPredefined[] = {
    {"Automatisch", 1, true,
     {{"colorModel", 2}, {"crdMatching", 1}, {"crdImages", 4}, {"crdText", 1}, {"crdGraphics", 2},
      {"crdColorSpace", 125}, {"iccMatching", 0}, {"rgbSource", 101}, {"colorSimulation", 113},
      {"colorSeparations", 0}, {"destinationProfile", 137}, {"crdDefault", 7}}},
    {"Graustufen (no ColorSeps setting: left alone)", 3, true,
     {{"colorModel", 1}, {"crdMatching", 0}, {"crdImages", 0}, {"crdColorSpace", 135}, {"rgbSource", 111},
      {"colorSeparations", 7}, {"destinationProfile", 137}}},
    {"Foto: unknown setting ignored, unknown value 0, lower-case true is false", 4, true,
     {{"colorModel", 2}, {"crdMatching", 0}, {"crdImages", 0}, {"crdText", 4}, {"crdGraphics", 3},
      {"crdColorSpace", 126}, {"iccMatching", 1}, {"rgbSource", 102}, {"colorSimulation", 114},
      {"colorSeparations", 1}}},
    {"Text: listed but without its settings feature", 5, false, {}},
    {"Disable: a table code the PPD does not list", 7, false, {}},
    {"no choice", -1, false, {}},
    {"stored set", 0, false, {}},
    {"code outside the table", 12, false, {}},
};

TEST(ColorSetStoreTest, ApplyPredefinedColorSet) {
  color_test::Ppd ppd("color.ppd");
  ASSERT_NE(ppd.get(), nullptr);
  for (const PredefinedCase& c : kPredefined) {
    Fields start;
    // The start record has eleven colour words at 7, plus colorSetCode set to the case's code. Any
    // field the PPD leaves alone therefore stays visibly at 7.
    for (const char* f : {"colorSeparations", "iccMatching", "crdMatching", "rgbSource", "colorSimulation",
                          "destinationProfile", "crdDefault", "crdImages", "crdText", "crdGraphics", "crdColorSpace"})
      start.emplace_back(f, 7);
    start.emplace_back("colorSetCode", c.code);
    SettingsRecord before = Record(start);
    SettingsRecord r = before;
    EXPECT_EQ(ApplyPredefinedColorSet(r, ppd.get()), c.applied) << c.what;
    if (!c.applied) {
      EXPECT_TRUE(r == before) << c.what;
    }
    for (auto [name, value] : c.expected) EXPECT_EQ(r.GetInt(name), value) << c.what << ": " << name;
  }
  // With a null PPD, even code 1, which the fixture applies above, returns false and changes
  // nothing.
  SettingsRecord r = Record({{"colorSetCode", 1}});
  SettingsRecord before = r;
  EXPECT_FALSE(ApplyPredefinedColorSet(r, nullptr));
  EXPECT_TRUE(r == before);
}

// ColorSetUnchanged compares two packed sets. Only a change to colorSetSpare goes unnoticed.
TEST(ColorSetStoreTest, UnchangedIgnoresOnlyTheSpareWord) {
  SettingsRecord r = Record(kAllWords, "Satz");
  ColorSetRecord a = PackColorSetRecord(r);
  r.SetInt("colorSetSpare", 1);
  EXPECT_TRUE(ColorSetUnchanged(a, PackColorSetRecord(r)));
  for (auto [name, value] : kAllWords) {
    if (std::strcmp(name, "colorSetSpare") == 0) continue;
    SettingsRecord changed = Record(kAllWords, "Satz");
    changed.SetInt(name, value + 1);
    // Each of the other twelve words raised by one is reported as a change.
    EXPECT_FALSE(ColorSetUnchanged(a, PackColorSetRecord(changed))) << name;
  }
  // A name differing only in case counts as a change. This comparison is case-sensitive, unlike
  // the lookup in LoadColorSet.
  SettingsRecord renamed = Record(kAllWords, "satz");
  EXPECT_FALSE(ColorSetUnchanged(a, PackColorSetRecord(renamed)));
}

// A colour-set list of the colour options dialog, outside a running dialog.
class ColorSetListTest : public ::testing::Test {
 protected:
  // The members are built before SetUp runs, so the temporary registry is in place when the four
  // sets are stored. The names are deliberately unsorted and mixed in case, so the list's ordering
  // can be seen.
  void SetUp() override {
    dialog_.Create(nullptr, 0, 0);
    list_ = dialog_.GetDlgItem(1290);
    ASSERT_NE(list_, nullptr);
    ASSERT_NE(ppd_.get(), nullptr);
    SettingsRecord r = Record({});
    for (const char* name : {"zebra", "Benutzer", "alpha", "Mittag"}) ASSERT_TRUE(StoreColorSet(r, name, PackColorSetRecord(r)));
  }
  // Each item is rendered as "text=data". A test thus checks the label and the stored item data
  // (the set code, 0 for stored sets) together.
  std::vector<std::string> Items() const {
    std::vector<std::string> texts;
    for (const auto& item : list_->Items()) texts.push_back(item.text + "=" + std::to_string(item.data));
    return texts;
  }
  std::string Selected() const { return list_->GetCurSel() < 0 ? "none" : list_->GetItemText(list_->GetCurSel()); }

  // Members are destroyed in reverse order, so the dialog goes before the PPD and the temporary
  // registry.
  color_test::TempRegistry registry_;
  color_test::Ppd ppd_{"color.ppd"};
  ui::Dialog dialog_{resources::Dialog(resources::kColorOptionsDialog)};
  ui::Control* list_ = nullptr;
};

// Predefined sets come first in PPD order with their codes, followed by the stored sets sorted
// without regard to case. Code 4 selects "Foto".
TEST_F(ColorSetListTest, PredefinedSetsInPpdOrderThenStoredSetsSorted) {
  FillColorSetList(*list_, Record({{"colorSetCode", 4}}), ppd_.get());
  EXPECT_EQ(Items(), (std::vector<std::string>{"Automatisch=1", "Graustufen=3", "Foto=4", "Text=5", "Alles schwarz=6",
                                               "alpha=0", "Benutzer=0", "Mittag=0", "zebra=0"}));
  EXPECT_EQ(Selected(), "Foto");
}

TEST_F(ColorSetListTest, Selection) {
  struct Case {
    int code;
    const char* name;
    const char* selected;
  } cases[] = {
      {0, "mittag", "Mittag"},  // a stored set by name, without regard to case
      {0, "Mitta", "none"},     // whole text only
      {0, "", "none"},
      {6, "zebra", "Alles schwarz"},  // the code wins
      {-1, "zebra", "Automatisch"},   // no item has the code: the first item stays selected
  };
  for (const Case& c : cases) {
    FillColorSetList(*list_, Record({{"colorSetCode", c.code}}, c.name), ppd_.get());
    EXPECT_EQ(Selected(), c.selected) << c.code << " " << c.name;
    // Each refill must give nine items again. A second fill therefore clears the list instead of
    // adding to it.
    EXPECT_EQ(list_->GetCount(), 9);  // refilled, not appended to
  }
}

TEST_F(ColorSetListTest, WithoutPpdOrKeyOnlyWhatExists) {
  // Without a PPD only the stored sets are listed, and the name "alpha" selects its item.
  FillColorSetList(*list_, Record({}, "alpha"), nullptr);
  EXPECT_EQ(Items(), (std::vector<std::string>{"alpha=0", "Benutzer=0", "Mittag=0", "zebra=0"}));
  EXPECT_EQ(Selected(), "alpha");

  // The printer "Neu" has no stored sets, so only the five predefined items appear. Filling the
  // list creates its empty "Color Profiles" key, which the read-only open below then finds.
  SettingsRecord other = Record({{"colorSetCode", 1}});
  other.SetText("printerName", "Neu");
  FillColorSetList(*list_, other, ppd_.get());
  EXPECT_EQ(list_->GetCount(), 5);
  EXPECT_EQ(Selected(), "Automatisch");
  reg::RegKey created;  // the key of a printer without sets is created empty
  EXPECT_EQ(created.Open("System\\CurrentControlSet\\Control\\Print\\Printers\\Neu\\Color Profiles", reg::RegAccess::Read),
            reg::kRegOk);
}

}  // namespace
