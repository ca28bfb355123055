/*
 * Checks how a PPD feature's options are numbered against a code table. A keyword the table knows
 * keeps its table code, and every other keyword gets a code counted up from kFirstCodeOutsideTable
 * in PPD order. Each code must lead back to its keyword and option. The PPD is compiled inline by
 * InlinePpd and offers five input slots and three staple options. Unknown keywords, codes and
 * features, and null inputs, give 0 or null.
 */
#include "model/OptionCodes.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "support/CompiledPpd.h"

namespace {

using model::kFirstCodeOutsideTable;
using test_support::InlinePpd;

// Real-world PPDs name most trays, media and bins with keywords of their
// own; several of them in one feature, some without a translation.
const char* const kPpd =
    "*OpenUI *InputSlot: PickOne\n*DefaultInputSlot: Tray3\n"
    "*InputSlot Upper/Upper Tray: \"\"\n*InputSlot Tray3/Tray 3: \"\"\n*InputSlot Tray4/Tray 4: \"\"\n"
    "*InputSlot Lower/Lower Tray: \"\"\n*InputSlot Bypass: \"\"\n*CloseUI: *InputSlot\n"
    "*OpenUI *AdvStaple: PickOne\n*DefaultAdvStaple: None\n*AdvStaple None/Off: \"\"\n"
    "*AdvStaple Front/Front: \"\"\n*AdvStaple Saddle/Saddle: \"\"\n*CloseUI: *AdvStaple\n";

TEST(OptionCodesTest, EveryOptionKeepsACodeOfItsOwnThatLeadsBackToIt) {
  InlinePpd ppd(kPpd);
  ASSERT_NE(ppd.get(), nullptr);
  struct Case {
    const char* feature;
    const model::CodeTable* table;
    const char* keyword;
    std::int32_t code;
    const char* text;
  } cases[] = {
      {"InputSlot", &model::InputSlotTable, "Upper", 1, "Upper Tray"},  // table codes stay as they are
      {"InputSlot", &model::InputSlotTable, "Lower", 2, "Lower Tray"},
      {"InputSlot", &model::InputSlotTable, "Tray3", kFirstCodeOutsideTable, "Tray 3"},
      {"InputSlot", &model::InputSlotTable, "Tray4", kFirstCodeOutsideTable + 1, "Tray 4"},
      {"InputSlot", &model::InputSlotTable, "Bypass", kFirstCodeOutsideTable + 2, "Bypass"},  // no translation
      {"AdvStaple", &model::AdvStapleTable, "None", 0, "Off"},  // a table code of 0 is a code
      {"AdvStaple", &model::AdvStapleTable, "Saddle", kFirstCodeOutsideTable, "Saddle"},
  };
  // Counting skips table keywords and starts again for each feature. Lower sits between Tray4 and
  // Bypass but takes no counted code, so Bypass lands at +2. Saddle gets AdvStaple's first counted
  // code because Front, listed before it, is in that table.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keyword);
    EXPECT_EQ(model::OptionCode(ppd.get(), c.feature, *c.table, c.keyword), c.code);
    EXPECT_STREQ(model::OptionKeywordWithCode(ppd.get(), c.feature, *c.table, c.code), c.keyword);
    const ppd::PpdOption* option = model::OptionWithCode(ppd.get(), c.feature, *c.table, c.code);
    ASSERT_NE(option, nullptr);
    // ShownText falls back to the keyword when the option has no translation, as Bypass shows.
    EXPECT_STREQ(ppd.get()->ShownText(option), c.text);
  }
  // Codes outside the tables lie above every table code.
  for (const model::CodeTable* table : {&model::InputSlotTable, &model::PaperSizeTable, &model::MediaTypeTable,
                                        &model::OutputBinTable, &model::AdvStapleTable, &model::ResolutionTable})
    for (const model::CodeTableRow& row : *table) EXPECT_LT(row.code, kFirstCodeOutsideTable) << row.text;
}

// OptionCode answers 0 on every failure, the same value AdvStaple's None keeps as its real code.
TEST(OptionCodesTest, UnknownKeywordsAndCodesFindNothing) {
  InlinePpd ppd(kPpd);
  ASSERT_NE(ppd.get(), nullptr);
  EXPECT_EQ(model::OptionCode(ppd.get(), "InputSlot", model::InputSlotTable, "Tray9"), 0);
  EXPECT_EQ(model::OptionCode(ppd.get(), "InputSlot", model::InputSlotTable, nullptr), 0);
  EXPECT_EQ(model::OptionCode(nullptr, "InputSlot", model::InputSlotTable, "Tray3"), 0);
  EXPECT_EQ(model::OptionCode(ppd.get(), "OutputBin", model::OutputBinTable, "Bin77"), 0);  // no such feature
  // Neither 0 nor 3 is an InputSlot code this PPD gives out, and kFirstCodeOutsideTable + 3 is one
  // past the three counted codes.
  for (std::int32_t code : {-1, 0, 3, kFirstCodeOutsideTable + 3})
    EXPECT_EQ(model::OptionWithCode(ppd.get(), "InputSlot", model::InputSlotTable, code), nullptr) << code;
  EXPECT_EQ(model::OptionWithCode(nullptr, "InputSlot", model::InputSlotTable, 1), nullptr);
}

}  // namespace
