// Code tables: first-match lookups over duplicated codes and texts, and the
// row counts and orders the lists are filled in.
#include "model/CodeTables.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using model::CodeTable;

// Each Case pairs a table with a text and a code, and the same shape serves both directions: in
// codeOf the code is the expected result, in nameOf the text is. CodeOf reports a miss as 0, the
// same code ColorRenderDictTable gives for "None". The "a4" and "A4 " rows show that the whole
// text is compared, case included.
TEST(CodeTables, LookupsTakeTheFirstMatchingRow) {
  struct Case {
    const CodeTable* table;
    const char* text;
    int32_t code;
  };
  // CodeOf: text -> code of the first row with that text.
  const Case codeOf[] = {
      {&model::PaperSizeTable, "11x17", 17},  {&model::PaperSizeTable, "B4", 12},
      {&model::PaperSizeTable, "B5", 13},     {&model::PaperSizeTable, "B6", 35},
      {&model::PaperSizeTable, "A4", 9},      {&model::PaperSizeTable, "Custom Paper", 257},
      {&model::PaperSizeTable, "Postcard", 511},
      {&model::PaperSizeTable, "RESERVED--DO NOT USE", 48},
      {&model::PaperSizeTable, "a4", 0},      // case-sensitive
      {&model::PaperSizeTable, "A4 ", 0},     // whole text
      {&model::InputSlotTable, "OptionalBin", 258},
      {&model::InputSlotTable, "Optional", 258},
      {&model::InputSlotTable, "Multipurpose", 257},
      {&model::MediaTypeTable, "ThinPaper", 256},
      {&model::ColorRenderDictTable, "None", 0},
      {&model::WatermarkColorTable, "Gr\xFCn", 2},  // Windows-1252 text
      {&model::WatermarkTextTable, "Kein", 1},
      {&model::OutputBinTable, "Tray1", 10},  {&model::OutputBinTable, "Tray40", 49},
      {&model::OutputBinTable, "FaceDownStack", 51},
      {&model::OutputBinTable, "Mailbin5", 56},
  };
  // Streaming the text after each expectation names the failing row. NameOf gives "11x17" for
  // codes 3 and 4 below, yet CodeOf gives 17 here, so several rows share that text and the one
  // coded 17 is the first of them.
  for (const Case& c : codeOf) EXPECT_EQ(c.code, CodeTable::CodeOf(*c.table, c.text)) << c.text;
  // A null text counts as a miss and gives 0.
  EXPECT_EQ(0, CodeTable::CodeOf(model::PaperSizeTable, nullptr));

  // NameOf: code -> text of the first row with that code.
  const Case nameOf[] = {
      {&model::PaperSizeTable, "11x17", 4},   {&model::PaperSizeTable, "11x17", 3},
      {&model::PaperSizeTable, "B4", 33},     {&model::PaperSizeTable, "Letter", 1},
      {&model::PaperSizeTable, "A6", 70},     {&model::PaperSizeTable, "Envelope #12 4 \xBE x 11", 22},
      {&model::PaperSizeTable, "Letter Extra Transverse 9\xBD x 12 in", 56},
      {&model::InputSlotTable, "Optional", 258},
      {&model::PagesPerSheetTable, "Heft", 99},
      {&model::EodPositionTable, "Beide", 3},
      {&model::FontFormatTable, "TrueType (Typ 42)", 2},
  };
  // ASSERT_NE ends the test before EXPECT_STREQ could be handed a null name.
  for (const Case& c : nameOf) {
    const char* name = CodeTable::NameOf(*c.table, c.code);
    ASSERT_NE(nullptr, name) << c.code;
    EXPECT_STREQ(c.text, name) << c.code;
  }
  // Each of these is a miss and gives null. 69 has no row although 70 ("A6") has, -1 lies below
  // every code, and 57 is one past the last output bin, whose 57 rows run 0 to 56.
  EXPECT_EQ(nullptr, CodeTable::NameOf(model::PaperSizeTable, 69));
  EXPECT_EQ(nullptr, CodeTable::NameOf(model::PaperSizeTable, -1));
  EXPECT_EQ(nullptr, CodeTable::NameOf(model::OutputBinTable, 57));
}

TEST(CodeTables, RowCountsAndOrder) {
  struct Case {
    const CodeTable* table;
    size_t rows;
    int32_t firstCode, lastCode;
  };
  const Case cases[] = {
      {&model::ResolutionTable, 7, 1, 7},          {&model::CustomColorTable, 11, 1, 11},
      {&model::RgbSourceTable, 8, 100, 111},       {&model::CrdColorSpaceTable, 8, 124, 135},
      {&model::ColorSimulationTable, 7, 113, 120}, {&model::DestinationProfileTable, 1, 137, 137},
      {&model::ColorRenderDictTable, 5, 1, 0},     {&model::HalftoneTypeTable, 10, 0, 9},
      {&model::MediaTypeTable, 13, 1, 247},        {&model::AdvStapleTable, 4, 0, 3},
      {&model::EodModeTable, 3, 0, 2},             {&model::EodPositionTable, 4, 0, 3},
      {&model::PrintQualityTable, 2, 0, 1},        {&model::WatermarkTextTable, 7, 1, 7},
      {&model::WatermarkColorTable, 5, 0, 4},      {&model::FontStyleTable, 4, 0, 3},
      {&model::FontFormatTable, 3, 0, 2},          {&model::PagesPerSheetTable, 7, 1, 99},
      {&model::FeedEdgeTable, 2, 8, 9},            {&model::StorageDeviceTable, 11, 0, 10},
      {&model::InputSlotTable, 29, 1, 270},        {&model::OutputBinTable, 57, 0, 56},
      {&model::PaperSizeTable, 96, 1, 257},
  };
  for (const Case& c : cases) {
    // This is an ASSERT because the next lines read rows[c.rows - 1], which would run past a table
    // shorter than expected. ColorRenderDictTable's first code 1 and last code 0 show that codes
    // need not rise.
    ASSERT_EQ(c.rows, c.table->Size()) << c.table->rows[0].text;
    EXPECT_EQ(c.firstCode, c.table->rows[0].code);
    EXPECT_EQ(c.lastCode, c.table->rows[c.rows - 1].code);
  }
  // The output bins are numbered by their row.
  int32_t expect = 0;
  // Each code must equal its row index, 0 through 56.
  for (const auto& row : model::OutputBinTable) EXPECT_EQ(expect++, row.code) << row.text;
  // Paper rows a list shows in table order: the block after A3 Extra Transverse.
  std::string order;
  // on switches at the row coded 491 and stays set, so every later row is collected until the
  // string reaches 120 characters. The last text appended may carry it a little past that.
  bool on = false;
  for (const auto& row : model::PaperSizeTable) {
    if (row.code == 491) on = true;
    if (on && order.size() < 120) order += std::string(row.text) + "|";
  }
  // Position 0 means the block opens with exactly these nine texts (72 characters), so row 491 is
  // "Envelope". What follows them is not checked.
  EXPECT_EQ(0u, order.find("Envelope|Universal|Full11x17|12x19|B6|Commercial|Foolscap|SmallLegal|A6|"));
}

}  // namespace
