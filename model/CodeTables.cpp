// The code tables, row for row. Row order matters: lookups take the first
// match, so duplicated codes and texts resolve to their first row.
#include "model/CodeTables.h"

#include <cstring>

namespace model {

// Walks the rows in order until the row whose text is null and returns the first text whose code
// matches, so a code shared by several rows always names the first of them. For example,
// PaperSizeTable code 3 gives "11x17". The terminator's code 0 is never matched, because the loop
// stops on it.
const char* CodeTable::NameOf(const CodeTable& table, int32_t code) {
  for (const CodeTableRow* row = table.rows; row->text; ++row) {
    if (row->code == code) return row->text;
  }
  return nullptr;
}

// Compares texts byte for byte with strcmp, so texts must be the same Windows-1252 bytes: a UTF-8
// spelling of an accented text does not match. The miss result 0 is also a real code in several
// tables, such as HalftoneTypeTable's "PrinterDefault" and OutputBinTable's "Default", so a 0
// result alone does not tell such a row from no match.
int32_t CodeTable::CodeOf(const CodeTable& table, const char* text) {
  if (!text) return 0;
  for (const CodeTableRow* row = table.rows; row->text; ++row) {
    if (std::strcmp(row->text, text) == 0) return row->code;
  }
  return 0;
}

// Counts rows up to the null-text terminator by scanning, so each call costs a full walk, and
// end() repeats that walk every time it is called.
size_t CodeTable::Size() const {
  size_t n = 0;
  while (rows[n].text) ++n;
  return n;
}

// Codes 1 to 7 in this order; SettingsRecord::DpiForCode turns the same codes into dots per inch,
// so "Draft" (5) and "600dpi" (2) both give 600, while "Standard" (6) gives 1200.
constexpr CodeTableRow kResolutionTableRows[] = {
    {1, "300dpi"},
    {2, "600dpi"},
    {3, "1200dpi"},
    {4, "2400dpi"},
    {5, "Draft"},
    {6, "Standard"},
    {7, "HighQuality"},
    {0, nullptr},
};
// Declared extern in the header, so other files reach this object; it holds only the pointer to
// the row array above.
const CodeTable ResolutionTable{kResolutionTableRows};

constexpr CodeTableRow kCustomColorTableRows[] = {
    {1, "AutoCustomColor"},
    {2, "GraphicsCustomColor"},
    {3, "GrayCustomColor"},
    {4, "PhotoCustomColor"},
    {5, "TextCustomColor"},
    {6, "AllBlackCustomColor"},
    {7, "DisableCustomColor"},
    {8, "IccCustomColor"},
    {9, "SwopCustomColor"},
    {10, "EuroCustomColor"},
    {11, "CommPressCustomColor"},
    {0, nullptr},
};
const CodeTable CustomColorTable{kCustomColorTableRows};

// Same keywords in the same order as CrdColorSpaceTable, with every code 24 lower, so "sRGB" is
// 101 here and 125 there. Codes 107 to 110 have no row.
constexpr CodeTableRow kRgbSourceTableRows[] = {
    {100, "MaxGamut"},
    {101, "sRGB"},
    {102, "AppleRGB"},
    {103, "TrinitronG1.8D50"},
    {104, "PrePress"},
    {105, "PrinterDefault"},
    {106, "DeviceRGB"},
    {111, "None"},
    {0, nullptr},
};
const CodeTable RgbSourceTable{kRgbSourceTableRows};

constexpr CodeTableRow kCrdColorSpaceTableRows[] = {
    {124, "MaxGamut"},
    {125, "sRGB"},
    {126, "AppleRGB"},
    {127, "TrinitronG1.8D50"},
    {128, "PrePress"},
    {129, "PrinterDefault"},
    {130, "DeviceRGB"},
    {135, "None"},
    {0, nullptr},
};
const CodeTable CrdColorSpaceTable{kCrdColorSpaceTableRows};

// Row order is not code order here (118 comes before 117, and there is no 119), so a walk with
// begin() and end() lists "CMYKDisplay" before "PrinterDefault".
constexpr CodeTableRow kColorSimulationTableRows[] = {
    {113, "None"},
    {114, "Swop"},
    {115, "Eurocolor"},
    {116, "Commercial"},
    {118, "CMYKDisplay"},
    {117, "PrinterDefault"},
    {120, "InkjetProofer"},
    {0, nullptr},
};
const CodeTable ColorSimulationTable{kColorSimulationTableRows};

// A single row, so CodeOf gives 137 only for "Auto" and 0 for any other text.
constexpr CodeTableRow kDestinationProfileTableRows[] = {
    {137, "Auto"},
    {0, nullptr},
};
const CodeTable DestinationProfileTable{kDestinationProfileTableRows};

// The row {0, "None"} is not the terminator, because its text is set: NameOf(0) gives "None", and
// CodeOf("None") gives 0, the same value as a miss.
constexpr CodeTableRow kColorRenderDictTableRows[] = {
    {1, "Business"},
    {2, "Colorimetric"},
    {3, "PrinterDefault"},
    {4, "Photographic"},
    {0, "None"},
    {0, nullptr},
};
const CodeTable ColorRenderDictTable{kColorRenderDictTableRows};

constexpr CodeTableRow kHalftoneTypeTableRows[] = {
    {0, "PrinterDefault"},
    {1, "Enhanced"},
    {2, "High"},
    {3, "Low"},
    {4, "ColorSmooth"},
    {5, "Advanced"},
    {6, "Basic"},
    {7, "Standard"},
    {8, "None"},
    {9, "AgfaABS"},
    {0, nullptr},
};
const CodeTable HalftoneTypeTable{kHalftoneTypeTableRows};

// Codes 247 to 256 are mixed in among 1 to 3, so a walk in row order is not in code order.
constexpr CodeTableRow kMediaTypeTableRows[] = {
    {1, "PlainPaper"},
    {2, "Transparency"},
    {256, "ThinPaper"},
    {255, "ThickStock"},
    {254, "LabelStock"},
    {3, "GlossyPlain"},
    {253, "Thick1"},
    {252, "Thick2"},
    {251, "Thick3"},
    {250, "GlossyThick1"},
    {249, "Envelope"},
    {248, "Postcard"},
    {247, "Default"},
    {0, nullptr},
};
const CodeTable MediaTypeTable{kMediaTypeTableRows};

constexpr CodeTableRow kAdvStapleTableRows[] = {
    {0, "None"},
    {1, "Front"},
    {2, "Back"},
    {3, "Center"},
    {0, nullptr},
};
const CodeTable AdvStapleTable{kAdvStapleTableRows};

constexpr CodeTableRow kEodModeTableRows[] = {
    {0, "StandardEOD"},
    {1, "KVXEOD"},
    {2, "HPEOD"},
    {0, nullptr},
};
const CodeTable EodModeTable{kEodModeTableRows};

// A fixed list of dialog texts rather than PPD keywords; the same is true of the watermark, font,
// pages-per-sheet, feed-edge and storage-device tables below.
constexpr CodeTableRow kEodPositionTableRows[] = {
    {0, "Kein"},
    {1, "Beginn"},
    {2, "Ende"},
    {3, "Beide"},
    {0, nullptr},
};
const CodeTable EodPositionTable{kEodPositionTableRows};

constexpr CodeTableRow kPrintQualityTableRows[] = {
    {0, "NormalMode"},
    {1, "FineMode"},
    {0, nullptr},
};
const CodeTable PrintQualityTable{kPrintQualityTableRows};

// Codes start at 1, with "Kein" as 1, unlike WatermarkColorTable, which starts at 0.
constexpr CodeTableRow kWatermarkTextTableRows[] = {
    {1, "Kein"},
    {2, "VERTRAULICH"},
    {3, "KOPIEREN"},
    {4, "ENTWURF"},
    {5, "ENDE"},
    {6, "ORIGINAL"},
    {7, "TEST"},
    {0, nullptr},
};
const CodeTable WatermarkTextTable{kWatermarkTextTableRows};

// The third text holds the Windows-1252 byte 0xFC, so only that same byte matches it in CodeOf.
constexpr CodeTableRow kWatermarkColorTableRows[] = {
    {0, "Schwarz"},
    {1, "Rot"},
    {2, "Gr\xFC" "n"},
    {3, "Gelb"},
    {4, "Blau"},
    {0, nullptr},
};
const CodeTable WatermarkColorTable{kWatermarkColorTableRows};

constexpr CodeTableRow kFontStyleTableRows[] = {
    {0, "Normal"},
    {1, "Fett"},
    {2, "Kursiv"},
    {3, "Fett und Kursiv"},
    {0, nullptr},
};
const CodeTable FontStyleTable{kFontStyleTableRows};

constexpr CodeTableRow kFontFormatTableRows[] = {
    {0, "Bitmap (Typ 3)"},
    {1, "Adobe (Typ 1)"},
    {2, "TrueType (Typ 42)"},
    {0, nullptr},
};
const CodeTable FontFormatTable{kFontFormatTableRows};

// Texts spell their own codes, except 99, which is "Heft". A value such as 3 has no row, so NameOf
// gives null for it.
constexpr CodeTableRow kPagesPerSheetTableRows[] = {
    {1, "1"},
    {2, "2"},
    {4, "4"},
    {6, "6"},
    {9, "9"},
    {16, "16"},
    {99, "Heft"},
    {0, nullptr},
};
const CodeTable PagesPerSheetTable{kPagesPerSheetTableRows};

constexpr CodeTableRow kFeedEdgeTableRows[] = {
    {8, "Lange Seite"},
    {9, "Kurze Seite"},
    {0, nullptr},
};
const CodeTable FeedEdgeTable{kFeedEdgeTableRows};

// Code 0 is "SYS:", and a code n from 1 to 10 names DSK(n-1); for example, 3 gives "DSK2:".
constexpr CodeTableRow kStorageDeviceTableRows[] = {
    {0, "SYS:"},
    {1, "DSK0:"},
    {2, "DSK1:"},
    {3, "DSK2:"},
    {4, "DSK3:"},
    {5, "DSK4:"},
    {6, "DSK5:"},
    {7, "DSK6:"},
    {8, "DSK7:"},
    {9, "DSK8:"},
    {10, "DSK9:"},
    {0, nullptr},
};
const CodeTable StorageDeviceTable{kStorageDeviceTableRows};

// Code 258 has two texts: NameOf(258) gives "Optional", while both "Optional" and "OptionalBin"
// give 258 through CodeOf. Codes 12 and 13 have no row.
constexpr CodeTableRow kInputSlotTableRows[] = {
    {1, "Upper"},
    {2, "Lower"},
    {3, "Middle"},
    {4, "ManualFeed"},
    {5, "Envelope"},
    {6, "Envelope Manual"},
    {7, "Match Paper Size"},
    {8, "Tractor Feed"},
    {9, "Small Format"},
    {10, "Large Format"},
    {11, "LCIT"},
    {14, "Cassette"},
    {15, "Form Source"},
    {256, "LLCIT"},
    {257, "Multipurpose"},
    {258, "Optional"},
    {258, "OptionalBin"},
    {259, "Optional1"},
    {260, "Optional2"},
    {261, "Optional3"},
    {262, "Optional4"},
    {263, "Optional5"},
    {264, "Optional6"},
    {265, "Optional7"},
    {266, "Optional8"},
    {267, "Com10Tray"},
    {268, "DLTray"},
    {269, "C5Tray"},
    {270, "MonarchTray"},
    {0, nullptr},
};
const CodeTable InputSlotTable{kInputSlotTableRows};

// Codes run 0 to 56 without a gap, so the row at position n has code n, but NameOf still finds it
// by scanning.
constexpr CodeTableRow kOutputBinTableRows[] = {
    {0, "Default"},
    {1, "Upper"},
    {2, "Lower"},
    {3, "Rear"},
    {4, "Side"},
    {5, "Large Capacity Stacker"},
    {6, "FaceUp"},
    {7, "TopStack"},
    {8, "CenterStack"},
    {9, "BottomStack"},
    {10, "Tray1"},
    {11, "Tray2"},
    {12, "Tray3"},
    {13, "Tray4"},
    {14, "Tray5"},
    {15, "Tray6"},
    {16, "Tray7"},
    {17, "Tray8"},
    {18, "Tray9"},
    {19, "Tray10"},
    {20, "Tray11"},
    {21, "Tray12"},
    {22, "Tray13"},
    {23, "Tray14"},
    {24, "Tray15"},
    {25, "Tray16"},
    {26, "Tray17"},
    {27, "Tray18"},
    {28, "Tray19"},
    {29, "Tray20"},
    {30, "Tray21"},
    {31, "Tray22"},
    {32, "Tray23"},
    {33, "Tray24"},
    {34, "Tray25"},
    {35, "Tray26"},
    {36, "Tray27"},
    {37, "Tray28"},
    {38, "Tray29"},
    {39, "Tray30"},
    {40, "Tray31"},
    {41, "Tray32"},
    {42, "Tray33"},
    {43, "Tray34"},
    {44, "Tray35"},
    {45, "Tray36"},
    {46, "Tray37"},
    {47, "Tray38"},
    {48, "Tray39"},
    {49, "Tray40"},
    {50, "FaceUpStack"},
    {51, "FaceDownStack"},
    {52, "Mailbin1"},
    {53, "Mailbin2"},
    {54, "Mailbin3"},
    {55, "Mailbin4"},
    {56, "Mailbin5"},
    {0, nullptr},
};
const CodeTable OutputBinTable{kOutputBinTableRows};

// Several texts repeat: "11x17" (17, 3, 4), "B4" (12, 33), "B5" (13, 34), "B6" (35, 507) and
// "RESERVED--DO NOT USE" (48, 49). CodeOf returns the first of these, so a stored 33 turned into
// "B4" and back becomes 12. The last row, 257 "Custom Paper", is kCustomPaperSizeCode.
constexpr CodeTableRow kPaperSizeTableRows[] = {
    {1, "Letter"},
    {2, "Letter Small"},
    {17, "11x17"},
    {3, "11x17"},
    {4, "11x17"},
    {5, "Legal"},
    {6, "Statement"},
    {7, "Executive"},
    {8, "A3"},
    {9, "A4"},
    {10, "A4SMALL"},
    {11, "A5"},
    {12, "B4"},
    {13, "B5"},
    {14, "Folio"},
    {15, "Quarto"},
    {16, "10x14"},
    {18, "Note 8 1/2 x 11 in"},
    {19, "Envelope #9 3 7/8 x 8 7/8"},
    {20, "Com10"},
    {21, "Envelope #11 4 1/2 x 10 3/8"},
    {22, "Envelope #12 4 \xBE" " x 11"},
    {23, "Envelope #14 5 x 11 1/2"},
    {24, "C size sheet"},
    {25, "D size sheet"},
    {26, "E size sheet"},
    {27, "DL"},
    {28, "C5"},
    {29, "C3"},
    {30, "C4"},
    {31, "C6"},
    {32, "C65"},
    {33, "B4"},
    {34, "B5"},
    {35, "B6"},
    {36, "Envelope_ITALY"},
    {37, "Monarch"},
    {38, "6 3/4 Envelope"},
    {39, "US Std Fanfold"},
    {40, "German Std Fanfold"},
    {41, "German Legal Fanfold"},
    {511, "Postcard"},
    {43, "JPostcard"},
    {73, "EnvChou3"},
    {74, "EnvChou4"},
    {44, "9 x 11 in"},
    {45, "10 x 11 in"},
    {46, "15 x 11 in"},
    {47, "Envelope Invite 220 x 220 mm"},
    {48, "RESERVED--DO NOT USE"},
    {49, "RESERVED--DO NOT USE"},
    {50, "Letter Extra 9 \xBD" " x 12 in"},
    {51, "Legal Extra 9 \xBD" " x 15 in"},
    {52, "Tabloid Extra 11.69 x 18 in"},
    {53, "A4 Extra 9.27 x 12.69 in"},
    {54, "Letter Transverse 8 \xBD" " x 11 in"},
    {55, "A4 Transverse 210 x 297 mm"},
    {56, "Letter Extra Transverse 9\xBD" " x 12 in"},
    {57, "SuperA/SuperA/A4 227 x 356 mm"},
    {58, "SuperB/SuperB/A3 305 x 487 mm"},
    {59, "Letter Plus 8.5 x 12.69 in"},
    {60, "A4 Plus 210 x 330 mm"},
    {61, "A5 Transverse 148 x 210 mm"},
    {62, "B5 (JIS) Transverse 182 x 257 mm"},
    {63, "A3 Extra 322 x 445 mm"},
    {64, "A5 Extra 174 x 235 mm"},
    {65, "B5 (ISO) Extra 201 x 276 mm"},
    {66, "A2 420 x 594 mm"},
    {67, "A3 Transverse 297 x 420 mm"},
    {68, "A3 Extra Transverse 322 x 445 mm"},
    {491, "Envelope"},
    {510, "Universal"},
    {509, "Full11x17"},
    {508, "12x19"},
    {507, "B6"},
    {506, "Commercial"},
    {505, "Foolscap"},
    {504, "SmallLegal"},
    {70, "A6"},
    {503, "FullLedger"},
    {502, "8.5x13"},
    {501, "B4ISO"},
    {500, "B5ISO"},
    {499, "SPFolio"},
    {498, "UKQuarto"},
    {497, "12x18"},
    {496, "13x18"},
    {495, "13x19"},
    {494, "13x22"},
    {493, "13x26"},
    {492, "GTPostcard"},
    {490, "A4 (SEF)"},
    {489, "8Kai"},
    {488, "16Kai"},
    {487, "32Kai"},
    {257, "Custom Paper"},
    {0, nullptr},
};
// Walked in row order, this table lists "11x17" three times and "B4", "B5" and "B6" twice each.
const CodeTable PaperSizeTable{kPaperSizeTableRows};
}  // namespace model
