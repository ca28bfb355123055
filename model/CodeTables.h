// Code tables: the record stores most choices as small codes, the PPD names
// the same choices by option keywords (or the dialogs show fixed texts).
// Each table maps code <-> text; several rows may share a code or a text,
// and lookups take the first match. Texts are Windows-1252 bytes.
#pragma once

#include <cstddef>
#include <cstdint>

namespace model {

struct CodeTableRow {
  int32_t code;      // the record's code
  const char* text;  // option keyword or fixed text; null ends the table
};

struct CodeTable {
  const CodeTableRow* rows;  // ended by a row whose text is null

  // The text of the first row with `code`, or null.
  static const char* NameOf(const CodeTable& table, int32_t code);
  // The code of the first row whose text equals `text` byte for byte, or 0
  // when none does (or `text` is null).
  static int32_t CodeOf(const CodeTable& table, const char* text);

  // Rows before the terminator, for walking a table in order.
  size_t Size() const;
  const CodeTableRow* begin() const { return rows; }
  const CodeTableRow* end() const { return rows + Size(); }
};

// paperSize: the custom paper size (PaperSizeTable's "Custom Paper"); its
// width and height are in customWidth and customHeight.
inline constexpr int32_t kCustomPaperSizeCode = 257;

extern const CodeTable ResolutionTable;         // PPD keyword Resolution
extern const CodeTable CustomColorTable;        // CustomColor
extern const CodeTable RgbSourceTable;          // RGBSource
extern const CodeTable CrdColorSpaceTable;      // CRDColSpc
extern const CodeTable ColorSimulationTable;    // ColorSimul
extern const CodeTable DestinationProfileTable; // DestinationProfile
extern const CodeTable ColorRenderDictTable;    // ColorRenderDict
extern const CodeTable HalftoneTypeTable;       // HalftoneType
extern const CodeTable MediaTypeTable;          // MediaType
extern const CodeTable AdvStapleTable;          // AdvStaple
extern const CodeTable EodModeTable;            // EndOfDocType
extern const CodeTable EodPositionTable;        // fixed list
extern const CodeTable PrintQualityTable;       // PrintQuality
extern const CodeTable WatermarkTextTable;      // fixed list
extern const CodeTable WatermarkColorTable;     // fixed list
extern const CodeTable FontStyleTable;          // fixed list
extern const CodeTable FontFormatTable;         // fixed list
extern const CodeTable PagesPerSheetTable;      // fixed list
extern const CodeTable FeedEdgeTable;           // fixed list
extern const CodeTable StorageDeviceTable;      // fixed list
extern const CodeTable InputSlotTable;          // InputSlot
extern const CodeTable OutputBinTable;          // OutputBin (57 rows)
extern const CodeTable PaperSizeTable;          // PageSize (96 rows)

}  // namespace model
