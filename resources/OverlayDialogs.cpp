// Templates of the overlay page and of the watermark editor.
#include "resources/DialogsInternal.h"
#include "resources/ids/Overlay.h"
#include "resources/ids/Watermark.h"

namespace resources::detail {
namespace {

// Row fields: id, kind, caption, x, y, cx, cy, styles, text limit, buddy, image.
// Each overlay row: "Platte" above the device list, then check box, file-name
// edit (8.3 name, 12 characters) and device list.
constexpr ControlTemplate kOverlayControls[] = {
    {kNone, K::GroupBox,
     "\xDC"
     "berlagerungen",
     7, 7, 276, 140, 0},
    {kNone, K::Static, "Platte", 178, 18, 60, 8, 0},
    {ids::overlay::kAllPagesBox, K::CheckBox, "Alle Seiten", 15, 28, 80, 10, 0},
    {ids::overlay::kAllPagesFile, K::Edit, nullptr, 100, 27, 70, 12, 0, 12},
    {ids::overlay::kAllPagesDevice, K::DropDownList, nullptr, 178, 27, 60, 60, 0},
    {kNone, K::Static, "Platte", 178, 40, 60, 8, 0},
    {ids::overlay::kFirstPageBox, K::CheckBox, "Erste Seite", 15, 50, 80, 10, 0},
    {ids::overlay::kFirstPageFile, K::Edit, nullptr, 100, 49, 70, 12, 0, 12},
    {ids::overlay::kFirstPageDevice, K::DropDownList, nullptr, 178, 49, 60, 60, 0},
    {kNone, K::Static, "Platte", 178, 62, 60, 8, 0},
    {ids::overlay::kEvenPagesBox, K::CheckBox, "Gerade Seiten", 15, 72, 80, 10, 0},
    {ids::overlay::kEvenPagesFile, K::Edit, nullptr, 100, 71, 70, 12, 0, 12},
    {ids::overlay::kEvenPagesDevice, K::DropDownList, nullptr, 178, 71, 60, 60, 0},
    {kNone, K::Static, "Platte", 178, 84, 60, 8, 0},
    {ids::overlay::kOddPagesBox, K::CheckBox, "Ungerade Seiten", 15, 94, 80, 10, 0},
    {ids::overlay::kOddPagesFile, K::Edit, nullptr, 100, 93, 70, 12, 0, 12},
    {ids::overlay::kOddPagesDevice, K::DropDownList, nullptr, 178, 93, 60, 60, 0},
    {kNone, K::Static, "Platte", 178, 106, 60, 8, 0},
    {ids::overlay::kComplexBox, K::CheckBox, "Komplexe", 15, 116, 80, 10, 0},
    {ids::overlay::kComplexFile, K::Edit, nullptr, 100, 115, 70, 12, 0, 12},
    {ids::overlay::kComplexDevice, K::DropDownList, nullptr, 178, 115, 60, 60, 0},
    {kNone, K::Static, "Erste", 15, 132, 25, 8, 0},
    {ids::overlay::kFirst, K::Edit, nullptr, 42, 130, 30, 12, s::kDigitsOnly},
    {ids::overlay::kFirstSpin, K::UpDown, nullptr, 72, 130, 10, 12, 0, 0, ids::overlay::kFirst},
    {kNone, K::Static, "Zyklus", 100, 132, 30, 8, 0},
    {ids::overlay::kCycle, K::Edit, nullptr, 132, 130, 30, 12, s::kDigitsOnly},
    {ids::overlay::kCycleSpin, K::UpDown, nullptr, 162, 130, 10, 12, 0, 0, ids::overlay::kCycle},
    {kNone, K::GroupBox, "Wasserzeichen", 7, 152, 276, 56, 0},
    {ids::overlay::kWatermarkList, K::DropDownList, nullptr, 15, 165, 150, 60, 0},
    {ids::overlay::kFirstPageOnly, K::CheckBox, "Nur Erste Seite", 175, 167, 100, 10, 0},
    {ids::overlay::kEdit, K::PushButton, "Bearbeiten", 15, 186, 60, 14, 0},
    {ids::overlay::kAdd, K::PushButton, "Hinzuf\xFCgen", 80, 186, 60, 14, 0},
    {ids::overlay::kDelete, K::PushButton, "L\xF6schen", 145, 186, 60, 14, 0},
    {ids::overlay::kDownloadManager, K::PushButton, "HALVOR-KVX Download Manager", 7, 218, 140, 14, 0},
};

// The name edit has no limit field, unlike the overlay file edits. The Vorschau frame is hidden,
// and the outline box starts disabled. Size, angle and intensity are digits-only; the two offset
// edits are not. kCentre opens the position radio group, and kGroup on the x label closes it, so
// the two radios form a set of their own. The spinner buddies are written as bare numbers. The
// size caption is split so that its final e is not read into the hex escape. The id-1 button is
// captioned Speichern, and the four 58-wide buttons at 7, 70, 133 and 205 end at 263 = 7 + 256,
// the frames' right edge.
constexpr ControlTemplate kWatermarkControls[] = {
    {kNone, K::Static, "Name", 7, 9, 30, 8, 0},
    {ids::watermark::kName, K::Edit, nullptr, 40, 7, 150, 12, 0},
    {kNone, K::GroupBox, "Vorschau", 200, 5, 63, 16, s::kHidden},
    {kNone, K::GroupBox, "Wasserzeichen-Text", 7, 25, 256, 78, 0},
    {kNone, K::Static, "Text", 15, 39, 40, 8, 0},
    {ids::watermark::kText, K::Edit, nullptr, 60, 37, 195, 12, 0},
    {kNone, K::Static, "Schriftart", 15, 55, 40, 8, 0},
    {ids::watermark::kFace, K::DropDownList, nullptr, 60, 53, 195, 80, s::kSorted},
    {kNone, K::Static, "Stil", 15, 71, 40, 8, 0},
    {ids::watermark::kStyle, K::DropDownList, nullptr, 60, 69, 80, 60, 0},
    {kNone, K::Static,
     "Gr\xF6\xDF"
     "e",
     15, 87, 35, 8, 0},
    {ids::watermark::kSize, K::Edit, nullptr, 60, 85, 35, 12, s::kDigitsOnly},
    {ids::watermark::kSizeSpin, K::UpDown, nullptr, 95, 85, 10, 12, 0, 0, 1364},
    {kNone, K::Static, "Winkel", 130, 87, 30, 8, 0},
    {ids::watermark::kAngle, K::Edit, nullptr, 165, 85, 35, 12, s::kDigitsOnly},
    {ids::watermark::kAngleSpin, K::UpDown, nullptr, 200, 85, 10, 12, 0, 0, 1366},
    {kNone, K::GroupBox, "Text-Eigenschaften", 7, 108, 256, 60, 0},
    {ids::watermark::kColorLabel, K::Static, "Farbe", 15, 122, 40, 8, 0},
    {ids::watermark::kColor, K::DropDownList, nullptr, 60, 120, 80, 60, 0},
    {ids::watermark::kIntensityLabel, K::Static, "Intensitaet", 150, 122, 45, 8, 0},
    {ids::watermark::kIntensity, K::Edit, nullptr, 200, 120, 35, 12, s::kDigitsOnly},
    {ids::watermark::kIntensitySpin, K::UpDown, nullptr, 235, 120, 10, 12, 0, 0, 1369},
    {ids::watermark::kBackground, K::CheckBox, "Hintergrundaktivit\xE4t", 15, 140, 110, 10, 0},
    {ids::watermark::kOutline, K::CheckBox, "Nur als Outline", 15, 153, 110, 10, s::kDisabled},
    {kNone, K::GroupBox, "Position", 7, 173, 256, 50, 0},
    {ids::watermark::kCentre, K::RadioButton, "Mitte", 15, 186, 110, 10, s::kGroup},
    {ids::watermark::kRelative, K::RadioButton, "Position Relativ zu Mitte", 15, 203, 116, 10, 0},
    {ids::watermark::kXLabel, K::Static, "x", 135, 188, 8, 8, s::kGroup},
    {ids::watermark::kOffsetX, K::Edit, nullptr, 145, 186, 40, 12, 0},
    {ids::watermark::kOffsetXSpin, K::UpDown, nullptr, 185, 186, 10, 12, 0, 0, 1375},
    {ids::watermark::kYLabel, K::Static, "y", 135, 205, 8, 8, 0},
    {ids::watermark::kOffsetY, K::Edit, nullptr, 145, 203, 40, 12, 0},
    {ids::watermark::kOffsetYSpin, K::UpDown, nullptr, 185, 203, 10, 12, 0, 0, 1377},
    {1, K::PushButton, "Speichern", 7, 236, 58, 14, s::kDefaultButton},
    {2, K::PushButton, "Abbrechen", 70, 236, 58, 14, 0},
    {ids::watermark::kHelpButton, K::PushButton, "Hilfe", 133, 236, 58, 14, 0},
    {ids::watermark::kStandard, K::PushButton, "Standard", 205, 236, 58, 14, 0},
};

}  // namespace

// 106 = kOverlayPage. The caption literal is split because b is a hex digit and would otherwise
// extend the escape. The size matches the features page, 290 x 239: 7 units stay to the right of
// the frames, which end at 283, and 7 below the download button, which ends at 218 + 14 = 232.
const DialogTemplate kOverlay = {106, "\xDC" "berlagerung", 290, 239, kOverlayControls};
// 115 = kWatermarkDialog. The width 270 = 263 + 7 keeps the 7-unit right margin. The height 260 =
// 236 + 14 + 10, though, so 10 units stay under the button row instead of 7.
const DialogTemplate kWatermark = {115, "Wasserzeichen", 270, 260, kWatermarkControls};

}  // namespace resources::detail
