/*
 * Builds and updates the FLTK widgets that show the dialogs and property sheets of the UI model,
 * one view per control. ControlView::Create picks a view class by the control's kind and style and
 * adds its widget to a group at a pixel origin. Each Sync copies the model's rectangle, label,
 * visibility and enabled state to the widget, then SyncKind copies kind-specific state, and in
 * most cases a widget is touched only where its value differs. User input never edits the model in
 * place: widget callbacks pass the control's serial and a closure to PostAction or
 * PostFrontAction, and the closure receives the control or front window to act on. TopView owns
 * the top-level window, creates views on first sight of a control's serial, drops views whose
 * control no longer exists and keeps one group per created property page.
 */
#include "platform/ui/fltk/Views.h"

#include <algorithm>
#include <cstring>
#include <type_traits>

#include <FL/Enumerations.H>
#include <FL/Fl.H>
#include <FL/Fl_Box.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Choice.H>
#include <FL/Fl_Hold_Browser.H>
#include <FL/Fl_Input.H>
#include <FL/Fl_Menu_Button.H>
#include <FL/Fl_Menu_Item.H>
#include <FL/Fl_Multiline_Input.H>
#include <FL/Fl_Progress.H>
#include <FL/fl_ask.H>
#include <FL/fl_draw.H>

#include "platform/loop/MessageLoop.h"
#include "platform/text/Cp1252.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/Ui.h"
#include "platform/ui/UserAction.h"

namespace platform::ui::fltk {

void NoteFrameDrawn();  // FltkBackend.cpp
void NoteModelTouched();  // FltkBackend.cpp

namespace {

// Shared by DropDown's drawing and ComboView's layout, so both kinds of box show an arrow button
// of the same width.
constexpr int kArrowWidth = 16;  // the arrow button of drop-down lists, pixels

// The closed height of a drop-down list or combo box: one text line and its
// frame, as Windows sizes it for the dialog font.
int ClosedComboHeight() {
  // Only the height of the converted rectangle is used: the pixel height of 8 vertical dialog
  // units; the added 8 pixels make room for the sunken frame and the margins inside it.
  Rect line = DialogUnitsToPixels(0, 0, 0, 8);
  return line.Height() + 8;
}

// FLTK menu labels treat '&' as a shortcut mark and '@' as a symbol prefix, so each is doubled
// after the conversion to UTF-8; for example "R&D" becomes "R&&D".
std::string MenuEscape(std::string_view cp1252) {
  std::string utf8 = ToUtf8(cp1252), out;
  for (char ch : utf8) {
    if (ch == '&' || ch == '@') out += ch;  // shown as they are, not as shortcut or symbol marks
    out += ch;
  }
  return out;
}

// Only a CR directly followed by LF is dropped: "a\r\nb" becomes "a\nb", while a lone CR in "a\rb"
// is kept.
std::string Normalize(std::string_view text) {  // CR LF as LF for multi-line widgets
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i)
    if (!(text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')) out += text[i];
  return out;
}

// The reverse of Normalize for text read back from a widget: "a\nb" becomes "a\r\nb", so the model
// holds Windows line ends again.
std::string WithCrLf(std::string_view text) {
  std::string out;
  for (char ch : text) {
    if (ch == '\n') out += '\r';
    out += ch;
  }
  return out;
}

// The user changed an edit's text: the model takes it, cut to the limit. A
// keystroke the limit refuses changes nothing and reports nothing.
void TypeChange(Control& c, const std::string& text) {
  // A limit of zero or less means no limit. With a limit of 4, a model text "abcd" and typed text
  // "abcde", the cut text equals the model's text, so the focused control is left unchanged.
  std::string cut = text;
  if (c.GetLimitText() > 0 && static_cast<int>(cut.size()) > c.GetLimitText()) cut.resize(c.GetLimitText());
  // The shortcut applies only while the control has the model's focus; otherwise the text goes to
  // TypeText even when the cut text matches.
  if (cut == c.GetWindowText() && FocusControl() == &c) return;
  TypeText(c, text);
}

// Tells the model that the user moved the focus to a control's widget.
void UserFocus(std::uint64_t serial) {
  // ShowFocus moves the widget focus to follow the model, and the FL_FOCUS this causes ends up
  // here; this check stops it being reported back as a new user focus change.
  Control* focus = FocusControl();
  if (focus && focus->Serial() == serial) return;
  // Whether the control takes the focus is checked inside the closure, against the control it
  // receives, not when the action is posted.
  PostAction(serial, [](Control& c) {
    if (c.TakesFocus()) platform::ui::FocusControl(c);
  });
}

// A widget class that reports when the user gives it the focus.
template <class W>
class Hook : public W {
 public:
  Hook(std::uint64_t serial, int x, int y, int w, int h) : W(x, y, w, h), serial_(serial) {}
  // The wrapped widget handles the event first; the hook acts only on a focus event the widget
  // accepted.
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
        UserFocus(serial_);
    } else if (event == FL_RELEASE && focusOnRelease_) {
      // Cleared on every release, so a later keyboard focus change is reported at once again.
      focusOnRelease_ = false;
      if (!Fl::event_inside(this)) UserFocus(serial_);  // released elsewhere: no click, only the focus
    }
    return used;
  }

 protected:
  // Serial of the model control, used to look the control up instead of holding a pointer to it.
  std::uint64_t serial_;
  // Set when a mouse press gave a button the focus; the report then waits for the release.
  bool focusOnRelease_ = false;
};

// ---- widgets ----

// A group box as Windows draws it: an etched frame whose top line runs
// through the middle of the caption.
class GroupFrame final : public Fl_Widget {
 public:
  // No box: draw() paints the frame lines and the caption background itself, so nothing else is
  // erased.
  GroupFrame(int x, int y, int w, int h) : Fl_Widget(x, y, w, h) { box(FL_NO_BOX); }
  void draw() override {
    fl_font(labelfont(), labelsize());
    int textH = fl_height();
    // The frame starts half a text line below the widget's top; with a 14-pixel font the top line
    // runs 7 pixels down, through the caption.
    int top = y() + textH / 2;
    int bottom = y() + h() - 1, right = x() + w() - 1;
    fl_color(Rgb(kShadowGray));
    // The dark rectangle and the light lines one pixel inside it give the etched look.
    fl_rect(x(), top, w() - 1, bottom - top);
    fl_color(Rgb(kHighlight));
    fl_line(x() + 1, top + 1, right - 1, top + 1);
    fl_line(x() + 1, top + 1, x() + 1, bottom - 1);
    fl_line(x(), bottom, right, bottom);
    fl_line(right, top, right, bottom);
    if (label() && *label()) {
      int tw = 0, th = 0;
      // With the width set to zero before the call, fl_measure measures the caption as one
      // unwrapped line.
      fl_measure(label(), tw, th, 0);
      int tx = x() + 9;
      fl_color(color());
      // The caption's background is erased first so the frame line does not show through the text;
      // the erased width is capped at 12 pixels less than the frame's width.
      fl_rectf(tx - 2, y(), std::min(tw + 4, w() - 12), textH);
      fl_color(active_r() ? FL_BLACK : Rgb(kShadowGray));
      // Clipped to the frame's width and one text line, so a long caption cannot run past the
      // right edge.
      fl_push_clip(x(), y(), w() - 4, textH);
      fl_draw(label(), tx, y(), tw, textH, FL_ALIGN_LEFT | FL_ALIGN_INSIDE, nullptr, 0);
      fl_pop_clip();
    }
  }
};

// A push button in the classic look; the default button has a black frame.
class PushButton final : public Hook<Fl_Button> {
 public:
  PushButton(std::uint64_t serial, int x, int y, int w, int h, bool isDefault)
      : Hook(serial, x, y, w, h), isDefault_(isDefault) {
    box(FL_UP_BOX);
    down_box(FL_DOWN_BOX);
    color(Rgb(kFaceGray));
  }
  void draw() override {
    bool pressed = value();
    // The default button's black frame takes the outer pixel, so its bevel is drawn one pixel
    // further in on every side.
    int inset = isDefault_ ? 1 : 0;
    if (isDefault_) {
      fl_color(FL_BLACK);
      fl_rect(x(), y(), w(), h());
    }
    // Pressed buttons get a flat fill with a one-pixel shadow frame, not FLTK's down box.
    if (pressed) {
      fl_color(color());
      fl_rectf(x() + inset, y() + inset, w() - 2 * inset, h() - 2 * inset);
      fl_color(Rgb(kShadowGray));
      fl_rect(x() + inset, y() + inset, w() - 2 * inset, h() - 2 * inset);
    } else {
      draw_box(FL_UP_BOX, x() + inset, y() + inset, w() - 2 * inset, h() - 2 * inset, color());
    }
    // The label moves one pixel right and down while pressed.
    int shift = pressed ? 1 : 0;
    draw_label(x() + shift, y() + shift, w(), h(), FL_ALIGN_CENTER);
    // The dotted focus rectangle sits 3 pixels inside the edges.
    if (Fl::focus() == this) draw_focus(FL_UP_BOX, x() + 3, y() + 3, w() - 6, h() - 6);
  }

 private:
  bool isDefault_;
};

// The surface an owner-drawn button draws on: FLTK drawing, offset to the
// widget.
class FlDrawContext final : public DrawContext {
 public:
  // Rectangles from DrawOwnerDrawn are relative to the button; the origin turns them into window
  // coordinates.
  FlDrawContext(int originX, int originY) : ox_(originX), oy_(originY) {}
  void FillRect(const Rect& r, std::uint32_t rgb) override {
    fl_color(Rgb(rgb));
    fl_rectf(ox_ + r.left, oy_ + r.top, r.Width(), r.Height());
  }
  void DrawButtonFrame(const Rect& r, bool pressed) override {
    fl_draw_box(pressed ? FL_DOWN_FRAME : FL_UP_FRAME, ox_ + r.left, oy_ + r.top, r.Width(), r.Height(), FL_BLACK);
  }
  void DrawText(std::string_view text, const Rect& r, std::uint32_t rgb, TextAlign align) override {
    std::string utf8 = ToUtf8(text);
    // Owner-drawn text always uses FLTK's Helvetica at the normal size, whatever the button's
    // label font.
    fl_font(FL_HELVETICA, FL_NORMAL_SIZE);
    fl_color(Rgb(rgb));
    // Any alignment other than Left and Right is drawn centred.
    Fl_Align a = align == TextAlign::Left ? FL_ALIGN_LEFT : align == TextAlign::Right ? FL_ALIGN_RIGHT : FL_ALIGN_CENTER;
    fl_push_clip(ox_ + r.left, oy_ + r.top, r.Width(), r.Height());
    fl_draw(utf8.c_str(), ox_ + r.left, oy_ + r.top, r.Width(), r.Height(), a | FL_ALIGN_INSIDE, nullptr, 0);
    fl_pop_clip();
  }

 private:
  int ox_, oy_;
};

// A button its dialog draws (through the dialog's draw-item handler).
class OwnerDrawnButton final : public Fl_Widget {
 public:
  OwnerDrawnButton(std::uint64_t serial, int x, int y, int w, int h) : Fl_Widget(x, y, w, h), serial_(serial) {
    box(FL_NO_BOX);
  }
  // Looks the control up by serial on each call; the result is null once the control is gone or
  // the serial names a window that is not a Control.
  Control* Model() const { return dynamic_cast<Control*>(detail::FindWindowBySerial(serial_)); }
  void draw() override {
    Control* c = Model();
    // A button whose control is gone draws nothing.
    if (!c) return;
    fl_push_clip(x(), y(), w(), h());
    FlDrawContext dc(x(), y());
    DrawOwnerDrawn(*c, dc);
    fl_pop_clip();
  }
  int handle(int event) override {
    switch (event) {
      case FL_PUSH:
        // Takes the keyboard focus on a press only when FLTK shows focus; the FL_FOCUS that
        // follows reports it through UserFocus.
        if (Fl::visible_focus()) take_focus();
        SetPressed(true);
        return 1;
      case FL_DRAG:
        // While dragging, the pressed look follows whether the pointer is over the button.
        SetPressed(Fl::event_inside(this));
        return 1;
      case FL_RELEASE: {
        // The position is read before the pressed state is cleared; a release outside the button
        // ends the press without a click.
        bool inside = Fl::event_inside(this);
        SetPressed(false);
        if (inside) PostAction(serial_, [](Control& c) { Click(c); });
        return 1;
      }
      case FL_FOCUS:
        UserFocus(serial_);
        redraw();
        return 1;
      case FL_UNFOCUS:
        redraw();
        return 1;
      case FL_KEYBOARD:
        // Space clicks the button; other keys return 0 and are left to the enclosing groups and
        // TopWindow, which handles Enter, Escape and F1.
        if (Fl::event_key() == ' ') {
          PostAction(serial_, [](Control& c) { Click(c); });
          return 1;
        }
        return 0;
      default:
        return Fl_Widget::handle(event);
    }
  }

 private:
  // The pressed look is display state only; it is set at once so the
  // button follows the mouse.
  void SetPressed(bool pressed) {
    // Unlike clicks, the pressed flag is written to the model directly, and the button is redrawn
    // only when the flag actually changes.
    if (Control* c = Model(); c && c->IsPressed() != pressed) {
      c->SetPressed(pressed);
      redraw();
    }
  }
  // Serial of the model control this button draws.
  std::uint64_t serial_;
};

// Check boxes and radio buttons never change themselves: the click goes to
// the model, which sets the check state the widget then shows. They are
// drawn as Windows draws them: a 13-pixel sunken box or circle, the text
// 16 pixels from the left edge.
template <bool kRadio>
class CheckWidget final : public Hook<Fl_Button> {
 public:
  CheckWidget(std::uint64_t serial, int x, int y, int w, int h) : Hook(serial, x, y, w, h) {
    // A normal button puts its old value back on release, so FLTK never keeps a toggled state;
    // CheckView::SyncKind sets the value from the model.
    type(FL_NORMAL_BUTTON);
    box(FL_NO_BOX);
    // This alignment is stored for FLTK; draw() passes its own rectangle to draw_label.
    align(FL_ALIGN_LEFT | FL_ALIGN_INSIDE | FL_ALIGN_WRAP | FL_ALIGN_CLIP);
  }
  void draw() override {
    // The whole rectangle in the face colour first, as Windows erases a
    // button's background: a radio button heading a group box hides the
    // frame's line behind it.
    fl_color(Rgb(kFaceGray));
    fl_rectf(x(), y(), w(), h());
    const int size = 13;
    // The 13-pixel mark is centred vertically; for a 20-pixel high control it starts 3 pixels
    // down.
    int bx = x(), by = y() + (h() - size) / 2;
    bool on = active_r();
    // The mark's inside is white, except gray when the control is disabled or while it is pressed
    // with the pointer still over it.
    Fl_Color fill = on && !(Fl::pushed() == this && Fl::event_inside(this)) ? FL_WHITE : Rgb(kFaceGray);
    if (kRadio) {
      fl_color(fill);
      fl_pie(bx + 1, by + 1, size - 2, size - 2, 0, 360);
      fl_color(Rgb(kShadowGray));
      // Upper-left half of the outer ring dark, lower-right half light, then an inner black arc on
      // the upper-left: the sunken circle.
      fl_arc(bx, by, size, size, 45, 225);
      fl_color(Rgb(kHighlight));
      fl_arc(bx, by, size, size, 225, 405);
      fl_color(FL_BLACK);
      fl_arc(bx + 1, by + 1, size - 2, size - 2, 45, 225);
      if (value()) {
        fl_color(on ? FL_BLACK : Rgb(kShadowGray));
        // A 5-pixel dot at offset 4 sits in the middle of the 13-pixel circle.
        fl_pie(bx + 4, by + 4, 5, 5, 0, 360);
      }
    } else {
      fl_color(fill);
      fl_rectf(bx + 2, by + 2, size - 4, size - 4);
      fl_color(Rgb(kShadowGray));
      fl_line(bx, by + size - 1, bx, by, bx + size - 1, by);
      fl_color(FL_BLACK);
      fl_line(bx + 1, by + size - 2, bx + 1, by + 1, bx + size - 2, by + 1);
      fl_color(Rgb(kHighlight));
      fl_line(bx, by + size - 1, bx + size - 1, by + size - 1, bx + size - 1, by);
      if (value()) {  // the tick: three pixels thick, as Windows draws it
        fl_color(on ? FL_BLACK : Rgb(kShadowGray));
        for (int i = 0; i < 3; ++i) {
          // Each pass draws the two strokes of the tick one row lower, giving a tick three pixels
          // thick.
          fl_line(bx + 3, by + 5 + i, bx + 5, by + 7 + i);
          fl_line(bx + 5, by + 7 + i, bx + 9, by + 3 + i);
        }
      }
    }
    // The text starts 16 pixels from the left, past the 13-pixel mark and a gap.
    draw_label(x() + 16, y(), w() - 16, h(), FL_ALIGN_LEFT | FL_ALIGN_INSIDE | FL_ALIGN_WRAP | FL_ALIGN_CLIP);
    if (Fl::focus() == this && label() && *label()) {
      fl_font(labelfont(), labelsize());
      // The measuring width starts at the text area's width, so fl_measure wraps as draw_label did
      // and returns the wrapped height.
      int tw = w() - 18, th = 0;
      fl_measure(label(), tw, th, 0);
      fl_line_style(FL_DOT);
      fl_color(FL_BLACK);
      // The dotted focus rectangle surrounds the measured text, kept inside the control's right
      // edge.
      fl_rect(x() + 14, y() + (h() - th) / 2 - 1, std::min(tw + 4, w() - 14), th + 2);
      fl_line_style(0);
    }
  }
};

// An edit field; the digits-only style refuses other characters.
template <class W>
class EditWidget final : public Hook<W> {
 public:
  EditWidget(std::uint64_t serial, int x, int y, int w, int h, bool digitsOnly)
      : Hook<W>(serial, x, y, w, h), digitsOnly_(digitsOnly) {}
  int handle(int event) override {
    // Key presses and pastes with Ctrl, Alt or Meta held pass through unfiltered.
    if (digitsOnly_ && (event == FL_KEYBOARD || event == FL_PASTE) && !(Fl::event_state() & (FL_CTRL | FL_ALT | FL_META))) {
      const char* text = Fl::event_text();
      int n = Fl::event_length();
      // The whole event is refused if any byte is printable and not a digit: pasting "12a" beeps
      // and inserts nothing, and UTF-8 bytes of 0x80 and above also count as non-digits.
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
  // Set from the control's digits-only style when the view is built; never changed afterwards.
  bool digitsOnly_;
};

// Draws a small black triangle pointing down, centred in the box.
void DrawDownArrow(int x, int y, int w, int h, bool active) {
  // The triangle is 8 pixels wide and 4 high about the box's centre; gray when disabled.
  int cx = x + w / 2, cy = y + h / 2;
  fl_color(active ? FL_BLACK : Rgb(kShadowGray));
  fl_polygon(cx - 4, cy - 2, cx + 4, cy - 2, cx, cy + 2);
}

// A drop-down list as Windows draws it: a white field with the chosen item
// and an arrow button at its right.
class DropDown final : public Hook<Fl_Choice> {
 public:
  DropDown(std::uint64_t serial, int x, int y, int w, int h) : Hook(serial, x, y, w, h) {
    box(FL_DOWN_BOX);
    down_box(FL_FLAT_BOX);
    color(FL_WHITE);
    selection_color(Rgb(kSelection));
    // FLTK then calls back on every pick, including a pick of the item already chosen.
    when(FL_WHEN_RELEASE | FL_WHEN_NOT_CHANGED);
  }
  void draw() override {
    bool on = active_r();
    draw_box(FL_DOWN_BOX, x(), y(), w(), h(), on ? FL_WHITE : Rgb(kFaceGray));
    // The arrow button sits 2 pixels inside the sunken frame at the right, full height minus the
    // frame.
    int bx = x() + w() - kArrowWidth - 2, by = y() + 2, bh = h() - 4;
    draw_box(FL_UP_BOX, bx, by, kArrowWidth, bh, Rgb(kFaceGray));
    DrawDownArrow(bx, by, kArrowWidth, bh, on);
    // The text area runs from 3 pixels inside the left edge to one pixel short of the arrow
    // button.
    int tx = x() + 3, ty = y() + 3, tw = bx - tx - 1, th = h() - 6;
    bool focused = Fl::focus() == this;
    // While focused, the text area is filled with the selection colour and the text drawn white.
    if (focused) {
      fl_color(Rgb(kSelection));
      fl_rectf(tx, ty, tw, th);
    }
    // With no chosen item, only the box and arrow are drawn.
    if (const Fl_Menu_Item* item = mvalue(); item && item->label()) {
      fl_font(textfont(), textsize());
      fl_color(!on ? Rgb(kShadowGray) : focused ? FL_WHITE : FL_BLACK);
      fl_push_clip(tx, ty, tw, th);
      fl_draw(item->label(), tx + 1, ty, tw - 1, th, FL_ALIGN_LEFT | FL_ALIGN_INSIDE, nullptr, 0);
      fl_pop_clip();
    }
  }
};

// The arrow button of an editable combo box; its list drops below the
// whole box.
class ComboArrow final : public Fl_Menu_Button {
 public:
  ComboArrow(int x, int y, int w, int h) : Fl_Menu_Button(x, y, w, h) {
    box(FL_UP_BOX);
    color(Rgb(kFaceGray));
    textsize(FL_NORMAL_SIZE);
    selection_color(Rgb(kSelection));
    // The arrow never takes the keyboard focus; for a combo the focus stays on the edit field, see
    // ComboView::FocusWidget.
    visible_focus(0);
  }
  void draw() override {
    draw_box(FL_UP_BOX, x(), y(), w(), h(), color());
    DrawDownArrow(x(), y(), w(), h(), active_r());
  }
  int handle(int event) override {
    // Only when the menu has at least one item; the list drops at the parent group's rectangle so
    // it is as wide as the whole combo box, not just the arrow.
    if (event == FL_PUSH && menu() && menu()->text) {
      Fl_Widget* box = parent();
      const Fl_Menu_Item* m = menu()->pulldown(box->x(), box->y(), box->w(), box->h(), mvalue(), this);
      // picked() records the chosen item and runs the callback; a dismissed menu gives null.
      picked(m);
      return 1;
    }
    return Fl_Menu_Button::handle(event);
  }
};

class ListWidget final : public Hook<Fl_Hold_Browser> {
 public:
  ListWidget(std::uint64_t serial, int x, int y, int w, int h) : Hook(serial, x, y, w, h) {
    box(FL_DOWN_BOX);
    color(FL_WHITE);
    selection_color(Rgb(kSelection));
    textsize(FL_NORMAL_SIZE);
    // FLTK browsers read '@' codes and tabs in item text as formatting; moving both marks to
    // control characters shows item texts as they are.
    format_char('\x01');
    column_char('\x02');
    has_scrollbar(Fl_Browser_::VERTICAL);
  }
};

// The pixels of a picture control.
class PictureBox final : public Fl_Widget {
 public:
  PictureBox(int x, int y, int w, int h) : Fl_Widget(x, y, w, h) { box(FL_NO_BOX); }
  // Converts the model's pixels to packed RGB bytes once, so draw() can hand them straight to
  // fl_draw_image.
  void SetBitmap(const Bitmap* bitmap) {
    rgb_.clear();
    bw_ = bh_ = 0;
    // Null, empty, or short pixel data leaves the box empty, and draw() then paints nothing.
    if (bitmap && bitmap->width > 0 && bitmap->height > 0 &&
        bitmap->pixels.size() >= static_cast<size_t>(bitmap->width) * bitmap->height) {
      bw_ = bitmap->width;
      bh_ = bitmap->height;
      rgb_.resize(static_cast<size_t>(bw_) * bh_ * 3);
      for (size_t i = 0; i < static_cast<size_t>(bw_) * bh_; ++i) {
        // Pixels are read as 0xRRGGBB; 0xFF8000 becomes the bytes 255, 128, 0.
        std::uint32_t p = bitmap->pixels[i];
        rgb_[3 * i] = (p >> 16) & 0xFF;
        rgb_[3 * i + 1] = (p >> 8) & 0xFF;
        rgb_[3 * i + 2] = p & 0xFF;
      }
    }
    redraw();
  }
  void draw() override {
    if (rgb_.empty()) return;
    fl_push_clip(x(), y(), w(), h());
    // Drawn at the bitmap's own size from the top-left corner, clipped to the widget.
    fl_draw_image(rgb_.data(), x(), y(), bw_, bh_, 3);
    fl_pop_clip();
  }

 private:
  // Three bytes per pixel, row after row; empty when no usable bitmap is set.
  std::vector<unsigned char> rgb_;
  int bw_ = 0, bh_ = 0;
};

// The sheet's tabs, and the raised frame around the page area below them.
class SheetTabs final : public Fl_Widget {
 public:
  // serial_ is the tab control's serial, used for focus reports; sheetSerial_ names the sheet,
  // which is looked up again on each use.
  SheetTabs(std::uint64_t serial, const PropertySheet* sheet, int x, int y, int w, int h, int tabHeight)
      : Fl_Widget(x, y, w, h), serial_(serial), sheetSerial_(sheet->Serial()), tabHeight_(tabHeight) {
    box(FL_NO_BOX);
  }
  PropertySheet* Sheet() const { return dynamic_cast<PropertySheet*>(detail::FindWindowBySerial(sheetSerial_)); }

  void draw() override {
    PropertySheet* sheet = Sheet();
    if (!sheet) return;
    fl_color(Rgb(kFaceGray));
    // Only the strip the tabs sit in is filled; the page area below stays as the pages draw it.
    fl_rectf(x(), y(), w(), tabHeight_);
    int top = y() + tabHeight_ - 1, bottom = y() + h() - 1, right = x() + w() - 1;
    // The page frame: light top and left, dark bottom and right.
    fl_color(Rgb(kHighlight));
    fl_line(x(), top, right - 1, top);
    fl_line(x(), top, x(), bottom - 1);
    fl_color(FL_BLACK);
    fl_line(x(), bottom, right, bottom);
    fl_line(right, top, right, bottom);
    fl_color(Rgb(kShadowGray));
    fl_line(x() + 1, bottom - 1, right - 1, bottom - 1);
    fl_line(right - 1, top + 1, right - 1, bottom - 1);

    // Set before Layout, which measures captions with fl_width.
    fl_font(FL_HELVETICA, FL_NORMAL_SIZE);
    // Spans are recomputed on every draw because page captions and the page count can change
    // between frames.
    Layout(*sheet);
    int active = sheet->GetActiveIndex();
    for (int i = 0; i < static_cast<int>(tabs_.size()); ++i)
      if (i != active) DrawTab(i, false);
    if (active >= 0 && active < static_cast<int>(tabs_.size())) DrawTab(active, true);
  }

  int handle(int event) override {
    switch (event) {
      case FL_PUSH: {
        // Presses in the page area are not the tabs' to handle.
        if (Fl::event_y() >= y() + tabHeight_) return 0;
        PropertySheet* sheet = Sheet();
        if (!sheet) return 0;
        // Recomputed here too, so a click is tested against the current captions.
        Layout(*sheet);
        for (int i = 0; i < static_cast<int>(tabs_.size()); ++i) {
          if (Fl::event_x() >= tabs_[i].left && Fl::event_x() < tabs_[i].right) {
            if (Fl::visible_focus()) take_focus();
            Go(i);
            return 1;
          }
        }
        return 0;
      }
      case FL_FOCUS:
        UserFocus(serial_);
        redraw();
        return 1;
      case FL_UNFOCUS:
        redraw();
        return 1;
      case FL_KEYBOARD:
        if (Fl::event_key() == FL_Left || Fl::event_key() == FL_Right) {
          if (PropertySheet* sheet = Sheet()) {
            int n = sheet->GetPageCount();
            int step = Fl::event_key() == FL_Right ? 1 : -1;
            int next = sheet->GetActiveIndex() + step;
            // Arrow keys stop at the first and last page without wrapping, unlike Ctrl+Tab in
            // TopWindow; the key is still consumed at either end.
            if (n > 0 && next >= 0 && next < n) Go(next);
          }
          return 1;
        }
        return 0;
      default:
        return Fl_Widget::handle(event);
    }
  }

  void Go(int index) {
    // The closure copies the serial and index, not this, so it does not depend on the widget still
    // existing.
    std::uint64_t sheetSerial = sheetSerial_;
    PostFrontAction([sheetSerial, index](Window& front) {
      // The tab is clicked only while this sheet is the front window when the action runs.
      if (front.Serial() != sheetSerial) return;
      ClickTab(static_cast<PropertySheet&>(front), index);
    });
  }

 private:
  // A tab's horizontal extent in window pixels and its caption as drawn.
  struct Span {
    int left, right;
    std::string caption;
  };

  void Layout(PropertySheet& sheet) {
    tabs_.clear();
    // Tabs start 2 pixels in and lie edge to edge, each 12 pixels wider than its caption: captions
    // of 40 and 60 pixels on a strip at x 0 give spans 2 to 54 and 54 to 126.
    int tx = x() + 2;
    for (int i = 0; i < sheet.GetPageCount(); ++i) {
      std::string caption = ToLabel(sheet.GetPage(i)->Caption());
      int tw = static_cast<int>(fl_width(caption.c_str())) + 12;
      tabs_.push_back(Span{tx, tx + tw, caption});
      tx += tw;
    }
  }

  void DrawTab(int i, bool active) {
    const Span& s = tabs_[i];
    // The active tab widens by 2 pixels on each side and runs the full strip height, covering the
    // page frame's top line below it; an inactive tab starts 2 pixels lower and stops a pixel
    // short of the strip's bottom.
    int left = s.left - (active ? 2 : 0), right = s.right - 1 + (active ? 2 : 0);
    int top = y() + (active ? 0 : 2), bottom = y() + tabHeight_ - (active ? 0 : 1);
    fl_color(Rgb(kFaceGray));
    fl_rectf(left, top, right - left + 1, bottom - top);
    fl_color(Rgb(kHighlight));
    fl_line(left, bottom - 1, left, top + 2);
    // A single pixel rounds the top-left corner between the left edge and the top line.
    fl_line(left + 1, top + 1, left + 1, top + 1);
    fl_line(left + 2, top, right - 2, top);
    fl_color(FL_BLACK);
    fl_line(right - 1, top + 1, right, top + 2);
    fl_line(right, top + 2, right, bottom - 1);
    fl_color(Rgb(kShadowGray));
    fl_line(right - 1, top + 2, right - 1, bottom - 1);
    fl_color(FL_BLACK);
    int ty = top + 2;
    fl_draw(s.caption.c_str(), s.left, ty, s.right - s.left, bottom - ty - 1, FL_ALIGN_CENTER, nullptr, 0);
    if (active && Fl::focus() == this) {
      int tw = static_cast<int>(fl_width(s.caption.c_str()));
      // The dotted focus rectangle is centred on the caption's measured width with 2 pixels to
      // spare on each side.
      int fx = s.left + (s.right - s.left - tw) / 2 - 2;
      fl_line_style(FL_DOT);
      fl_rect(fx, ty + 1, tw + 4, bottom - ty - 3);
      fl_line_style(0);
    }
  }

  // Serial of the tab control this widget shows.
  std::uint64_t serial_;
  // Serial of the sheet whose pages the tabs name.
  std::uint64_t sheetSerial_;
  // Height of the tab strip; the widget's own height also spans the page frame.
  int tabHeight_;
  // Tab spans from the latest Layout; valid only until the next one.
  std::vector<Span> tabs_;
};

// ---- views ----

// Static text: the text starts at the control's left edge and wraps at
// its right edge, as Windows lays it out (FLTK would inset it).
class StaticText final : public Fl_Box {
 public:
  StaticText(int x, int y, int w, int h) : Fl_Box(x, y, w, h) {}
  void draw() override {
    // The label is drawn in the full widget rectangle, without the inset FLTK's box would add.
    draw_box();
    draw_label(x(), y(), w(), h(), align());
  }
};

class StaticView final : public ControlView {
 public:
  StaticView(Control& c, Fl_Group* g, int ox, int oy) : ControlView(c, ox, oy) {
    Rect r = c.GetRectInParent();
    auto* box = new StaticText(ox + r.left, oy + r.top, r.Width(), r.Height());
    box->box(FL_FLAT_BOX);
    box->color(Rgb(kFaceGray));
    // Centred wins over right-aligned when both styles are set; neither gives left alignment.
    Fl_Align h = c.HasStyle(style::kCentered) ? FL_ALIGN_CENTER : c.HasStyle(style::kRightAligned) ? FL_ALIGN_RIGHT : FL_ALIGN_LEFT;
    box->align(h | FL_ALIGN_TOP | FL_ALIGN_INSIDE | FL_ALIGN_WRAP | FL_ALIGN_CLIP);
    widget_ = box;
    g->add(box);
  }
  bool UsesLabel() const override { return true; }
};

class GroupBoxView final : public ControlView {
 public:
  GroupBoxView(Control& c, Fl_Group* g, int ox, int oy) : ControlView(c, ox, oy) {
    Rect r = c.GetRectInParent();
    auto* frame = new GroupFrame(ox + r.left, oy + r.top, r.Width(), r.Height());
    frame->color(Rgb(kFaceGray));
    widget_ = frame;
    // Behind every other control of its page: a control that heads the box
    // (a radio button in place of its caption) is drawn over the frame.
    g->insert(*frame, 0);
  }
  bool UsesLabel() const override { return true; }
};

class PushButtonView final : public ControlView {
 public:
  PushButtonView(Control& c, Fl_Group* g, int ox, int oy) : ControlView(c, ox, oy) {
    Rect r = c.GetRectInParent();
    auto* b = new PushButton(serial_, ox + r.left, oy + r.top, r.Width(), r.Height(), c.HasStyle(style::kDefaultButton));
    // FLTK callbacks carry a void*; the serial travels in it, and the lambda captures nothing so
    // it converts to a plain function pointer.
    b->callback([](Fl_Widget*, void* data) {
      PostAction(reinterpret_cast<std::uintptr_t>(data), [](Control& c) { Click(c); });
    }, reinterpret_cast<void*>(static_cast<std::uintptr_t>(serial_)));
    widget_ = b;
    g->add(b);
  }
  bool UsesLabel() const override { return true; }
};

class OwnerDrawnView final : public ControlView {
 public:
  OwnerDrawnView(Control& c, Fl_Group* g, int ox, int oy) : ControlView(c, ox, oy) {
    Rect r = c.GetRectInParent();
    // There is no label: the dialog's draw handler draws the text.
    widget_ = new OwnerDrawnButton(serial_, ox + r.left, oy + r.top, r.Width(), r.Height());
    g->add(widget_);
  }
};

template <bool kRadio>
class CheckView final : public ControlView {
 public:
  CheckView(Control& c, Fl_Group* g, int ox, int oy) : ControlView(c, ox, oy) {
    Rect r = c.GetRectInParent();
    auto* b = new CheckWidget<kRadio>(serial_, ox + r.left, oy + r.top, r.Width(), r.Height());
    b->callback([](Fl_Widget*, void* data) {
      PostAction(reinterpret_cast<std::uintptr_t>(data), [](Control& c) { Click(c); });
    }, reinterpret_cast<void*>(static_cast<std::uintptr_t>(serial_)));
    widget_ = b;
    g->add(b);
  }
  bool UsesLabel() const override { return true; }
  void SyncKind(Control& c) override {
    auto* b = static_cast<Fl_Button*>(widget_);
    // While the mouse holds the button, FLTK's own value shows the press; the model's state is
    // applied after the release.
    if (Fl::pushed() == b) return;  // the press shows until the release; the click then sets the state
    // Any non-zero check state shows as checked.
    int want = c.GetCheck() != 0 ? 1 : 0;
    if (b->value() != want) b->value(want);
  }
};

template <class W>
class EditView final : public ControlView {
 public:
  EditView(Control& c, Fl_Group* g, int ox, int oy) : ControlView(c, ox, oy) {
    Rect r = c.GetRectInParent();
    auto* e = new EditWidget<W>(serial_, ox + r.left, oy + r.top, r.Width(), r.Height(), c.HasStyle(style::kDigitsOnly));
    e->box(FL_DOWN_BOX);
    e->textsize(FL_NORMAL_SIZE);
    e->selection_color(Rgb(kSelection));
    // The callback runs on every edit, so the model sees each keystroke.
    e->when(FL_WHEN_CHANGED);
    if (c.HasStyle(style::kMultiLine)) e->wrap(1);  // multi-line edits break long lines at words
    e->callback([](Fl_Widget* w, void* data) {
      // The widget's text is turned back into CR LF line ends and CP1252 before it reaches the
      // model.
      std::string text = FromUtf8(WithCrLf(static_cast<Fl_Input_*>(w)->value()));
      PostAction(reinterpret_cast<std::uintptr_t>(data), [text](Control& c) { TypeChange(c, text); });
    }, reinterpret_cast<void*>(static_cast<std::uintptr_t>(serial_)));
    widget_ = e;
    g->add(e);
  }
  void SyncKind(Control& c) override {
    auto* e = static_cast<Fl_Input_*>(widget_);
    bool readOnly = c.HasStyle(style::kReadOnly);
    if (e->readonly() != (readOnly ? 1 : 0)) e->readonly(readOnly ? 1 : 0);
    // Read-only or disabled edits get the gray face; editable ones white.
    Fl_Color face = readOnly || !c.IsWindowEnabled() ? Rgb(kFaceGray) : FL_WHITE;
    if (e->color() != face) {
      e->color(face);
      e->redraw();
    }
    // A limit of zero leaves FLTK's maximum size as it is.
    if (c.GetLimitText() > 0 && e->maximum_size() != c.GetLimitText()) e->maximum_size(c.GetLimitText());
    std::string want = Normalize(ToUtf8(c.GetWindowText()));
    // Setting the value also resets the insertion point, so it is done only when the model's text
    // differs, as when the model changes the text or keeps a refused keystroke out.
    if (want != e->value()) e->value(want.c_str());
  }
};

// A read-only multi-line edit with centred lines (FLTK's inputs only align
// left): a sunken box that draws the text itself, each line centred and
// broken at words.
class CentredText final : public Fl_Box {
 public:
  CentredText(int x, int y, int w, int h) : Fl_Box(x, y, w, h) {}
  void draw() override {
    draw_box();
    // The text is inset by the box's frame plus one pixel on each side.
    const int dx = Fl::box_dx(box()) + 1, dy = Fl::box_dy(box()) + 1;
    draw_label(x() + dx, y() + dy, w() - 2 * dx, h() - 2 * dy, align());
  }
};

class CentredEditView final : public ControlView {
 public:
  CentredEditView(Control& c, Fl_Group* g, int ox, int oy) : ControlView(c, ox, oy) {
    Rect r = c.GetRectInParent();
    auto* box = new CentredText(ox + r.left, oy + r.top, r.Width(), r.Height());
    box->box(FL_DOWN_BOX);
    box->color(Rgb(kFaceGray));
    box->labelsize(FL_NORMAL_SIZE);
    box->align(FL_ALIGN_CENTER | FL_ALIGN_TOP | FL_ALIGN_INSIDE | FL_ALIGN_WRAP | FL_ALIGN_CLIP);
    widget_ = box;
    g->add(box);
  }
  void SyncKind(Control& c) override {
    // Keeps its own copy of the converted text so the label is copied and redrawn only on change;
    // this view does not use the base's label handling.
    std::string want = Normalize(ToLabel(c.GetWindowText()));
    if (labelSet_ && want == label_) return;
    label_ = want;
    labelSet_ = true;
    widget_->copy_label(want.c_str());
    widget_->redraw();
  }
};

// Item texts of a list as menu items.
class MenuItems {
 public:
  // Rebuilds the FLTK menu array when the item texts change and returns whether it did; a caller
  // must then point its widget at Items() again, since the old array may be gone.
  bool Update(const Control& c) {
    std::vector<std::string> texts;
    texts.reserve(c.Items().size());
    for (const auto& item : c.Items()) texts.push_back(item.text);
    // On the first call even an empty list builds a one-entry array holding only the terminator,
    // so Items() is never empty afterwards.
    if (texts == texts_ && !items_.empty()) return false;
    texts_ = std::move(texts);
    labels_.clear();
    // Items point into labels_, which is fully rebuilt before any pointer is taken and stays
    // unchanged until the next rebuild.
    for (const auto& t : texts_) labels_.push_back(MenuEscape(t));
    items_.assign(labels_.size() + 1, Fl_Menu_Item{});
    for (size_t i = 0; i < labels_.size(); ++i) {
      // Every field zeroed: no shortcut, flags or callback; only the text is set.
      std::memset(&items_[i], 0, sizeof(Fl_Menu_Item));
      items_[i].text = labels_[i].c_str();
    }
    // An all-zero item ends an FLTK menu array.
    std::memset(&items_.back(), 0, sizeof(Fl_Menu_Item));
    return true;
  }
  const Fl_Menu_Item* Items() const { return items_.data(); }
  // Number of real items, without the terminator.
  size_t Count() const { return labels_.size(); }

 private:
  std::vector<std::string> texts_;
  std::vector<std::string> labels_;
  std::vector<Fl_Menu_Item> items_;
};

class DropDownView final : public ControlView {
 public:
  DropDownView(Control& c, Fl_Group* g, int ox, int oy) : ControlView(c, ox, oy) {
    Rect r = c.GetRectInParent();
    // The model's height is not used for the widget: a drop-down list always shows its closed
    // height.
    auto* d = new DropDown(serial_, ox + r.left, oy + r.top, r.Width(), HeightFor(r.Height()));
    d->textsize(FL_NORMAL_SIZE);
    d->callback([](Fl_Widget* w, void* data) {
      int index = static_cast<Fl_Choice*>(w)->value();
      // An index below zero means nothing chosen; it is not reported.
      if (index < 0) return;
      PostAction(reinterpret_cast<std::uintptr_t>(data), [index](Control& c) { SelectItem(c, index); });
    }, reinterpret_cast<void*>(static_cast<std::uintptr_t>(serial_)));
    widget_ = d;
    g->add(d);
  }
  int HeightFor(int) const override { return ClosedComboHeight(); }
  void SyncKind(Control& c) override {
    auto* d = static_cast<Fl_Choice*>(widget_);
    if (items_.Update(c)) {
      d->menu(items_.Items());
      d->redraw();
    }
    int sel = c.GetCurSel();
    // An out-of-range selection, such as -1 or one past the end, maps to null, which clears the
    // shown item.
    const Fl_Menu_Item* want = sel >= 0 && sel < static_cast<int>(items_.Count()) ? d->menu() + sel : nullptr;
    if (d->mvalue() != want) {
      d->value(want);
      d->redraw();
    }
  }

 private:
  MenuItems items_;
};

class ComboView final : public ControlView {
 public:
  ComboView(Control& c, Fl_Group* g, int ox, int oy) : ControlView(c, ox, oy) {
    Rect r = c.GetRectInParent();
    // The whole box, input and arrow alike, uses the closed height.
    int h = HeightFor(r.Height());
    auto* group = new Fl_Group(ox + r.left, oy + r.top, r.Width(), h);
    group->box(FL_DOWN_BOX);
    group->color(FL_WHITE);
    // The input sits inside the 2-pixel sunken frame and leaves room for the arrow at the right.
    input_ = new EditWidget<Fl_Input>(serial_, group->x() + 2, group->y() + 2, r.Width() - kArrowWidth - 4, h - 4, false);
    input_->box(FL_FLAT_BOX);
    input_->textsize(FL_NORMAL_SIZE);
    input_->selection_color(Rgb(kSelection));
    input_->when(FL_WHEN_CHANGED);
    input_->callback([](Fl_Widget* w, void* data) {
      // Single-line, so there is no line-end conversion here.
      std::string text = FromUtf8(static_cast<Fl_Input*>(w)->value());
      PostAction(reinterpret_cast<std::uintptr_t>(data), [text](Control& c) { TypeChange(c, text); });
    }, reinterpret_cast<void*>(static_cast<std::uintptr_t>(serial_)));
    arrow_ = new ComboArrow(group->x() + r.Width() - kArrowWidth - 2, group->y() + 2, kArrowWidth, h - 4);
    arrow_->callback([](Fl_Widget* w, void* data) {
      int index = static_cast<Fl_Menu_Button*>(w)->value();
      if (index < 0) return;
      PostAction(reinterpret_cast<std::uintptr_t>(data), [index](Control& c) { SelectItem(c, index); });
    }, reinterpret_cast<void*>(static_cast<std::uintptr_t>(serial_)));
    group->end();
    // When Sync resizes the group, the input takes the change and the arrow keeps its width at the
    // right edge.
    group->resizable(input_);
    widget_ = group;
    g->add(group);
  }
  // Keyboard focus goes to the edit field, not the group holding it.
  Fl_Widget* FocusWidget() const override { return input_; }
  int HeightFor(int) const override { return ClosedComboHeight(); }
  void SyncKind(Control& c) override {
    // The arrow's menu is repointed whenever the item array was rebuilt.
    if (items_.Update(c)) arrow_->menu(items_.Items());
    if (c.GetLimitText() > 0 && input_->maximum_size() != c.GetLimitText()) input_->maximum_size(c.GetLimitText());
    std::string want = ToUtf8(c.GetWindowText());
    if (want != input_->value()) input_->value(want.c_str());
    // Input and surrounding group share the face colour, so a disabled combo is gray throughout.
    Fl_Color face = c.IsWindowEnabled() ? FL_WHITE : Rgb(kFaceGray);
    if (input_->color() != face) {
      input_->color(face);
      widget_->color(face);
      widget_->redraw();
    }
  }

 private:
  Fl_Input* input_;
  ComboArrow* arrow_;
  MenuItems items_;
};

class ListView final : public ControlView {
 public:
  ListView(Control& c, Fl_Group* g, int ox, int oy) : ControlView(c, ox, oy) {
    Rect r = c.GetRectInParent();
    auto* list = new ListWidget(serial_, ox + r.left, oy + r.top, r.Width(), r.Height());
    list->when(FL_WHEN_CHANGED);
    list->callback([](Fl_Widget* w, void* data) {
      // FLTK browser lines are numbered from 1 and 0 means none, so 0 becomes -1 and is dropped.
      int index = static_cast<Fl_Browser*>(w)->value() - 1;
      if (index < 0) return;
      PostAction(reinterpret_cast<std::uintptr_t>(data), [index](Control& c) { ChooseItem(c, index); });
    }, reinterpret_cast<void*>(static_cast<std::uintptr_t>(serial_)));
    widget_ = list;
    g->add(list);
  }
  void SyncKind(Control& c) override {
    auto* list = static_cast<Fl_Browser*>(widget_);
    std::vector<std::string> texts;
    for (const auto& item : c.Items()) texts.push_back(item.text);
    // The list is cleared and refilled only when an item text changed.
    if (texts != texts_) {
      texts_ = std::move(texts);
      list->clear();
      for (const auto& t : texts_) list->add(ToUtf8(t).c_str());
    }
    // A selection past the last line, or -1, becomes 0 and clears the selection: selection 5 in a
    // list of 3 lines gives 6, which is over 3, so 0.
    int want = c.GetCurSel() + 1;
    if (want > list->size()) want = 0;
    if (list->value() != want) {
      if (want > 0)
        list->select(want);
      else
        list->deselect();
    }
  }

 private:
  std::vector<std::string> texts_;
};

class UpDownView final : public ControlView {
 public:
  UpDownView(Control& c, Fl_Group* g, int ox, int oy) : ControlView(c, ox, oy) {
    Rect r = c.GetRectInParent();
    auto* group = new Fl_Group(ox + r.left, oy + r.top, r.Width(), r.Height());
    // The upper button takes the lower half of an odd height: 23 pixels gives 11 up and 12 down.
    int half = r.Height() / 2;
    auto* up = new Fl_Button(group->x(), group->y(), r.Width(), half, "@-38>");
    auto* down = new Fl_Button(group->x(), group->y() + half, r.Width(), r.Height() - half, "@-32>");
    for (Fl_Button* b : {up, down}) {
      b->box(FL_UP_BOX);
      b->down_box(FL_DOWN_BOX);
      b->color(Rgb(kFaceGray));
      b->labelsize(7);
      // Neither arrow takes the keyboard focus.
      b->visible_focus(0);
    }
    auto cb = [](Fl_Widget* w, void* data) {
      // Both buttons share one callback; the label string tells which one was pressed.
      bool isUp = std::strcmp(w->label(), "@-38>") == 0;
      PostAction(reinterpret_cast<std::uintptr_t>(data), [isUp](Control& c) { Spin(c, isUp); });
    };
    void* data = reinterpret_cast<void*>(static_cast<std::uintptr_t>(serial_));
    up->callback(cb, data);
    down->callback(cb, data);
    group->end();
    widget_ = group;
    g->add(group);
  }
};

class ProgressView final : public ControlView {
 public:
  ProgressView(Control& c, Fl_Group* g, int ox, int oy) : ControlView(c, ox, oy) {
    Rect r = c.GetRectInParent();
    auto* p = new Fl_Progress(ox + r.left, oy + r.top, r.Width(), r.Height());
    p->box(FL_DOWN_BOX);
    p->color(Rgb(kFaceGray));
    p->selection_color(Rgb(kSelection));
    widget_ = p;
    g->add(p);
  }
  void SyncKind(Control& c) override {
    auto* p = static_cast<Fl_Progress*>(widget_);
    float lo = static_cast<float>(c.GetRangeLow()), hi = static_cast<float>(c.GetRangeHigh());
    float pos = static_cast<float>(c.GetPos());
    if (p->minimum() != lo || p->maximum() != hi || p->value() != pos) {
      p->minimum(lo);
      // Equal bounds would leave no span, so the maximum is raised by one: a range of 0 to 0
      // becomes 0 to 1.
      p->maximum(hi == lo ? lo + 1 : hi);
      p->value(pos);
    }
  }
};

class PictureView final : public ControlView {
 public:
  PictureView(Control& c, Fl_Group* g, int ox, int oy) : ControlView(c, ox, oy) {
    Rect r = c.GetRectInParent();
    widget_ = new PictureBox(ox + r.left, oy + r.top, r.Width(), r.Height());
    g->add(widget_);
  }
  void SyncKind(Control& c) override {
    // Compares the shared pointers, so only a new bitmap object is converted again.
    if (c.GetBitmap() == bitmap_) return;
    bitmap_ = c.GetBitmap();
    static_cast<PictureBox*>(widget_)->SetBitmap(bitmap_.get());
    if (bitmap_) {  // the control takes the bitmap's size, as a bitmap static does
      // The window is redrawn because a smaller picture leaves part of the old area to repaint.
      widget_->size(bitmap_->width, bitmap_->height);
      if (widget_->window()) widget_->window()->redraw();
    }
  }

 private:
  std::shared_ptr<const Bitmap> bitmap_;
};

class PlainView final : public ControlView {  // date/time pickers: a sunken field
 public:
  PlainView(Control& c, Fl_Group* g, int ox, int oy) : ControlView(c, ox, oy) {
    Rect r = c.GetRectInParent();
    auto* box = new Fl_Box(FL_DOWN_BOX, ox + r.left, oy + r.top, r.Width(), r.Height(), nullptr);
    box->color(FL_WHITE);
    widget_ = box;
    g->add(box);
  }
};

class TabsView final : public ControlView {
 public:
  TabsView(Control& c, Fl_Group* g, int ox, int oy, const PropertySheet& sheet) : ControlView(c, ox, oy) {
    Rect r = c.GetRectInParent();
    Rect area = sheet.PageArea();
    // The frame extends 3 dialog units below the sheet's page area; the widget spans from the tab
    // strip's top to there, while the control's own height sets the strip's height.
    Rect margin = DialogUnitsToPixels(0, 0, 3, 3);
    int bottom = area.bottom + margin.Height();
    widget_ = new SheetTabs(serial_, &sheet, ox + r.left, oy + r.top, r.Width(), bottom - r.top, r.Height());
    g->add(widget_);
  }
  // Gives the widget's full height, tab strip and page frame together, as built.
  int HeightFor(int) const override { return widget_ ? widget_->h() : 0; }
  // Captions and the active tab are read only at draw time, so each sync just redraws.
  void SyncKind(Control&) override { widget_->redraw(); }
};

}  // namespace

// ---- ControlView ----

ControlView::ControlView(Control& control, int originX, int originY)
    : serial_(control.Serial()), originX_(originX), originY_(originY) {}

ControlView::~ControlView() {
  if (!widget_) return;
  // The widget leaves its parent first, then its window is redrawn so the area it covered is
  // painted again.
  if (Fl_Group* parent = widget_->parent()) {
    parent->remove(widget_);
    if (Fl_Window* w = parent->window() ? parent->window() : parent->as_window()) w->redraw();
  }
  // Fl::delete_widget defers the deletion until FLTK's event loop next gets control, so the widget
  // is not freed while one of its own callbacks runs.
  Fl::delete_widget(widget_);
}

std::unique_ptr<ControlView> ControlView::Create(Control& c, Fl_Group* g, int ox, int oy, const PropertySheet* sheet) {
  std::unique_ptr<ControlView> view;
  switch (c.Kind()) {
    case ControlKind::Static: view = std::make_unique<StaticView>(c, g, ox, oy); break;
    case ControlKind::GroupBox: view = std::make_unique<GroupBoxView>(c, g, ox, oy); break;
    case ControlKind::PushButton:
      if (c.HasStyle(style::kOwnerDraw))
        view = std::make_unique<OwnerDrawnView>(c, g, ox, oy);
      else
        view = std::make_unique<PushButtonView>(c, g, ox, oy);
      break;
    case ControlKind::CheckBox: view = std::make_unique<CheckView<false>>(c, g, ox, oy); break;
    case ControlKind::RadioButton: view = std::make_unique<CheckView<true>>(c, g, ox, oy); break;
    case ControlKind::Edit:
      // Only a multi-line edit that is both centred and read-only gets CentredEditView; a centred
      // editable multi-line edit becomes an ordinary multi-line input, left-aligned.
      if (c.HasStyle(style::kMultiLine) && c.HasStyle(style::kCentered) && c.HasStyle(style::kReadOnly))
        view = std::make_unique<CentredEditView>(c, g, ox, oy);
      else if (c.HasStyle(style::kMultiLine))
        view = std::make_unique<EditView<Fl_Multiline_Input>>(c, g, ox, oy);
      else
        view = std::make_unique<EditView<Fl_Input>>(c, g, ox, oy);
      break;
    case ControlKind::DropDownList: view = std::make_unique<DropDownView>(c, g, ox, oy); break;
    case ControlKind::DropDownCombo: view = std::make_unique<ComboView>(c, g, ox, oy); break;
    case ControlKind::ListBox: view = std::make_unique<ListView>(c, g, ox, oy); break;
    case ControlKind::UpDown: view = std::make_unique<UpDownView>(c, g, ox, oy); break;
    case ControlKind::ProgressBar: view = std::make_unique<ProgressView>(c, g, ox, oy); break;
    case ControlKind::Picture: view = std::make_unique<PictureView>(c, g, ox, oy); break;
    case ControlKind::DateTimePicker: view = std::make_unique<PlainView>(c, g, ox, oy); break;
    case ControlKind::TabControl:
      // A tab control is shown only within a property sheet; without one no view is made and
      // SyncControl skips it.
      if (!sheet) return nullptr;
      view = std::make_unique<TabsView>(c, g, ox, oy, *sheet);
      break;
  }
  // Recorded now, so the first Sync does not resize the widget to the same rectangle.
  view->rect_ = c.GetRectInParent();
  return view;
}

void ControlView::Sync(Control& c, bool redrawOwnerDrawn) {
  Rect r = c.GetRectInParent();
  // The tab control is never resized here: its widget is taller than the control's rectangle
  // because it also frames the page area.
  if (r != rect_ && c.Kind() != ControlKind::TabControl) {
    rect_ = r;
    // HeightFor lets drop-downs keep their closed height whatever the model's rectangle says.
    widget_->resize(originX_ + r.left, originY_ + r.top, r.Width(), HeightFor(r.Height()));
    // The whole window is redrawn so the area the widget left is painted again.
    if (widget_->window()) widget_->window()->redraw();
  }
  if (UsesLabel()) {
    std::string text = c.GetWindowText();
    // labelSet_ lets an empty first text still be applied; the raw model text is kept for
    // comparison, and copy_label gives FLTK its own copy of the converted label.
    if (!labelSet_ || text != label_) {
      label_ = text;
      labelSet_ = true;
      widget_->copy_label(ToLabel(text).c_str());
      if (widget_->window()) widget_->window()->redraw();
    }
  }
  int shown = c.IsShown() ? 1 : 0;
  // shown_ and enabled_ hold the last values applied, so show, hide, activate and deactivate run
  // only on change.
  if (shown != shown_) {
    shown_ = shown;
    if (shown)
      widget_->show();
    else
      widget_->hide();
  }
  int enabled = c.IsWindowEnabled() ? 1 : 0;
  if (enabled != enabled_) {
    enabled_ = enabled;
    if (enabled)
      widget_->activate();
    else
      widget_->deactivate();
  }
  // Kind-specific state comes after the shared state.
  SyncKind(c);
  // Owner-drawn buttons are compared on nothing, so the caller asks for a repaint explicitly.
  if (redrawOwnerDrawn && c.Kind() == ControlKind::PushButton && c.HasStyle(style::kOwnerDraw)) widget_->redraw();
}

// ---- TopView ----

namespace {

// The window of a sheet or dialog: Enter, Escape, F1 and Ctrl+Tab act on
// the window in front, the close box cancels, and the first finished frame
// is noted.
class TopWindow final : public Fl_Double_Window {
 public:
  TopWindow(std::uint64_t serial, bool isSheet, int w, int h)
      : Fl_Double_Window(w, h), serial_(serial), isSheet_(isSheet) {
    color(Rgb(kFaceGray));
    // The close box cancels the window in front, which is not always this one.
    callback([](Fl_Widget*, void*) { PostFrontAction([](Window& front) { PressCancel(front); }); });
  }
  int handle(int event) override {
    if (event == FL_KEYBOARD || event == FL_SHORTCUT) {
      int key = Fl::event_key();
      int state = Fl::event_state();
      if (key == FL_Escape) {
        PostFrontAction([](Window& front) { PressCancel(front); });
        return 1;
      }
      if (key == FL_F + 1) {
        PostFrontAction([](Window& front) { PressHelp(front); });
        return 1;
      }
      if (key == FL_Enter || key == FL_KP_Enter) {
        // Enter clicks the focused push button; on any other control it presses OK.
        Control* focus = FocusControl();
        if (focus && focus->Kind() == ControlKind::PushButton)
          PostAction(focus->Serial(), [](Control& c) { Click(c); });
        else
          PostFrontAction([](Window& front) { PressOk(front); });
        return 1;
      }
      if (isSheet_ && key == FL_Tab && (state & FL_CTRL)) {
        bool back = (state & FL_SHIFT) != 0;
        std::uint64_t serial = serial_;
        PostFrontAction([serial, back](Window& front) {
          auto* sheet = dynamic_cast<PropertySheet*>(&front);
          if (!sheet || sheet->Serial() != serial || sheet->GetPageCount() == 0) return;
          int n = sheet->GetPageCount();
          // Adding n - 1 steps back with wrap-around: with 3 pages and page 0 active,
          // Ctrl+Shift+Tab gives (0 + 2) % 3 = 2.
          ClickTab(*sheet, (sheet->GetActiveIndex() + (back ? n - 1 : 1)) % n);
        });
        return 1;
      }
    }
    return Fl_Double_Window::handle(event);
  }
  void flush() override {
    Fl_Double_Window::flush();
    // Noted after the base class has drawn and shown the frame.
    NoteFrameDrawn();
  }

 private:
  std::uint64_t serial_;
  bool isSheet_;
};

}  // namespace

TopView::TopView(Window& model) : serial_(model.Serial()), isSheet_(dynamic_cast<PropertySheet*>(&model) != nullptr) {
  Rect r = model.GetRectInParent();
  // Both sides are clamped to at least one pixel.
  int w = std::max(1, r.Width()), h = std::max(1, r.Height());
  // Cleared so the new window is not added as a child of whatever group FLTK has open.
  Fl_Group::current(nullptr);
  window_ = new TopWindow(serial_, isSheet_, w, h);
  // Ended at once, so widgets created later are added only by explicit add or insert calls.
  window_->end();
  title_ = ToUtf8(model.GetWindowText());
  // FLTK's label() keeps the pointer without copying, so title_ must stay unchanged while it is
  // shown; Sync reassigns it and sets the label again together.
  window_->label(title_.c_str());
  // The first sync builds every view and page group.
  Sync(true);
}

TopView::~TopView() {
  // Views go first, while their parent groups and the window still exist, since their destructors
  // remove widgets from those parents.
  views_.clear();
  // Page groups are children of the window and are deleted with it; clearing the map only forgets
  // them.
  pageGroups_.clear();
  window_->hide();
  Fl::delete_widget(window_);
}

Window* TopView::Model() const { return detail::FindWindowBySerial(serial_); }

void TopView::SyncControl(Control& control, Fl_Group* group, int originX, int originY, bool redraw) {
  // Views are keyed by control serial; a control seen for the first time gets a view here.
  auto it = views_.find(control.Serial());
  if (it == views_.end()) {
    auto* sheet = dynamic_cast<PropertySheet*>(Model());
    auto view = ControlView::Create(control, group, originX, originY, sheet);
    // No view, as for a tab control outside a sheet: the control is skipped on this sync and tried
    // again on the next.
    if (!view) return;
    it = views_.emplace(control.Serial(), std::move(view)).first;
    // The new widget must be painted with the window.
    window_->redraw();
  }
  it->second->Sync(control, redraw);
}

void TopView::Sync(bool redraw) {
  Window* model = Model();
  // Once the model window is gone, the view stays as last synced.
  if (!model) return;
  std::string title = ToUtf8(model->GetWindowText());
  if (title != title_) {
    title_ = title;
    window_->label(title_.c_str());
  }
  // Views of controls that no longer exist go first.
  for (auto it = views_.begin(); it != views_.end();) {
    if (!detail::FindWindowBySerial(it->first))
      it = views_.erase(it);
    else
      ++it;
  }
  if (auto* sheet = dynamic_cast<PropertySheet*>(model)) {
    // The tab control is synced before any page group exists, so its widget is the window's first
    // child.
    if (Control* tabs = sheet->GetButton(kSheetTabId)) SyncControl(*tabs, window_, 0, 0, redraw);
    for (int i = 0; i < sheet->GetPageCount(); ++i) {
      PropertyPage* page = sheet->GetPage(i);
      // A page not yet created has no group and no views until a later sync.
      if (!page->IsCreated()) continue;
      Rect pr = page->GetRectInParent();
      // The map entry is null the first time a page is seen; the group is created below and kept
      // under the page's serial.
      Fl_Group*& group = pageGroups_[page->Serial()];
      if (!group) {
        Fl_Group::current(nullptr);
        group = new Fl_Group(pr.left, pr.top, pr.Width(), pr.Height());
        group->end();
        group->box(FL_NO_BOX);
        // Pages sit after the tabs' frame and before the sheet's buttons.
        window_->insert(*group, window_->children() > 0 ? 1 : 0);
        window_->redraw();
      }
      // The group follows the page's shown state, and the window is redrawn on each change.
      if (page->IsShown() != (group->visible() != 0)) {
        if (page->IsShown())
          group->show();
        else
          group->hide();
        window_->redraw();
      }
      // Page controls are positioned relative to the page's origin in the window.
      for (const auto& control : page->Controls()) SyncControl(*control, group, pr.left, pr.top, redraw);
    }
    for (int id : {kIdOk, kIdCancel, kIdHelp})
      if (Control* button = sheet->GetButton(id)) SyncControl(*button, window_, 0, 0, redraw);
  } else if (auto* dialog = dynamic_cast<Dialog*>(model)) {
    // Dialog controls all go straight into the window with a zero origin.
    for (const auto& control : dialog->Controls()) SyncControl(*control, window_, 0, 0, redraw);
  }
}

void TopView::ShowFocus(Control* focus) {
  if (!focus) return;
  auto it = views_.find(focus->Serial());
  if (it == views_.end()) return;
  Fl_Widget* w = it->second->FocusWidget();
  // The widget takes the focus only if it is visible and active and does not have it yet; the
  // resulting FL_FOCUS reaches UserFocus, which finds the model already focused and posts nothing.
  if (Fl::focus() != w && w->visible_r() && w->active_r()) w->take_focus();
}

Control* TopView::ControlOfWidget(Fl_Widget* widget) const {
  for (const auto& [serial, view] : views_) {
    // Walks up from the given widget through its parents, so a combo's inner input or arrow maps
    // to the combo's control.
    for (Fl_Widget* w = widget; w; w = w->parent())
      if (w == view->Widget()) return dynamic_cast<Control*>(detail::FindWindowBySerial(serial));
  }
  return nullptr;
}

}  // namespace platform::ui::fltk
