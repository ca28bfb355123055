// Widget parts that several kinds of views share: the focus hook that
// tells the model when the user moves the focus, the edit field, and the
// size of a closed drop-down list.
//
// Internal to the FLTK back end.
#pragma once

#include <cstdint>
#include <type_traits>

#include <FL/Fl.H>
#include <FL/Fl_Button.H>
#include <FL/fl_ask.H>

#include "platform/ui/Input.h"
#include "platform/ui/Ui.h"
#include "platform/ui/fltk/Views.h"

namespace platform::ui::fltk {

constexpr int kArrowWidth = 16;  // the arrow button of drop-down lists, pixels

// The closed height of a drop-down list or combo box: one text line and its
// frame, as Windows sizes it for the dialog font.
inline int ClosedComboHeight() {
  Rect line = DialogUnitsToPixels(0, 0, 0, 8);
  return line.Height() + 8;
}

// A widget class that reports when the user gives it the focus.
template <class W>
class Hook : public W {
 public:
  Hook(std::uint64_t serial, int x, int y, int w, int h) : W(x, y, w, h), serial_(serial) {}
  int handle(int event) override {
    int used = W::handle(event);
    if (event == FL_FOCUS && used) {
      // A mouse press on a button: the click it ends in moves the model's
      // focus itself, in the same step as the click. Moved apart, the focus
      // change could start work that waits in the loop (a printer query on
      // leaving an edit) with the window disabled, and the click, arriving
      // meanwhile, would be dropped.
      if (std::is_base_of_v<Fl_Button, W> && Fl::event() == FL_PUSH && Fl::event_inside(this))
        focusOnRelease_ = true;
      else
        UserFocused(serial_);
    } else if (event == FL_RELEASE && focusOnRelease_) {
      focusOnRelease_ = false;
      if (!Fl::event_inside(this)) UserFocused(serial_);  // released elsewhere: no click, only the focus
    }
    return used;
  }

 protected:
  std::uint64_t serial_;
  bool focusOnRelease_ = false;
};

// An edit field; the digits-only style refuses other characters.
template <class W>
class EditWidget final : public Hook<W> {
 public:
  EditWidget(std::uint64_t serial, int x, int y, int w, int h, bool digitsOnly)
      : Hook<W>(serial, x, y, w, h), digitsOnly_(digitsOnly) {}
  int handle(int event) override {
    if (digitsOnly_ && (event == FL_KEYBOARD || event == FL_PASTE) && !(Fl::event_state() & (FL_CTRL | FL_ALT | FL_META))) {
      const char* text = Fl::event_text();
      int n = Fl::event_length();
      for (int i = 0; text && i < n; ++i) {
        unsigned char ch = static_cast<unsigned char>(text[i]);
        if (ch < '0' || ch > '9') {
          if (ch >= ' ' && ch != 0x7F) {  // control keys (Backspace, Delete, Tab) still edit
            fl_beep();
            return 1;
          }
        }
      }
    }
    return Hook<W>::handle(event);
  }

 private:
  bool digitsOnly_;
};

}  // namespace platform::ui::fltk
