// Templates of the fonts, settings, consumables and about pages.
#include <array>

#include "resources/AboutTexts.h"
#include "resources/DialogsInternal.h"
#include "resources/ids/About.h"
#include "resources/ids/Consumables.h"
#include "resources/ids/Fonts.h"
#include "resources/ids/Settings.h"

namespace resources::detail {
namespace {

// Row fields: id, kind, caption, x, y, cx, cy, styles, text limit, buddy, image.
constexpr ControlTemplate kFontsControls[] = {
    {kNone, K::Static, "TrueType Schriftarten an den Drucker senden als:", 7, 7, 229, 8, 0},
    {ids::fonts::kFormat, K::DropDownList, nullptr, 7, 18, 229, 60, 0},
    {ids::fonts::kDownloadTrueType, K::RadioButton, "Schriftart als True Type downloaden", 7, 40, 229, 10, s::kGroup},
    {ids::fonts::kUseTable, K::RadioButton, "Ersetzungstabelle benutzen", 13, 56, 120, 10, 0},
    {kNone, K::GroupBox, nullptr, 7, 57, 229, 172, s::kGroup},
    {kNone, K::Static, "F\xFCr Systemschriftart:", 15, 72, 100, 8, 0},
    {ids::fonts::kSystemFonts, K::ListBox, nullptr, 15, 82, 100, 120, s::kSorted | s::kNotify | s::kVScroll},
    {kNone, K::Static, "Schriftarten:", 128, 72, 100, 8, 0},
    {ids::fonts::kReplacements, K::ListBox, nullptr, 128, 82, 100, 120, s::kNotify | s::kVScroll},
    {ids::fonts::kRestoreDefault, K::PushButton, "Standard Erg\xE4nzungstabelle Benutzen", 15, 208, 213, 14, 0},
    {ids::fonts::kDownloadManager, K::PushButton, "HALVOR-KVX Download Manager", 7, 236, 140, 14, 0},
};

// The tenth field on some Edit rows is the text limit: 31 characters for the SNMP community and 63
// for each cost field. Rows that stop at the styles leave the rest of their fields at their
// defaults.
constexpr ControlTemplate kSettingsControls[] = {
    {kNone, K::Static, "M\xF6gliche Optionen", 7, 7, 130, 8, 0},
    {ids::settings::kPossible, K::ListBox, nullptr, 7, 17, 130, 105, s::kSorted | s::kNotify | s::kVScroll},
    {ids::settings::kAdd, K::PushButton, "Hinzuf\xFCgen", 141, 35, 90, 14, 0},
    {ids::settings::kRemove, K::PushButton, "Entfernen", 141, 55, 90, 14, 0},
    {ids::settings::kQuickConfigure, K::PushButton, "Schnell konfigurieren", 141, 95, 90, 14, 0},
    {kNone, K::Static, "Installierte Optionen", 235, 7, 131, 8, 0},
    {ids::settings::kInstalled, K::ListBox, nullptr, 235, 17, 131, 105, s::kSorted | s::kNotify | s::kVScroll},
    {kNone, K::GroupBox, "Druckerkommunikation", 7, 128, 180, 75, 0},
    {kNone, K::Static, "SNMP-Gemeinschaft", 14, 141, 72, 8, 0},
    {ids::settings::kCommunity, K::Edit, nullptr, 90, 139, 90, 12, 0, 31},
    {kNone, K::Static, "IP Name/Adresse", 14, 158, 72, 8, 0},
    {ids::settings::kAddress, K::Edit, nullptr, 90, 156, 90, 12, 0},
    {ids::settings::kStatusLine, K::Static, "", 14, 175, 166, 24, 0},
    {kNone, K::GroupBox, "Kostenstellen-Erfassung", 193, 128, 173, 75, 0},
    {kNone, K::Static, "Autor", 200, 141, 55, 8, 0},
    {ids::settings::kAuthor, K::Edit, nullptr, 260, 139, 99, 12, 0, 63},
    {kNone, K::Static, "Host", 200, 158, 55, 8, 0},
    {ids::settings::kHost, K::Edit, nullptr, 260, 156, 99, 12, 0, 63},
    {kNone, K::Static, "Ladung Zahl", 200, 175, 55, 8, 0},
    {ids::settings::kChargeNumber, K::Edit, nullptr, 260, 173, 99, 12, 0, 63},
};

// The consumables page: title lines, then 20 slots of four controls each
// (name, value, level bar, capacity), slots 0-9 in the left column and 10-19
// in the right one, top to bottom; then the refresh button.
constexpr int kSlots = 20;
// 2 title lines + 4 × 20 slot controls + 1 button = 83 rows. The function must fill exactly this
// many, or trailing rows stay value-initialised.
constexpr int kConsumablesCount = 2 + 4 * kSlots + 1;

// Built by a constexpr function because the 80 slot rows follow a fixed grid; writing them out by
// hand would repeat the same offsets twenty times.
constexpr std::array<ControlTemplate, kConsumablesCount> MakeConsumablesControls() {
  // Value-initialised so that every element is defined during constant evaluation before it is
  // overwritten.
  std::array<ControlTemplate, kConsumablesCount> rows{};
  // n is the write cursor, and the order of writes is the order of controls in the template.
  int n = 0;
  rows[n++] = {ids::consumables::kTitleLine, K::Static, "Static", 7, 7, 384, 8, 0};
  rows[n++] = {ids::consumables::kFirstTitle, K::Static, "Static", 7, 19, 384, 8, 0};
  // The id blocks in the consumables header are spaced 20 apart (1162, 1182, 1202, 1222), which
  // matches kSlots.
  for (int k = 0; k < kSlots; ++k) {
    // Slots 0–9 go to the left column at x 7, and slots 10–19 to the right column at x 200.
    const int x = k < 10 ? 7 : 200;
    // k % 10 restarts each column at the top. For example, k = 13 gives y = 31 + 3 × 14 = 73, and
    // the last row (k = 9 or 19) sits at y 157.
    const int y = 31 + (k % 10) * 14;
    rows[n++] = {ids::consumables::kSlotName + k, K::Static, "NAME LABEL", x, y, 70, 8, 0};
    // Columns within a slot: name x..x+70, value x+73..x+103, bar x+107..x+157, capacity
    // x+160..x+191. In the right column that ends at 391, inside the 398-wide page.
    rows[n++] = {ids::consumables::kSlotValue + k, K::Static, "0", x + 73, y, 30, 8, s::kRightAligned};
    rows[n++] = {ids::consumables::kSlotBar + k, K::ProgressBar, nullptr, x + 107, y, 50, 8, 0};
    rows[n++] = {ids::consumables::kSlotCapacity + k, K::Static, "Max Units", x + 160, y, 31, 8, 0};
  }
  // y 182 lies below the last slot row, which ends at 157 + 8 = 165.
  rows[n++] = {ids::consumables::kRefresh, K::PushButton, "Aktualisieren", 7, 182, 70, 14, 0};
  return rows;
}

// Being constexpr, the whole grid is computed at compile time.
constexpr auto kConsumablesControls = MakeConsumablesControls();

// The picture's last field is its image. At x 96 with width 50, its centre is 121, the middle of
// the 243-wide page.
constexpr ControlTemplate kAboutControls[] = {
    {ids::about::kPicture, K::Picture, nullptr, 96, 10, 50, 50, 0, 0, 0, 140},
    {ids::about::kProductText, K::Edit, nullptr, 7, 80, 229, 90,
     s::kMultiLine | s::kCentered | s::kReadOnly | s::kVScroll},
    {ids::about::kWebSite, K::PushButton, kWebSiteAddress, 7, 176, 229, 14, s::kOwnerDraw},
    {ids::about::kWebShop, K::PushButton, kWebShopAddress, 7, 194, 229, 14, s::kOwnerDraw},
    {ids::about::kReset, K::PushButton, "Auf Standardeinstellungen zurucksetzen", 36, 215, 170, 14, 0},
};

}  // namespace

// Fields: dialog number, title, width and height in dialog units, then the control rows. The last
// Fonts control ends at y 250, inside the 257 height.
const DialogTemplate kFonts = {107, "Schriftart", 243, 257, kFontsControls};
// The installed list ends at x 235 + 131 = 366, inside the width of 373.
const DialogTemplate kSettings = {108, "Einstellungen", 373, 210, kSettingsControls};
// The refresh button ends at y 196, inside the height of 204.
const DialogTemplate kConsumables = {109, "Verbrauchsmaterialien", 398, 204, kConsumablesControls};
// The reset button ends at y 229, inside the height of 238.
const DialogTemplate kAbout = {120, "Info", 243, 238, kAboutControls};

}  // namespace resources::detail
