// Templates of the overlay page and of the watermark editor.
#include "resources/DialogsInternal.h"

namespace resources::detail {
namespace {

// Row fields: id, kind, caption, x, y, cx, cy, styles, text limit, buddy, image.
// Each overlay row: "Platte" above the device list, then check box, file-name
// edit (8.3 name, 12 characters) and device list.
constexpr ControlTemplate kOverlayControls[] = {
    {kNone, K::GroupBox, "\xDC" "berlagerungen", 7, 7, 276, 140, 0},
    {kNone, K::Static, "Platte", 178, 18, 60, 8, 0},
    {1060, K::CheckBox, "Alle Seiten", 15, 28, 80, 10, 0},
    {1061, K::Edit, nullptr, 100, 27, 70, 12, 0, 12},
    {1062, K::DropDownList, nullptr, 178, 27, 60, 60, 0},
    {kNone, K::Static, "Platte", 178, 40, 60, 8, 0},
    {1063, K::CheckBox, "Erste Seite", 15, 50, 80, 10, 0},
    {1064, K::Edit, nullptr, 100, 49, 70, 12, 0, 12},
    {1065, K::DropDownList, nullptr, 178, 49, 60, 60, 0},
    {kNone, K::Static, "Platte", 178, 62, 60, 8, 0},
    {1066, K::CheckBox, "Gerade Seiten", 15, 72, 80, 10, 0},
    {1067, K::Edit, nullptr, 100, 71, 70, 12, 0, 12},
    {1068, K::DropDownList, nullptr, 178, 71, 60, 60, 0},
    {kNone, K::Static, "Platte", 178, 84, 60, 8, 0},
    {1069, K::CheckBox, "Ungerade Seiten", 15, 94, 80, 10, 0},
    {1070, K::Edit, nullptr, 100, 93, 70, 12, 0, 12},
    {1071, K::DropDownList, nullptr, 178, 93, 60, 60, 0},
    {kNone, K::Static, "Platte", 178, 106, 60, 8, 0},
    {1072, K::CheckBox, "Komplexe", 15, 116, 80, 10, 0},
    {1073, K::Edit, nullptr, 100, 115, 70, 12, 0, 12},
    {1074, K::DropDownList, nullptr, 178, 115, 60, 60, 0},
    {kNone, K::Static, "Erste", 15, 132, 25, 8, 0},
    {1075, K::Edit, nullptr, 42, 130, 30, 12, s::kDigitsOnly},
    {1076, K::UpDown, nullptr, 72, 130, 10, 12, 0, 0, 1075},
    {kNone, K::Static, "Zyklus", 100, 132, 30, 8, 0},
    {1077, K::Edit, nullptr, 132, 130, 30, 12, s::kDigitsOnly},
    {1078, K::UpDown, nullptr, 162, 130, 10, 12, 0, 0, 1077},
    {kNone, K::GroupBox, "Wasserzeichen", 7, 152, 276, 56, 0},
    {1079, K::DropDownList, nullptr, 15, 165, 150, 60, 0},
    {1080, K::CheckBox, "Nur Erste Seite", 175, 167, 100, 10, 0},
    {1081, K::PushButton, "Bearbeiten", 15, 186, 60, 14, 0},
    {1082, K::PushButton, "Hinzuf\xFCgen", 80, 186, 60, 14, 0},
    {1083, K::PushButton, "L\xF6schen", 145, 186, 60, 14, 0},
    {1084, K::PushButton, "HALVOR-KVX Download Manager", 7, 218, 140, 14, 0},
};

constexpr ControlTemplate kWatermarkControls[] = {
    {kNone, K::Static, "Name", 7, 9, 30, 8, 0},
    {1360, K::Edit, nullptr, 40, 7, 150, 12, 0},
    {kNone, K::GroupBox, "Vorschau", 200, 5, 63, 16, s::kHidden},
    {kNone, K::GroupBox, "Wasserzeichen-Text", 7, 25, 256, 78, 0},
    {kNone, K::Static, "Text", 15, 39, 40, 8, 0},
    {1361, K::Edit, nullptr, 60, 37, 195, 12, 0},
    {kNone, K::Static, "Schriftart", 15, 55, 40, 8, 0},
    {1362, K::DropDownList, nullptr, 60, 53, 195, 80, s::kSorted},
    {kNone, K::Static, "Stil", 15, 71, 40, 8, 0},
    {1363, K::DropDownList, nullptr, 60, 69, 80, 60, 0},
    {kNone, K::Static, "Gr\xF6\xDF" "e", 15, 87, 35, 8, 0},
    {1364, K::Edit, nullptr, 60, 85, 35, 12, s::kDigitsOnly},
    {1365, K::UpDown, nullptr, 95, 85, 10, 12, 0, 0, 1364},
    {kNone, K::Static, "Winkel", 130, 87, 30, 8, 0},
    {1366, K::Edit, nullptr, 165, 85, 35, 12, s::kDigitsOnly},
    {1367, K::UpDown, nullptr, 200, 85, 10, 12, 0, 0, 1366},
    {kNone, K::GroupBox, "Text-Eigenschaften", 7, 108, 256, 60, 0},
    {1383, K::Static, "Farbe", 15, 122, 40, 8, 0},
    {1368, K::DropDownList, nullptr, 60, 120, 80, 60, 0},
    {1382, K::Static, "Intensitaet", 150, 122, 45, 8, 0},
    {1369, K::Edit, nullptr, 200, 120, 35, 12, s::kDigitsOnly},
    {1370, K::UpDown, nullptr, 235, 120, 10, 12, 0, 0, 1369},
    {1371, K::CheckBox, "Hintergrundaktivit\xE4t", 15, 140, 110, 10, 0},
    {1372, K::CheckBox, "Nur als Outline", 15, 153, 110, 10, s::kDisabled},
    {kNone, K::GroupBox, "Position", 7, 173, 256, 50, 0},
    {1373, K::RadioButton, "Mitte", 15, 186, 110, 10, s::kGroup},
    {1374, K::RadioButton, "Position Relativ zu Mitte", 15, 203, 116, 10, 0},
    {1384, K::Static, "x", 135, 188, 8, 8, s::kGroup},
    {1375, K::Edit, nullptr, 145, 186, 40, 12, 0},
    {1376, K::UpDown, nullptr, 185, 186, 10, 12, 0, 0, 1375},
    {1385, K::Static, "y", 135, 205, 8, 8, 0},
    {1377, K::Edit, nullptr, 145, 203, 40, 12, 0},
    {1378, K::UpDown, nullptr, 185, 203, 10, 12, 0, 0, 1377},
    {1, K::PushButton, "Speichern", 7, 236, 58, 14, s::kDefaultButton},
    {2, K::PushButton, "Abbrechen", 70, 236, 58, 14, 0},
    {1379, K::PushButton, "Hilfe", 133, 236, 58, 14, 0},
    {1380, K::PushButton, "Standard", 205, 236, 58, 14, 0},
};

}  // namespace

const DialogTemplate kOverlay = {106, "\xDC" "berlagerung", 290, 239, kOverlayControls};
const DialogTemplate kWatermark = {115, "Wasserzeichen", 270, 260, kWatermarkControls};

}  // namespace resources::detail
