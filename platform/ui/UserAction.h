// What a user does to the windows, as operations on the model. The headless
// back end's script and a toolkit back end both act through these, so a
// click behaves the same whoever makes it.
//
// Each action first checks that the user could do it (the control exists,
// is enabled and visible, is of a kind that takes the action) and reports
// what was expected and what was seen when not.
#pragma once

#include <string>
#include <string_view>

#include "platform/ui/Dialog.h"
#include "platform/ui/PropertySheet.h"
#include "platform/ui/Window.h"

namespace platform::ui {

struct ActionResult {
  bool ok = true;
  std::string expected;  // what the action needed (UTF-8, for people)
  std::string seen;      // what was there instead
  static ActionResult Fail(std::string expected, std::string seen) { return {false, std::move(expected), std::move(seen)}; }
};

// A control of the window in front: the dialog's, or the current page's and
// then the sheet's own. nullptr when there is none.
Control* FindFrontControl(Window& front, int id);
// The resource id of the window in front (a sheet: its current page's).
int FrontResourceId(Window& front);

// Clicks a push button, check box (toggles) or radio button (checks it and
// clears the others of its group). Clicking moves the focus there first.
ActionResult Click(Control& control);
// Opens a drop-down list or combo box, picks item `index`, closes it:
// selection changed, then close-up.
ActionResult SelectItem(Control& control, int index);
// Picks item `index` of a list box: selection changed (with the notify style).
ActionResult ChooseItem(Control& control, int index);
// Puts the focus into the edit (or the edit part of a combo box) and replaces
// its whole text, cut to the text limit: one text-changed notification. A
// combo box loses its list selection.
ActionResult TypeText(Control& control, std::string_view text);
// Moves the keyboard focus to the control.
ActionResult FocusControl(Control& control);
// Clicks an up-down control once: its buddy shows the new number.
ActionResult Spin(Control& control, bool up);
// Clicks the sheet's tab `index`; the current page may refuse to be left.
ActionResult ClickTab(PropertySheet& sheet, int index);
// Presses F1 where the focus is (help request of the dialog or page).
ActionResult PressHelp(Window& front);
// Presses OK / Cancel of the window in front.
ActionResult PressOk(Window& front);
ActionResult PressCancel(Window& front);

// "1060 (check box)" for messages.
std::string Describe(const Control& control);

}  // namespace platform::ui
