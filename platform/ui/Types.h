// Basic types of the window layer: rectangles, control kinds, template
// styles, notification codes, and the button ids and message-box flags that
// pages compare results with (their numbers are the ones the pages expect).
#pragma once

#include <cstdint>

namespace platform::ui {

struct Rect {
  int left = 0;    // pixels
  int top = 0;     // pixels
  int right = 0;   // pixels, exclusive
  int bottom = 0;  // pixels, exclusive
  int Width() const { return right - left; }
  int Height() const { return bottom - top; }
  bool operator==(const Rect&) const = default;
};

enum class ControlKind {
  Static,          // static text (also right-aligned)
  GroupBox,        // frame with a caption
  PushButton,      // push button; default button and owner-drawn by style
  CheckBox,        // two-state check box that toggles itself
  RadioButton,     // radio button that checks itself and clears its group
  Edit,            // edit field
  DropDownList,    // drop-down list without an edit part
  DropDownCombo,   // drop-down combo box with an editable edit part
  ListBox,         // list box
  UpDown,          // up-down control that writes its number into a buddy edit
  ProgressBar,     // progress bar
  Picture,         // static picture showing a bitmap
  DateTimePicker,  // date/time picker (carries no data here)
  TabControl,      // the property sheet's tabs
};

const char* KindName(ControlKind kind);
// "a check box", "an edit".
const char* KindWithArticle(ControlKind kind);

// Styles of a control template (bit set).
namespace style {
constexpr std::uint32_t kSorted = 1u << 0;         // lists: items inserted in sorted position
constexpr std::uint32_t kDigitsOnly = 1u << 1;     // edits: the user types digits only
constexpr std::uint32_t kHidden = 1u << 2;         // not visible at creation
constexpr std::uint32_t kDisabled = 1u << 3;       // disabled at creation
constexpr std::uint32_t kOwnerDraw = 1u << 4;      // push buttons drawn by their dialog
constexpr std::uint32_t kDefaultButton = 1u << 5;  // push button pressed by Enter
constexpr std::uint32_t kGroup = 1u << 6;          // starts a group (radio buttons, tab order)
constexpr std::uint32_t kReadOnly = 1u << 7;       // edits: the user cannot change the text
constexpr std::uint32_t kMultiLine = 1u << 8;      // edits: several lines (CR LF)
constexpr std::uint32_t kCentered = 1u << 9;       // texts centred
constexpr std::uint32_t kVScroll = 1u << 10;       // vertical scroll bar
constexpr std::uint32_t kNotify = 1u << 11;        // list boxes: report selection changes
constexpr std::uint32_t kRightAligned = 1u << 12;  // static texts aligned right
}  // namespace style

// Notifications a control sends to its dialog.
enum class Notify {
  Clicked,      // button, check box or radio button clicked
  CloseUp,      // the drop-down list of a combo box closed
  SelChange,    // selection changed by the user
  TextChanged,  // edit text changed (by the user or by setting it), combo edit part typed
  KillFocus,    // the control lost the keyboard focus; Notification::otherId is the id of the window that got it
  DrawItem,     // an owner-drawn button must be drawn; Notification::draw describes it
};

const char* NotifyName(Notify code);

// Button ids (results of message boxes and modal runs).
constexpr int kIdOk = 1;
constexpr int kIdCancel = 2;
constexpr int kIdYes = 6;
constexpr int kIdNo = 7;
constexpr int kIdHelp = 9;  // the property sheet's Help button

// Result of a modal run that a quit message ended.
constexpr int kModalQuit = -1;

// List results.
constexpr int kListError = -1;  // no such item / not found

// Id of a control without an id in a template.
constexpr int kNoId = -1;

// Id Windows gives the edit field inside an editable combo box.
constexpr int kComboEditId = 1001;
// Id of the property sheet's tab control.
constexpr int kSheetTabId = 0x3020;

// Message-box flags.
namespace mb {
constexpr unsigned kOk = 0x0;
constexpr unsigned kOkCancel = 0x1;
constexpr unsigned kYesNoCancel = 0x3;
constexpr unsigned kYesNo = 0x4;
constexpr unsigned kButtonsMask = 0xF;
constexpr unsigned kIconStop = 0x10;
constexpr unsigned kIconQuestion = 0x20;
constexpr unsigned kIconExclamation = 0x30;
constexpr unsigned kIconInformation = 0x40;
constexpr unsigned kIconMask = 0xF0;
constexpr unsigned kDefButton2 = 0x100;
constexpr unsigned kDefButton3 = 0x200;
constexpr unsigned kDefButtonMask = 0xF00;
constexpr unsigned kTaskModal = 0x2000;
}  // namespace mb

}  // namespace platform::ui
