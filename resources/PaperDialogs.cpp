// Templates of the layout and paper pages and of their dialogs.
#include "resources/DialogsInternal.h"
#include "resources/ids/AdvancedPaper.h"
#include "resources/ids/CustomPaper.h"
#include "resources/ids/Layout.h"
#include "resources/ids/Paper.h"

namespace resources::detail {
namespace {

// Row fields: id, kind, caption, x, y, cx, cy, styles, text limit, buddy, image.
constexpr ControlTemplate kLayoutControls[] = {
    {ids::layout::kOrientationGroup, K::GroupBox, "Ausrichtung", 7, 7, 115, 58, 0},
    {ids::layout::kPortrait, K::RadioButton, "Hochformat", 14, 19, 104, 10, s::kGroup},
    {ids::layout::kLandscape, K::RadioButton, "Querformat", 14, 33, 104, 10, 0},
    {ids::layout::kRotatedLandscape, K::RadioButton, "Querformat (rotiert)", 14, 47, 104, 10, 0},
    {kNone, K::GroupBox, "Duplex Optionen", 7, 70, 115, 58, s::kGroup},
    {ids::layout::kSimplex, K::RadioButton, "Simplex", 14, 82, 104, 10, s::kGroup},
    {ids::layout::kLongEdge, K::RadioButton, "Lange Seite", 14, 96, 104, 10, 0},
    {ids::layout::kShortEdge, K::RadioButton, "Kurze Seite", 14, 110, 104, 10, 0},
    {kNone, K::GroupBox, "Seiten pro Blatt", 7, 133, 115, 50, s::kGroup},
    {ids::layout::kPagesPerSheet, K::DropDownList, nullptr, 14, 146, 101, 60, 0},
    {ids::layout::kBorders, K::CheckBox, "Seitenr\xE4nder Drucken", 14, 166, 104, 10, 0},
    {ids::layout::kPreviewFrame, K::GroupBox, "Vorschau", 130, 7, 115, 116, 0},
    {ids::layout::kPreview, K::Picture, nullptr, 150, 22, 75, 92, 0},
    {ids::layout::kStapleGroup, K::GroupBox, "Heftklammer Optionen", 130, 129, 115, 54, 0},
    {ids::layout::kStaple, K::DropDownList, nullptr, 137, 142, 101, 60, 0},
    {ids::layout::kOffsetStacking, K::CheckBox, "Versetzt", 137, 162, 101, 10, 0},
};

// Four label-and-list pairs sit 30 units apart, with labels at y 7, 37, 67 and 97 and each list 10
// below its label. Of the labels, only the bin label carries an id, so the page can reach it
// together with kBin; the others are kNone. Konfigurieren sits at x 184, 7 units right of the size
// list's edge at 177.
constexpr ControlTemplate kPaperControls[] = {
    {kNone, K::Static, "Papierformat", 7, 7, 170, 8, 0},
    {ids::paper::kSize, K::DropDownList, nullptr, 7, 17, 170, 80, 0},
    {ids::paper::kConfigure, K::PushButton, "Konfigurieren", 184, 16, 61, 14, 0},
    {kNone, K::Static, "Quelle", 7, 37, 170, 8, 0},
    {ids::paper::kSource, K::DropDownList, nullptr, 7, 47, 170, 80, 0},
    {kNone, K::Static, "Medientyp", 7, 67, 170, 8, 0},
    {ids::paper::kMedia, K::DropDownList, nullptr, 7, 77, 170, 80, 0},
    {ids::paper::kBinLabel, K::Static, "Ausgabefach", 7, 97, 170, 8, 0},
    {ids::paper::kBin, K::DropDownList, nullptr, 7, 107, 170, 80, 0},
    {ids::paper::kAdvanced, K::PushButton, "Erweitertes Papiermanagement", 7, 130, 130, 14, 0},
};

// The third frame has no caption, and the Advanced Input Bin Selection button is hidden. The
// closing buttons at 7, 85 and 163 are 60 wide and end at 223 = 7 + 216.
constexpr ControlTemplate kAdvancedPaperControls[] = {
    {kNone, K::GroupBox, "Sonderseiten", 7, 7, 216, 50, 0},
    {ids::advanced_paper::kCoverBox, K::CheckBox, "Vorspannseite", 15, 20, 98, 10, 0},
    {ids::advanced_paper::kCoverList, K::DropDownList, nullptr, 115, 18, 100, 80, 0},
    {ids::advanced_paper::kLastBox, K::CheckBox, "Nachspannseite", 15, 38, 98, 10, 0},
    {ids::advanced_paper::kLastList, K::DropDownList, nullptr, 115, 36, 100, 80, 0},
    {kNone, K::GroupBox, nullptr, 7, 62, 216, 28, 0},
    {ids::advanced_paper::kFirstBox, K::CheckBox, "Drucke erste Seite aus", 15, 74, 98, 10, 0},
    {ids::advanced_paper::kFirstList, K::DropDownList, nullptr, 115, 72, 100, 60, 0},
    {ids::advanced_paper::kAdvancedBins, K::PushButton, "Advanced Input Bin Selection", 7, 98, 120, 14, s::kHidden},
    {1, K::PushButton, "OK", 7, 119, 60, 14, s::kDefaultButton},
    {2, K::PushButton, "Abbrechen", 85, 119, 60, 14, 0},
    {ids::advanced_paper::kAdvancedHelp, K::PushButton, "Hilfe", 163, 119, 60, 14, 0},
};

// Combines both styles, so the custom-paper offset rows neither show nor take input but stay in
// the template with their ids.
constexpr std::uint32_t kUnused = s::kHidden | s::kDisabled;

// kGroup on kInch starts the unit radio group, and kGroup on the feed-edge label ends it, so the
// three unit radios form one set. The feed-edge control is a DropDownCombo. Between the offset
// frame's bottom at 125 and the button row at 154, nothing shows while the kUnused rows are
// hidden. The closing buttons at 7, 95 and 183 end at 243 = 7 + 236.
constexpr ControlTemplate kCustomPaperControls[] = {
    {kNone, K::GroupBox, "Benutzerdefiniertes Papierformat ", 7, 7, 150, 50, 0},
    {kNone, K::Static, "Breite:", 15, 21, 30, 8, 0},
    {ids::custom_paper::kWidth, K::Edit, nullptr, 48, 19, 50, 12, 0},
    {ids::custom_paper::kWidthRange, K::Static, "(in, in)", 102, 21, 52, 8, 0},
    {kNone, K::Static, "Hoehe:", 15, 38, 30, 8, 0},
    {ids::custom_paper::kHeight, K::Edit, nullptr, 48, 36, 50, 12, 0},
    {ids::custom_paper::kHeightRange, K::Static, "(in, in)", 102, 38, 52, 8, 0},
    {kNone, K::GroupBox, "Einheit", 163, 7, 80, 50, 0},
    {ids::custom_paper::kInch, K::RadioButton, "Zoll ", 170, 19, 65, 10, s::kGroup},
    {ids::custom_paper::kMillimetre, K::RadioButton, "Millimeter ", 170, 31, 65, 10, 0},
    {ids::custom_paper::kPoint, K::RadioButton, "Punkt ", 170, 43, 65, 10, 0},
    {ids::custom_paper::kFeedEdgeLabel, K::Static, "Papiervorschubsrichtung", 7, 64, 100, 8, s::kGroup},
    {ids::custom_paper::kFeedEdge, K::DropDownCombo, nullptr, 110, 62, 133, 50, 0},
    {kNone, K::GroupBox, "Versatz zur Papiervorschubrichtung", 7, 80, 236, 45, kUnused},
    {kNone, K::Static, "senkrechte Richtung:", 15, 94, 80, 8, kUnused},
    {ids::custom_paper::kPerpendicularOffset, K::Edit, nullptr, 100, 92, 50, 12, kUnused},
    {kNone, K::Static, "parallele Richtung:", 15, 110, 80, 8, kUnused},
    {ids::custom_paper::kParallelOffset, K::Edit, nullptr, 100, 108, 50, 12, kUnused},
    {1, K::PushButton, "Speichern", 7, 154, 60, 14, s::kDefaultButton},
    {2, K::PushButton, "Abbrechen", 95, 154, 60, 14, 0},
    {ids::custom_paper::kCustomHelp, K::PushButton, "Hilfe", 183, 154, 60, 14, 0},
};

}  // namespace

// 103 = kLayoutPage. The layout and paper pages share the size 252 x 218, which leaves 7 units to
// the right of the frames, which end at 245.
const DialogTemplate kLayout = {103, "Layout", 252, 218, kLayoutControls};
const DialogTemplate kPaper = {104, "Papier", 252, 218, kPaperControls};
// 121 = kAdvancedPaperDialog. The width is 230 = 223 + 7, and the height 140 = 119 + 14 + 7.
const DialogTemplate kAdvancedPaper = {121, "Erweitertes Papiermanagement", 230, 140,
                                       kAdvancedPaperControls};
// 192 = kCustomPaperDialog, above every other id, so it comes last in the table of Dialogs.cpp,
// which keeps AllDialogs in id order. The width is 250 = 243 + 7, and the height 175 = 154 + 14 +
// 7.
const DialogTemplate kCustomPaper = {192, "Dialogbox benutzerdefiniertes PostScript-Papierformat", 250,
                                     175, kCustomPaperControls};

}  // namespace resources::detail
