// Option lists against a compiled PPD: filling from tables and features,
// selection by code, option texts by code, and the choices that constraints
// and missing installable options take away.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/CompiledPpd.h"
#include "app/OptionCombo.h"
#include "platform/ui/Window.h"

using namespace app;
using namespace model;
using platform::ui::Control;
using platform::ui::ControlKind;

namespace {

std::vector<std::string> Texts(const Control& list) {
  std::vector<std::string> out;
  for (const auto& item : list.Items()) out.push_back(item.text);
  return out;
}

std::vector<std::int32_t> Codes(const Control& list) {
  std::vector<std::int32_t> out;
  for (const auto& item : list.Items()) out.push_back(static_cast<std::int32_t>(item.data));
  return out;
}

class OptionComboTest : public ::testing::Test {
 protected:
  test_support::CompiledPpd ppd_{test_support::Fixture("options.ppd")};
  const ppd::PpdDatabase* db() const { return ppd_.get(); }
  Control list_{nullptr, 1, ControlKind::DropDownList, 0};
  OptionCombo combo_{list_};
};

TEST_F(OptionComboTest, FixtureCompiles) { ASSERT_NE(db(), nullptr); }

TEST_F(OptionComboTest, FillFromTableSelectsTheLastRowWithTheCode) {
  struct Case {
    const CodeTable* table;
    std::int32_t code;
    const char* selected;
  } cases[] = {
      {&PagesPerSheetTable, 16, "16"},
      {&PagesPerSheetTable, 3, "1"},                 // no row: item 0
      {&InputSlotTable, 258, "OptionalBin"},         // two rows share 258: the last one
      {&PaperSizeTable, 33, "B4"},                   // duplicate text, own code
  };
  for (const Case& c : cases) {
    list_.ResetContent();
    combo_.FillFromTable(*c.table, c.code);
    EXPECT_EQ(list_.GetCount(), static_cast<int>(c.table->Size()));
    EXPECT_EQ(list_.GetItemText(list_.GetCurSel()), c.selected) << "code " << c.code;
  }
  list_.ResetContent();
  combo_.FillFromTable(PagesPerSheetTable, 99);
  EXPECT_EQ(Codes(list_), (std::vector<std::int32_t>{1, 2, 4, 6, 9, 16, 99}));
  EXPECT_EQ(combo_.SelectedCode(), 99);
}

TEST_F(OptionComboTest, FillFromFeatureListsTranslatedOptionsWithTheirCodes) {
  ASSERT_TRUE(combo_.FillFromFeature(db(), "PageSize", PaperSizeTable, 9));
  // "NoText" has no translation and is listed under its keyword; it and
  // Oficio are not in the table: codes of their own, in PPD order.
  EXPECT_EQ(Texts(list_), (std::vector<std::string>{"Letter", "NoText", "A5", "A4", "Oficio"}));
  EXPECT_EQ(Codes(list_), (std::vector<std::int32_t>{1, 1000, 11, 9, 1001}));
  EXPECT_EQ(combo_.GetCurSel(), 3);  // A4 at its place among the listed options
  EXPECT_EQ(combo_.SelectedCode(), 9);

  list_.ResetContent();
  ASSERT_TRUE(combo_.FillFromFeature(db(), "PageSize", PaperSizeTable, 70));  // A6: not offered
  EXPECT_EQ(combo_.GetCurSel(), 0);
}

TEST_F(OptionComboTest, FillFromFeatureCountsOnlyTheItemsItAppended) {
  list_.AddString("Automatisch");
  list_.SetItemData(0, 7);
  ASSERT_TRUE(combo_.FillFromFeature(db(), "InputSlot", InputSlotTable, 2));
  // "Unteres Fach" is the second appended item: index 1 counts from the call's
  // first item, so the caller selects again by code.
  EXPECT_EQ(combo_.GetCurSel(), 1);
  EXPECT_TRUE(combo_.SelectCode(2));
  EXPECT_EQ(list_.GetItemText(combo_.GetCurSel()), "Unteres Fach");
}

TEST_F(OptionComboTest, FillFromFeatureWithoutFeatureOrDatabaseChangesNothing) {
  list_.AddString("bleibt");
  list_.SetCurSel(0);
  EXPECT_FALSE(combo_.FillFromFeature(db(), "NoSuchFeature", PaperSizeTable, 9));
  EXPECT_FALSE(combo_.FillFromFeature(nullptr, "PageSize", PaperSizeTable, 9));
  EXPECT_EQ(Texts(list_), std::vector<std::string>{"bleibt"});
  EXPECT_EQ(combo_.GetCurSel(), 0);

  Control empty(nullptr, 2, ControlKind::DropDownList, 0);
  EXPECT_TRUE(OptionCombo(empty).FillFromFeature(db(), "EmptyFeature", PaperSizeTable, 9));
  EXPECT_EQ(empty.GetCount(), 0);
  EXPECT_EQ(OptionCombo(empty).GetCurSel(), -1);
  EXPECT_EQ(OptionCombo(empty).SelectedCode(), -1);
}

TEST_F(OptionComboTest, SelectCodeKeepsTheSelectionWhenNoItemHasTheCode) {
  combo_.FillFromTable(AdvStapleTable, 2);
  EXPECT_FALSE(combo_.SelectCode(42));
  EXPECT_EQ(combo_.SelectedCode(), 2);
  EXPECT_TRUE(combo_.SelectCode(3));
  EXPECT_EQ(list_.GetItemText(combo_.GetCurSel()), "Center");
}

TEST_F(OptionComboTest, FindOptionByCode) {
  struct Case {
    const ppd::PpdDatabase* db;
    const char* keyword;
    const CodeTable* table;
    std::int32_t code;
    const char* text;  // null: none
  } cases[] = {
      {db(), "PageSize", &PaperSizeTable, 11, "A5"},
      // The first text of 258 is "Optional", which the PPD lacks; OptionalBin
      // has the code too, as its list item does.
      {db(), "InputSlot", &InputSlotTable, 258, "Zusatzfach"},
      {db(), "PageSize", &PaperSizeTable, 1000, "NoText"},  // outside the table, no translation: the keyword
      {db(), "PageSize", &PaperSizeTable, 1001, "Oficio"},
      {db(), "InputSlot", &InputSlotTable, 2, "Unteres Fach"},
      {db(), "PageSize", &PaperSizeTable, 69, nullptr},         // no text for the code
      {db(), "PageSize", &PaperSizeTable, 70, nullptr},         // no such option
      {db(), "NoSuchFeature", &PaperSizeTable, 9, nullptr},
      {nullptr, "PageSize", &PaperSizeTable, 9, nullptr},
  };
  for (const Case& c : cases) {
    const char* found = FindOptionByCode(c.db, c.keyword, *c.table, c.code);
    if (!c.text)
      EXPECT_EQ(found, nullptr) << c.keyword << " " << c.code;
    else
      EXPECT_STREQ(found, c.text) << c.keyword << " " << c.code;
  }
}

TEST_F(OptionComboTest, RemoveConstrainedChoicesDropsEveryForbiddenChoice) {
  ASSERT_TRUE(combo_.FillFromFeature(db(), "InputSlot", InputSlotTable, 2));  // "Unteres Fach" selected
  RemoveConstrainedChoices(db(), "PageSize", "A5", list_, "InputSlot");
  // Both constraints against A5 take their choice away; the selected one
  // went, so item 0 is selected.
  EXPECT_EQ(Texts(list_), (std::vector<std::string>{"Oberes Fach", "Zusatzfach"}));
  EXPECT_EQ(combo_.GetCurSel(), 0);
}

TEST_F(OptionComboTest, RemoveConstrainedChoicesKeepsTheSelectedItemWhenAnotherGoes) {
  ASSERT_TRUE(combo_.FillFromFeature(db(), "InputSlot", InputSlotTable, 258));  // "Zusatzfach"
  RemoveConstrainedChoices(db(), "PageSize", "A5", list_, "InputSlot");
  EXPECT_EQ(list_.GetItemText(combo_.GetCurSel()), "Zusatzfach");
}

TEST_F(OptionComboTest, RemoveConstrainedChoicesLeavesTheListAlone) {
  struct Case {
    const char* what;
    const ppd::PpdDatabase* db;
    const char* keyword;
    const char* option;
    const char* other;
  } cases[] = {
      {"a constraint on the whole other keyword", db(), "PageSize", "Letter", "InputSlot"},
      {"constraints naming another keyword", db(), "PageSize", "A5", "OutputBin"},
      {"an option without constraints", db(), "PageSize", "A4", "InputSlot"},
      {"an option that does not exist", db(), "PageSize", "A3", "InputSlot"},
      {"no database", nullptr, "PageSize", "A5", "InputSlot"},
  };
  for (const Case& c : cases) {
    list_.ResetContent();
    combo_.FillFromFeature(db(), "InputSlot", InputSlotTable, 2);
    RemoveConstrainedChoices(c.db, c.keyword, c.option, list_, c.other);
    EXPECT_EQ(list_.GetCount(), 4) << c.what;
    EXPECT_EQ(combo_.GetCurSel(), 1) << c.what;
  }
}

TEST_F(OptionComboTest, RemoveConstrainedChoicesFindsItemsByPrefixWithoutCase) {
  list_.AddString("UNTERES FACH (500 Blatt)");
  list_.AddString("Oberes Fach");
  RemoveConstrainedChoices(db(), "PageSize", "A5", list_, "InputSlot");
  EXPECT_EQ(Texts(list_), std::vector<std::string>{"Oberes Fach"});
}

TEST_F(OptionComboTest, FilterByInstalledOptionsFollowsTheRecordFlags) {
  struct Case {
    const char* what;
    std::vector<const char*> fitted;
    std::vector<std::string> trays;
  } cases[] = {
      {"nothing fitted", {}, {"Oberes Fach", "Unteres Fach"}},
      {"the optional tray", {"optionalBin"}, {"Oberes Fach", "Unteres Fach", "Zusatzfach"}},
      {"the envelope feeder", {"optionalEnvelope"}, {"Oberes Fach", "Unteres Fach", "Umschlagzufuhr"}},
      {"both", {"optionalBin", "optionalEnvelope"}, {"Oberes Fach", "Unteres Fach", "Zusatzfach", "Umschlagzufuhr"}},
  };
  for (const Case& c : cases) {
    SettingsRecord record;
    for (const char* flag : c.fitted) record.SetInt(flag, 1);
    list_.ResetContent();
    combo_.FillFromFeature(db(), "InputSlot", InputSlotTable, 1);
    FilterByInstalledOptions(db(), record, list_, "InputSlot");
    EXPECT_EQ(Texts(list_), c.trays) << c.what;
  }
  SettingsRecord none;
  Control bins(nullptr, 3, ControlKind::DropDownList, 0);
  OptionCombo(bins).FillFromFeature(db(), "OutputBin", OutputBinTable, 52);
  FilterByInstalledOptions(db(), none, bins, "OutputBin");
  EXPECT_EQ(Texts(bins), std::vector<std::string>{"Oben"});
  EXPECT_EQ(bins.GetCurSel(), 0);
}

}  // namespace
