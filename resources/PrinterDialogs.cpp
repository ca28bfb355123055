// Templates of the fonts, settings, consumables and about pages.
#include <array>

#include "resources/AboutTexts.h"
#include "resources/DialogsInternal.h"

namespace resources::detail {
namespace {

// Row fields: id, kind, caption, x, y, cx, cy, styles, text limit, buddy, image.
constexpr ControlTemplate kFontsControls[] = {
    {kNone, K::Static, "TrueType Schriftarten an den Drucker senden als:", 7, 7, 229, 8, 0},
    {1120, K::DropDownList, nullptr, 7, 18, 229, 60, 0},
    {1121, K::RadioButton, "Schriftart als True Type downloaden", 7, 40, 229, 10, s::kGroup},
    {1122, K::RadioButton, "Ersetzungstabelle benutzen", 13, 56, 120, 10, 0},
    {kNone, K::GroupBox, nullptr, 7, 57, 229, 172, s::kGroup},
    {kNone, K::Static, "F\xFCr Systemschriftart:", 15, 72, 100, 8, 0},
    {1123, K::ListBox, nullptr, 15, 82, 100, 120, s::kSorted | s::kNotify | s::kVScroll},
    {kNone, K::Static, "Schriftarten:", 128, 72, 100, 8, 0},
    {1124, K::ListBox, nullptr, 128, 82, 100, 120, s::kNotify | s::kVScroll},
    {1125, K::PushButton, "Standard Erg\xE4nzungstabelle Benutzen", 15, 208, 213, 14, 0},
    {1126, K::PushButton, "HALVOR-KVX Download Manager", 7, 236, 140, 14, 0},
};

constexpr ControlTemplate kSettingsControls[] = {
    {kNone, K::Static, "M\xF6gliche Optionen", 7, 7, 130, 8, 0},
    {1140, K::ListBox, nullptr, 7, 17, 130, 105, s::kSorted | s::kNotify | s::kVScroll},
    {1141, K::PushButton, "Hinzuf\xFCgen", 141, 35, 90, 14, 0},
    {1142, K::PushButton, "Entfernen", 141, 55, 90, 14, 0},
    {1144, K::PushButton, "Schnell konfigurieren", 141, 95, 90, 14, 0},
    {kNone, K::Static, "Installierte Optionen", 235, 7, 131, 8, 0},
    {1143, K::ListBox, nullptr, 235, 17, 131, 105, s::kSorted | s::kNotify | s::kVScroll},
    {kNone, K::GroupBox, "Druckerkommunikation", 7, 128, 180, 75, 0},
    {kNone, K::Static, "SNMP-Gemeinschaft", 14, 141, 72, 8, 0},
    {1145, K::Edit, nullptr, 90, 139, 90, 12, 0, 31},
    {kNone, K::Static, "IP Name/Adresse", 14, 158, 72, 8, 0},
    {1146, K::Edit, nullptr, 90, 156, 90, 12, 0},
    {1147, K::Static, "", 14, 175, 166, 24, 0},
    {kNone, K::GroupBox, "Kostenstellen-Erfassung", 193, 128, 173, 75, 0},
    {kNone, K::Static, "Autor", 200, 141, 55, 8, 0},
    {1148, K::Edit, nullptr, 260, 139, 99, 12, 0, 63},
    {kNone, K::Static, "Host", 200, 158, 55, 8, 0},
    {1149, K::Edit, nullptr, 260, 156, 99, 12, 0, 63},
    {kNone, K::Static, "Ladung Zahl", 200, 175, 55, 8, 0},
    {1150, K::Edit, nullptr, 260, 173, 99, 12, 0, 63},
};

// The consumables page: title lines, then 20 slots of four controls each
// (name, value, level bar, capacity), slots 0-9 in the left column and 10-19
// in the right one, top to bottom; then the refresh button.
constexpr int kSlots = 20;
constexpr int kConsumablesCount = 2 + 4 * kSlots + 1;

constexpr std::array<ControlTemplate, kConsumablesCount> MakeConsumablesControls() {
  std::array<ControlTemplate, kConsumablesCount> rows{};
  int n = 0;
  rows[n++] = {1160, K::Static, "Static", 7, 7, 384, 8, 0};
  rows[n++] = {1161, K::Static, "Static", 7, 19, 384, 8, 0};
  for (int k = 0; k < kSlots; ++k) {
    const int x = k < 10 ? 7 : 200;
    const int y = 31 + (k % 10) * 14;
    rows[n++] = {1162 + k, K::Static, "NAME LABEL", x, y, 70, 8, 0};
    rows[n++] = {1182 + k, K::Static, "0", x + 73, y, 30, 8, s::kRightAligned};
    rows[n++] = {1202 + k, K::ProgressBar, nullptr, x + 107, y, 50, 8, 0};
    rows[n++] = {1222 + k, K::Static, "Max Units", x + 160, y, 31, 8, 0};
  }
  rows[n++] = {1242, K::PushButton, "Aktualisieren", 7, 182, 70, 14, 0};
  return rows;
}

constexpr auto kConsumablesControls = MakeConsumablesControls();

constexpr ControlTemplate kAboutControls[] = {
    {1104, K::Picture, nullptr, 96, 10, 50, 50, 0, 0, 0, 140},
    {1100, K::Edit, nullptr, 7, 80, 229, 90,
     s::kMultiLine | s::kCentered | s::kReadOnly | s::kVScroll},
    {1101, K::PushButton, kWebSiteAddress, 7, 176, 229, 14, s::kOwnerDraw},
    {1103, K::PushButton, kWebShopAddress, 7, 194, 229, 14, s::kOwnerDraw},
    {1102, K::PushButton, "Auf Standardeinstellungen zurucksetzen", 36, 215, 170, 14, 0},
};

}  // namespace

const DialogTemplate kFonts = {107, "Schriftart", 243, 257, kFontsControls};
const DialogTemplate kSettings = {108, "Einstellungen", 373, 210, kSettingsControls};
const DialogTemplate kConsumables = {109, "Verbrauchsmaterialien", 398, 204, kConsumablesControls};
const DialogTemplate kAbout = {120, "Info", 243, 238, kAboutControls};

}  // namespace resources::detail
