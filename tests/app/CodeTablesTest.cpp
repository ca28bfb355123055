// Code tables: first-match lookups over duplicated codes and texts, and the
// row counts and orders the lists are filled in.
#include "app/CodeTables.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using app::CodeTable;

// The same Case struct serves both directions. In codeOf the code is the expected result of
// looking up the text, and in nameOf the text is the expected result of looking up the code.
TEST(CodeTables, LookupsTakeTheFirstMatchingRow) {
  struct Case {
    const CodeTable* table;
    const char* text;
    int32_t code;
  };
  // CodeOf: text -> code of the first row with that text.
  const Case codeOf[] = {
      {&app::PaperSizeTable, "11x17", 17},  {&app::PaperSizeTable, "B4", 12},
      {&app::PaperSizeTable, "B5", 13},     {&app::PaperSizeTable, "B6", 35},
      {&app::PaperSizeTable, "A4", 9},      {&app::PaperSizeTable, "Custom Paper", 257},
      {&app::PaperSizeTable, "Postcard", 511},
      {&app::PaperSizeTable, "RESERVED--DO NOT USE", 48},
      {&app::PaperSizeTable, "a4", 0},      // case-sensitive
      {&app::PaperSizeTable, "A4 ", 0},     // whole text
      {&app::InputSlotTable, "OptionalBin", 258},
      {&app::InputSlotTable, "Optional", 258},
      {&app::InputSlotTable, "Multipurpose", 257},
      {&app::MediaTypeTable, "ThinPaper", 256},
      {&app::ColorRenderDictTable, "None", 0},
      {&app::WatermarkColorTable, "Gr\xFCn", 2},  // Windows-1252 text
      {&app::WatermarkTextTable, "Kein", 1},
      {&app::OutputBinTable, "Tray1", 10},  {&app::OutputBinTable, "Tray40", 49},
      {&app::OutputBinTable, "FaceDownStack", 51},
      {&app::OutputBinTable, "Mailbin5", 56},
  };
  // A text with no matching row yields 0, and the match is case-sensitive over the whole text, as
  // the "a4" and "A4 " cases show. Because 0 is also a real code (ColorRenderDictTable "None"), a
  // result of 0 alone does not prove that no row matched.
  for (const Case& c : codeOf) EXPECT_EQ(c.code, CodeTable::CodeOf(*c.table, c.text)) << c.text;
  // A null text is accepted and yields 0 rather than being read.
  EXPECT_EQ(0, CodeTable::CodeOf(app::PaperSizeTable, nullptr));

  // NameOf: code -> text of the first row with that code.
  const Case nameOf[] = {
      {&app::PaperSizeTable, "11x17", 4},   {&app::PaperSizeTable, "11x17", 3},
      {&app::PaperSizeTable, "B4", 33},     {&app::PaperSizeTable, "Letter", 1},
      {&app::PaperSizeTable, "A6", 70},     {&app::PaperSizeTable, "Envelope #12 4 \xBE x 11", 22},
      {&app::PaperSizeTable, "Letter Extra Transverse 9\xBD x 12 in", 56},
      {&app::InputSlotTable, "Optional", 258},
      {&app::PagesPerSheetTable, "Heft", 99},
      {&app::EodPositionTable, "Beide", 3},
      {&app::FontFormatTable, "TrueType (Typ 42)", 2},
  };
  for (const Case& c : nameOf) {
    const char* name = CodeTable::NameOf(*c.table, c.code);
    // This is fatal so that EXPECT_STREQ never compares against a null name; the failing code is
    // streamed to identify the case.
    ASSERT_NE(nullptr, name) << c.code;
    EXPECT_STREQ(c.text, name) << c.code;
  }
  // Codes without any row give null: 69 in the paper table, -1, and 57, which is one past the last
  // output-bin code of 56.
  EXPECT_EQ(nullptr, CodeTable::NameOf(app::PaperSizeTable, 69));
  EXPECT_EQ(nullptr, CodeTable::NameOf(app::PaperSizeTable, -1));
  EXPECT_EQ(nullptr, CodeTable::NameOf(app::OutputBinTable, 57));
}

// ColorRenderDictTable runs from 1 to 0 and MediaTypeTable from 1 to 247, so the first and last
// codes say nothing about ascending order in between.
TEST(CodeTables, RowCountsAndOrder) {
  struct Case {
    const CodeTable* table;
    size_t rows;
    int32_t firstCode, lastCode;
  };
  const Case cases[] = {
      {&app::ResolutionTable, 7, 1, 7},          {&app::CustomColorTable, 11, 1, 11},
      {&app::RgbSourceTable, 8, 100, 111},       {&app::CrdColorSpaceTable, 8, 124, 135},
      {&app::ColorSimulationTable, 7, 113, 120}, {&app::DestinationProfileTable, 1, 137, 137},
      {&app::ColorRenderDictTable, 5, 1, 0},     {&app::HalftoneTypeTable, 10, 0, 9},
      {&app::MediaTypeTable, 13, 1, 247},        {&app::AdvStapleTable, 4, 0, 3},
      {&app::EodModeTable, 3, 0, 2},             {&app::EodPositionTable, 4, 0, 3},
      {&app::PrintQualityTable, 2, 0, 1},        {&app::WatermarkTextTable, 7, 1, 7},
      {&app::WatermarkColorTable, 5, 0, 4},      {&app::FontStyleTable, 4, 0, 3},
      {&app::FontFormatTable, 3, 0, 2},          {&app::PagesPerSheetTable, 7, 1, 99},
      {&app::FeedEdgeTable, 2, 8, 9},            {&app::StorageDeviceTable, 11, 0, 10},
      {&app::InputSlotTable, 29, 1, 270},        {&app::OutputBinTable, 57, 0, 56},
      {&app::PaperSizeTable, 96, 1, 257},
  };
  for (const Case& c : cases) {
    // This is fatal so that rows[c.rows - 1] is read only when the size matches; the first row's
    // text names the failing table.
    ASSERT_EQ(c.rows, c.table->Size()) << c.table->rows[0].text;
    EXPECT_EQ(c.firstCode, c.table->rows[0].code);
    EXPECT_EQ(c.lastCode, c.table->rows[c.rows - 1].code);
  }
  // The output bins are numbered by their row.
  int32_t expect = 0;
  // Row i carries code i starting at 0, so 57 rows end at code 56, which agrees with the count
  // checked above.
  for (const auto& row : app::OutputBinTable) EXPECT_EQ(expect++, row.code) << row.text;
  // Paper rows a list shows in table order: the block after A3 Extra Transverse.
  std::string order;
  bool on = false;
  // Collection starts at the row with code 491 and includes it, so the expected string's first
  // text is that row's.
  for (const auto& row : app::PaperSizeTable) {
    if (row.code == 491) on = true;
    // Appending stops once the string reaches 120 characters; one append may pass 120, which is
    // harmless because only a prefix is checked.
    if (on && order.size() < 120) order += std::string(row.text) + "|";
  }
  // find returning 0 means the nine texts form a prefix. They take 72 characters, so the
  // 120-character cap always leaves room for them, and later rows are not checked.
  EXPECT_EQ(0u, order.find("Envelope|Universal|Full11x17|12x19|B6|Commercial|Foolscap|SmallLegal|A6|"));
}

}  // namespace
