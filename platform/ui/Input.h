// The user's input as every toolkit back end passes it on. A back end turns
// its toolkit's events into these calls and does nothing else with them, so
// the routing (input reaches only the enabled window in front), the key
// mapping (Enter, Escape, F1, Ctrl+Tab, the close box) and the suppression
// of echoes (a widget telling back the text the model just gave it) are the
// same for every toolkit.
//
// Nothing here runs the user's action inside the toolkit's event handling:
// each call posts it as a task of the message loop, which runs it through
// UserAction.h when the modal loop dispatches it, so a click reaches the page
// exactly as a script's click does. After each posted action the back end is
// told (Backend::InputHandled) so that it brings its widgets back to the
// model, which undoes what a widget showed for an action the model refused.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "platform/ui/Window.h"

namespace platform::ui {

// Keys that the windows act on themselves, whatever has the focus.
enum class Key {
  Enter,   // the focused push button, else OK of the window in front
  Escape,  // Cancel of the window in front
  F1,      // help where the focus is
  Tab,     // with Ctrl: the sheet's next page (Shift: the previous one)
};

// Handles a key pressed in the top-level window of the dialog or sheet with
// this serial. Returns true when the key is one the windows act on (the back
// end then keeps it from its widgets), false when the widgets get it.
bool PressKey(std::uint64_t topSerial, Key key, bool ctrl, bool shift);

// The close box of a top-level window: Cancel of the window in front.
void PressCloseBox();

// Runs `action` on the control with this serial when the loop dispatches the
// task, provided the control still exists and belongs to the enabled window
// in front.
void PostAction(std::uint64_t serial, std::function<void(Control&)> action);
// Runs `action` on the window in front (a sheet or a dialog) when
// dispatched, provided it is enabled.
void PostFrontAction(std::function<void(Window&)> action);

// The control with the model's keyboard focus (an editable combo box for its
// edit field), or nullptr.
Control* FocusedControl();

// The user clicked a button, check box or radio button.
void UserClicked(std::uint64_t serial);
// The user picked item `index` of a drop-down list or combo box (select) or
// of a list box (choose).
void UserPicked(std::uint64_t serial, int index);
// The user moved the focus to the control's widget. Nothing is posted when
// the model's focus is there already (the widget echoing a focus change the
// model made).
void UserFocused(std::uint64_t serial);
// The user edited the text of an edit or of a combo box's edit part; `text`
// is the widget's whole text (Windows-1252). An echo of the model's own text
// while the control has the focus, or a keystroke the text limit refuses,
// reports nothing.
void UserTyped(std::uint64_t serial, std::string text);
// The user clicked an up-down control's upper (up) or lower arrow.
void UserSpun(std::uint64_t serial, bool up);
// The user clicked the sheet's tab `index`.
void UserChoseTab(std::uint64_t sheetSerial, int index);

}  // namespace platform::ui
