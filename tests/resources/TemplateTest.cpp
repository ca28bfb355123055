// The dialog templates: every dialog is there with its size and caption,
// controls fit inside their dialog, ids are unique per dialog, and the
// styles, limits and captions the pages rely on are in place.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "platform/text/Cp1252.h"
#include "platform/ui/Dialog.h"
#include "resources/Dialogs.h"

namespace {

using namespace platform::ui;

// Returns the first control whose id matches, or nullptr. Asked for kNoId, it returns the first
// unnamed control, which the caption test relies on for dialog 105.
const ControlTemplate* FindControl(const DialogTemplate& d, int id) {
  for (const auto& c : d.controls)
    if (c.id == id) return &c;
  return nullptr;
}

// The table lists every dialog, and the size check against AllDialogs makes an added or dropped
// template fail. Captions are held in Windows-1252 and compared after conversion, so the cases are
// spelled in UTF-8: the Ü that opens 106's caption is one byte in the template and C3 9C here.
TEST(Templates, EveryDialogWithItsSizeAndCaption) {
  struct Case {
    int id;
    const char* captionUtf8;
    int cx, cy;  // 0: size left to the layout
  };
  const Case cases[] = {
      {103, "Layout", 0, 0},
      {104, "Papier", 0, 0},
      {105, "Funktionen", 290, 239},
      {106, "\xC3\x9C" "berlagerung", 0, 0},
      {107, "Schriftart", 243, 257},
      {108, "Einstellungen", 373, 210},
      {109, "Verbrauchsmaterialien", 398, 204},
      {111, "Grafikoptionen", 228, 273},
      {112, "Farboptionen", 239, 294},
      {113, "PostScript", 219, 253},
      {114, "Dokument-Optionen", 238, 229},
      {115, "Wasserzeichen", 0, 0},
      {116, "Konfigurieren CRD Farbanpassung ", 204, 237},
      {117, "Konfigurieren ICC Farbanpassung ", 230, 216},
      {118, "Profile Verwalten", 227, 120},
      {119, "Konfigurieren Halbton", 220, 134},
      {120, "Info", 243, 238},
      {121, "Erweitertes Papiermanagement", 0, 0},
      {192, "Dialogbox benutzerdefiniertes PostScript-Papierformat", 0, 0},
  };
  ASSERT_EQ(resources::AllDialogs().size(), std::size(cases));
  // Ids must rise strictly. Starting from 0, the first id only has to be positive, and both a
  // repeated id and a step back fail.
  int previous = 0;
  for (const auto* d : resources::AllDialogs()) {
    EXPECT_GT(d->id, previous) << "in resource id order";
    previous = d->id;
  }
  for (const Case& c : cases) {
    const DialogTemplate* d = resources::FindDialog(c.id);
    ASSERT_NE(d, nullptr) << c.id;
    // Trailing spaces, as in 116 and 117, are part of the caption and must match exactly.
    EXPECT_EQ(platform::text::Cp1252ToUtf8(d->caption), c.captionUtf8) << c.id;
    if (c.cx) {
      EXPECT_EQ(d->cx, c.cx) << c.id;
      EXPECT_EQ(d->cy, c.cy) << c.id;
    }
  }
  // No template has id 110, so FindDialog must answer nullptr for it.
  EXPECT_EQ(resources::FindDialog(110), nullptr);
}

// Geometry is checked in the template's own units. Each control needs a positive size, and its far
// edges may reach but not pass the dialog's cx and cy: x 10 with cx 50 fits a dialog of cx 60.
TEST(Templates, ControlsFitInsideAndIdsAreUniquePerDialog) {
  for (const auto* d : resources::AllDialogs()) {
    // A fresh set per dialog, so the same id in two dialogs is allowed.
    std::set<int> ids;
    for (const auto& c : d->controls) {
      EXPECT_GE(c.x, 0) << d->id << "/" << c.id;
      EXPECT_GE(c.y, 0) << d->id << "/" << c.id;
      EXPECT_GT(c.cx, 0) << d->id << "/" << c.id;
      EXPECT_GT(c.cy, 0) << d->id << "/" << c.id;
      EXPECT_LE(c.x + c.cx, d->cx) << d->id << "/" << c.id;
      EXPECT_LE(c.y + c.cy, d->cy) << d->id << "/" << c.id;
      // Unnamed controls may repeat and are exempt from the range rule.
      if (c.id == kNoId) continue;
      EXPECT_TRUE(ids.insert(c.id).second) << "duplicate id " << c.id << " in " << d->id;
      // OK and Cancel keep their own ids, outside the 1000 to 1514 band.
      bool button = c.id == kIdOk || c.id == kIdCancel;
      // Control ids start at 1000 (the unused offset edits of 192 go up to 1514).
      EXPECT_TRUE(button || (c.id >= 1000 && c.id <= 1514)) << d->id << "/" << c.id;
    }
  }
}

// Three rules apply in control order. The first radio button of each run of consecutive radio
// buttons carries kGroup. Every up-down names an existing edit as its buddy. The default-button
// style is on OK and on nothing else.
TEST(Templates, RadioGroupsUpDownBuddiesAndDefaultButtons) {
  for (const auto* d : resources::AllDialogs()) {
    bool previousRadio = false;
    for (const auto& c : d->controls) {
      bool radio = c.kind == ControlKind::RadioButton;
      if (radio && !previousRadio) {
        EXPECT_TRUE(c.styles & style::kGroup) << "first radio " << c.id << " in " << d->id;
      }
      // Any control that is not a radio button ends a run, so the next radio button must start a
      // new group.
      previousRadio = radio;
      if (c.kind == ControlKind::UpDown) {
        const ControlTemplate* buddy = FindControl(*d, c.buddy);
        ASSERT_NE(buddy, nullptr) << c.id;
        EXPECT_EQ(buddy->kind, ControlKind::Edit) << c.id;
      }
      if (c.id == kIdOk) {
        EXPECT_TRUE(c.styles & style::kDefaultButton) << d->id;
      }
      if (c.styles & style::kDefaultButton) {
        EXPECT_EQ(c.id, kIdOk) << d->id;
      }
    }
  }
}

// Spot checks on controls the pages read or change. The kind must match. styles is a mask of bits
// that must all be set, though the template may set more. textLimit must match exactly, so a 0 in
// a row requires textLimit 0.
TEST(Templates, StylesAndLimitsThePagesRelyOn) {
  struct Case {
    int dialog;
    int id;
    ControlKind kind;
    std::uint32_t styles;  // must all be set
    int textLimit;
  };
  using K = ControlKind;
  namespace s = style;
  const Case cases[] = {
      {103, 1006, K::DropDownList, 0, 0},
      {103, 1011, K::Picture, 0, 0},
      {105, 1040, K::DropDownList, s::kSorted, 0},
      {105, 1042, K::DropDownList, s::kSorted, 0},
      {106, 1061, K::Edit, 0, 12},
      {106, 1073, K::Edit, 0, 12},
      {106, 1075, K::Edit, s::kDigitsOnly, 0},
      {106, 1078, K::UpDown, 0, 0},
      {107, 1123, K::ListBox, s::kSorted | s::kNotify, 0},
      {107, 1124, K::ListBox, s::kNotify, 0},
      {108, 1140, K::ListBox, s::kSorted | s::kNotify, 0},
      {108, 1145, K::Edit, 0, 31},
      {108, 1150, K::Edit, 0, 63},
      {109, 1241, K::Static, 0, 0},
      {109, 1201, K::Static, s::kRightAligned, 0},
      {109, 1221, K::ProgressBar, 0, 0},
      {111, 1260, K::DropDownList, s::kSorted, 0},
      {111, 1271, K::RadioButton, s::kHidden, 0},
      {111, 1272, K::RadioButton, s::kHidden, 0},
      {112, 1290, K::DropDownCombo, s::kSorted, 0},
      {113, 1320, K::CheckBox, s::kDisabled, 0},
      {113, 1323, K::DropDownList, s::kHidden, 0},
      {113, 1325, K::Edit, 0, 256},
      {113, 1329, K::Edit, s::kDigitsOnly, 0},
      {114, 1342, K::Edit, s::kDigitsOnly, 3},
      {114, 1344, K::Edit, s::kDigitsOnly, 3},
      {114, 1346, K::Edit, 0, 63},
      {114, 1347, K::DateTimePicker, s::kHidden, 0},
      {114, 1350, K::Edit, 0, 63},
      {115, 1362, K::DropDownList, s::kSorted, 0},
      {115, 1364, K::Edit, s::kDigitsOnly, 0},
      {115, 1372, K::CheckBox, s::kDisabled, 0},
      {116, 1404, K::DropDownList, s::kSorted, 0},
      {117, 1424, K::DropDownList, s::kSorted, 0},
      {118, 1440, K::DropDownCombo, s::kSorted, 64},
      {118, 1441, K::Edit, 0, 12},
      {119, 1482, K::DropDownList, s::kSorted, 0},
      {120, 1100, K::Edit, s::kMultiLine | s::kCentered | s::kReadOnly | s::kVScroll, 0},
      {120, 1101, K::PushButton, s::kOwnerDraw, 0},
      {120, 1103, K::PushButton, s::kOwnerDraw, 0},
      {121, 1466, K::PushButton, s::kHidden, 0},
      {192, 1504, K::DropDownCombo, 0, 0},
      {192, 1513, K::Edit, s::kHidden | s::kDisabled, 0},
      {192, 1514, K::Edit, s::kHidden | s::kDisabled, 0},
  };
  for (const Case& c : cases) {
    const ControlTemplate* t = FindControl(resources::Dialog(c.dialog), c.id);
    ASSERT_NE(t, nullptr) << c.dialog << "/" << c.id;
    EXPECT_EQ(t->kind, c.kind) << c.id;
    // Masking keeps only the required bits. Row 107/1123 needs both kSorted and kNotify, so a list
    // box with kSorted alone yields kSorted and fails.
    EXPECT_EQ(t->styles & c.styles, c.styles) << c.id;
    EXPECT_EQ(t->textLimit, c.textLimit) << c.id;
  }
  EXPECT_EQ(FindControl(resources::Dialog(111), 1263), nullptr);  // listed for help only, no control
  EXPECT_EQ(FindControl(resources::Dialog(120), 1104)->image, 140);
}

// Captions holding characters outside ASCII are converted from Windows-1252 before comparing. The
// kNoId row for 105 reaches the first unnamed control through FindControl.
TEST(Templates, CaptionsAreWindows1252) {
  struct Case {
    int dialog;
    int id;
    const char* utf8;
  };
  const Case cases[] = {
      {103, 1007, "Seitenränder Drucken"},
      {103, 1002, "Querformat (rotiert)"},
      {105, kNoId, "Auflösung (DPI)"},
      {106, 1082, "Hinzufügen"},
      {111, 1267, "&0°"},
      {111, 1270, "&270°"},
      {112, 1294, "Farbauszüge"},
      {112, 1297, "CRD Farbanpassung "},
      {114, 1345, "Prüfen-dann-Drucken"},
      {115, 1371, "Hintergrundaktivität"},
      {116, 1405, "Laden angepaßter Farbraum"},
      {107, 1125, "Standard Ergänzungstabelle Benutzen"},
      {109, 1162, "NAME LABEL"},
      {120, 1102, "Auf Standardeinstellungen zurucksetzen"},
      {192, 1510, "Zoll "},
      {192, kIdOk, "Speichern"},
  };
  for (const Case& c : cases) {
    const ControlTemplate* t = FindControl(resources::Dialog(c.dialog), c.id);
    ASSERT_NE(t, nullptr) << c.dialog << "/" << c.id;
    // A control without a caption fails here instead of passing null to the converter.
    ASSERT_NE(t->caption, nullptr) << c.id;
    EXPECT_EQ(platform::text::Cp1252ToUtf8(t->caption), c.utf8) << c.dialog << "/" << c.id;
  }
}

// Every template builds a dialog whose controls carry the template's state.
TEST(Templates, BuildIntoDialogs) {
  // Each template is turned into a live Dialog with no parent at 0,0, and every template control,
  // named or not, becomes one control. Each named one must start shown, enabled, limited and
  // captioned as its template's style bits and fields say.
  for (const auto* d : resources::AllDialogs()) {
    Dialog dialog(*d);
    dialog.Create(nullptr, 0, 0);
    EXPECT_EQ(dialog.Controls().size(), d->controls.size()) << d->id;
    for (const auto& t : d->controls) {
      if (t.id == kNoId) continue;
      Control* c = dialog.GetDlgItem(t.id);
      ASSERT_NE(c, nullptr);
      EXPECT_EQ(c->IsShown(), (t.styles & style::kHidden) == 0) << t.id;
      EXPECT_EQ(c->IsWindowEnabled(), (t.styles & style::kDisabled) == 0) << t.id;
      EXPECT_EQ(c->GetLimitText(), t.textLimit) << t.id;
      // The raw template bytes are compared with the window text, without conversion. Drop-down
      // lists are left out of the text check.
      if (t.caption && c->Kind() != ControlKind::DropDownList) {
        EXPECT_EQ(c->GetWindowText(), t.caption) << t.id;
      }
    }
  }
  // The consumables page: slot k is 1162+k, 1182+k, 1202+k, 1222+k, left column 0-9.
  Dialog page(resources::Dialog(resources::kConsumablesPage));
  page.Create(nullptr, 0, 0);
  // Twenty slots in two columns of ten. Each slot's name 1162+k and bar 1202+k share a top edge,
  // with the name to the left. Within a column each name sits lower than the one before; k 10
  // starts the right column, so it is not compared with k 9.
  for (int k = 0; k < 20; ++k) {
    Rect name = page.GetDlgItem(1162 + k)->GetRectInParent();
    Rect bar = page.GetDlgItem(1202 + k)->GetRectInParent();
    EXPECT_EQ(name.top, bar.top) << k;
    EXPECT_LT(name.left, bar.left) << k;
    if (k % 10) {
      EXPECT_GT(name.top, page.GetDlgItem(1162 + k - 1)->GetRectInParent().top) << k;
    }
  }
  EXPECT_LT(page.GetDlgItem(1162)->GetRectInParent().left, page.GetDlgItem(1172)->GetRectInParent().left);
}

}  // namespace

namespace {

// Controls that are shown do not overlap one another (group boxes frame
// others and are left out; a drop-down list counts with its closed height;
// a check box or radio button may sit on a frame's top line).
TEST(Templates, VisibleControlsDoNotOverlap) {
  // A drop-down's template height includes its open list, so here it counts as 12 units tall: a
  // drop-down list at y 20 with cy 100 occupies 20 to 32.
  auto closed = [](const ControlTemplate& c) {
    int cy = (c.kind == ControlKind::DropDownList || c.kind == ControlKind::DropDownCombo) ? 12 : c.cy;
    return Rect{c.x, c.y, c.x + c.cx, c.y + cy};
  };
  for (const auto* d : resources::AllDialogs()) {
    std::vector<const ControlTemplate*> shown;
    for (const auto& c : d->controls)
      if (c.kind != ControlKind::GroupBox && !(c.styles & style::kHidden)) shown.push_back(&c);
    for (size_t i = 0; i < shown.size(); ++i) {
      for (size_t j = i + 1; j < shown.size(); ++j) {
        Rect a = closed(*shown[i]), b = closed(*shown[j]);
        // Rectangles are half-open, so touching edges do not overlap: a right edge at 50 and a
        // left edge at 50 pass.
        bool overlap = a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
        EXPECT_FALSE(overlap) << "dialog " << d->id << ": " << shown[i]->id << " (" << shown[i]->x << ","
                              << shown[i]->y << ") and " << shown[j]->id << " (" << shown[j]->x << ","
                              << shown[j]->y << ")";
      }
    }
  }
}

}  // namespace
