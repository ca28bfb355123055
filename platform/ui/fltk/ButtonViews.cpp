// Views of push buttons (plain and owner-drawn), check boxes and radio buttons.
#include "platform/ui/fltk/Views.h"

#include <cstdint>
#include <string_view>

#include <FL/Fl.H>
#include <FL/Fl_Button.H>
#include <FL/fl_draw.H>

#include "platform/ui/Input.h"
#include "platform/ui/Ui.h"
#include "platform/ui/fltk/Widgets.h"

namespace platform::ui::fltk {
namespace {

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
    int inset = isDefault_ ? 1 : 0;
    if (isDefault_) {
      fl_color(FL_BLACK);
      fl_rect(x(), y(), w(), h());
    }
    if (pressed) {
      fl_color(color());
      fl_rectf(x() + inset, y() + inset, w() - 2 * inset, h() - 2 * inset);
      fl_color(Rgb(kShadowGray));
      fl_rect(x() + inset, y() + inset, w() - 2 * inset, h() - 2 * inset);
    } else {
      draw_box(FL_UP_BOX, x() + inset, y() + inset, w() - 2 * inset, h() - 2 * inset, color());
    }
    int shift = pressed ? 1 : 0;
    draw_label(x() + shift, y() + shift, w(), h(), FL_ALIGN_CENTER);
    if (Fl::focus() == this) draw_focus(FL_UP_BOX, x() + 3, y() + 3, w() - 6, h() - 6);
  }

 private:
  bool isDefault_;
};

// The surface an owner-drawn button draws on: FLTK drawing, offset to the
// widget.
class FlDrawContext final : public DrawContext {
 public:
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
    fl_font(FL_HELVETICA, FL_NORMAL_SIZE);
    fl_color(Rgb(rgb));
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
  Control* Model() const { return dynamic_cast<Control*>(detail::FindWindowBySerial(serial_)); }
  void draw() override {
    Control* c = Model();
    if (!c) return;
    fl_push_clip(x(), y(), w(), h());
    FlDrawContext dc(x(), y());
    DrawOwnerDrawn(*c, dc);
    fl_pop_clip();
  }
  int handle(int event) override {
    switch (event) {
      case FL_PUSH:
        if (Fl::visible_focus()) take_focus();
        SetPressed(true);
        return 1;
      case FL_DRAG:
        SetPressed(Fl::event_inside(this));
        return 1;
      case FL_RELEASE: {
        bool inside = Fl::event_inside(this);
        SetPressed(false);
        if (inside) UserClicked(serial_);
        return 1;
      }
      case FL_FOCUS:
        UserFocused(serial_);
        redraw();
        return 1;
      case FL_UNFOCUS:
        redraw();
        return 1;
      case FL_KEYBOARD:
        if (Fl::event_key() == ' ') {
          UserClicked(serial_);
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
    if (Control* c = Model(); c && c->IsPressed() != pressed) {
      c->SetPressed(pressed);
      redraw();
    }
  }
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
    type(FL_NORMAL_BUTTON);
    box(FL_NO_BOX);
    align(FL_ALIGN_LEFT | FL_ALIGN_INSIDE | FL_ALIGN_WRAP | FL_ALIGN_CLIP);
  }
  void draw() override {
    // The whole rectangle in the face colour first, as Windows erases a
    // button's background: a radio button heading a group box hides the
    // frame's line behind it.
    fl_color(Rgb(kFaceGray));
    fl_rectf(x(), y(), w(), h());
    const int size = 13;
    int bx = x(), by = y() + (h() - size) / 2;
    bool on = active_r();
    Fl_Color fill = on && !(Fl::pushed() == this && Fl::event_inside(this)) ? FL_WHITE : Rgb(kFaceGray);
    if (kRadio) {
      fl_color(fill);
      fl_pie(bx + 1, by + 1, size - 2, size - 2, 0, 360);
      fl_color(Rgb(kShadowGray));
      fl_arc(bx, by, size, size, 45, 225);
      fl_color(Rgb(kHighlight));
      fl_arc(bx, by, size, size, 225, 405);
      fl_color(FL_BLACK);
      fl_arc(bx + 1, by + 1, size - 2, size - 2, 45, 225);
      if (value()) {
        fl_color(on ? FL_BLACK : Rgb(kShadowGray));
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
          fl_line(bx + 3, by + 5 + i, bx + 5, by + 7 + i);
          fl_line(bx + 5, by + 7 + i, bx + 9, by + 3 + i);
        }
      }
    }
    draw_label(x() + 16, y(), w() - 16, h(), FL_ALIGN_LEFT | FL_ALIGN_INSIDE | FL_ALIGN_WRAP | FL_ALIGN_CLIP);
    if (Fl::focus() == this && label() && *label()) {
      fl_font(labelfont(), labelsize());
      int tw = w() - 18, th = 0;
      fl_measure(label(), tw, th, 0);
      fl_line_style(FL_DOT);
      fl_color(FL_BLACK);
      fl_rect(x() + 14, y() + (h() - th) / 2 - 1, std::min(tw + 4, w() - 14), th + 2);
      fl_line_style(0);
    }
  }
};

class PushButtonView final : public ControlView {
 public:
  PushButtonView(Control& c, Fl_Group* g, int ox, int oy) : ControlView(c, ox, oy) {
    Rect r = c.GetRectInParent();
    auto* b = new PushButton(serial_, ox + r.left, oy + r.top, r.Width(), r.Height(), c.HasStyle(style::kDefaultButton));
    b->callback([](Fl_Widget*, void* data) {
      UserClicked(SerialOf(data));
    }, SerialData(serial_));
    widget_ = b;
    g->add(b);
  }
  bool UsesLabel() const override { return true; }
};

class OwnerDrawnView final : public ControlView {
 public:
  OwnerDrawnView(Control& c, Fl_Group* g, int ox, int oy) : ControlView(c, ox, oy) {
    Rect r = c.GetRectInParent();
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
      UserClicked(SerialOf(data));
    }, SerialData(serial_));
    widget_ = b;
    g->add(b);
  }
  bool UsesLabel() const override { return true; }
  void SyncKind(Control& c) override {
    auto* b = static_cast<Fl_Button*>(widget_);
    if (Fl::pushed() == b) return;  // the press shows until the release; the click then sets the state
    int want = c.GetCheck() != 0 ? 1 : 0;
    if (b->value() != want) b->value(want);
  }
};

}  // namespace

std::unique_ptr<ControlView> CreateButtonView(Control& c, Fl_Group* g, int ox, int oy) {
  switch (c.Kind()) {
    case ControlKind::PushButton:
      if (c.HasStyle(style::kOwnerDraw)) return std::make_unique<OwnerDrawnView>(c, g, ox, oy);
      return std::make_unique<PushButtonView>(c, g, ox, oy);
    case ControlKind::CheckBox: return std::make_unique<CheckView<false>>(c, g, ox, oy);
    case ControlKind::RadioButton: return std::make_unique<CheckView<true>>(c, g, ox, oy);
    default: return nullptr;
  }
}

}  // namespace platform::ui::fltk
