// Views of controls the user does not change: static texts, group boxes, pictures and
// date/time pickers.
#include "platform/ui/fltk/Views.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include <FL/Fl.H>
#include <FL/Fl_Box.H>
#include <FL/fl_draw.H>

#include "platform/ui/Input.h"
#include "platform/ui/Ui.h"
#include "platform/ui/fltk/Widgets.h"

namespace platform::ui::fltk {
namespace {

// A group box as Windows draws it: an etched frame whose top line runs
// through the middle of the caption.
class GroupFrame final : public Fl_Widget {
 public:
  GroupFrame(int x, int y, int w, int h) : Fl_Widget(x, y, w, h) { box(FL_NO_BOX); }
  void draw() override {
    fl_font(labelfont(), labelsize());
    int textH = fl_height();
    int top = y() + textH / 2;
    int bottom = y() + h() - 1, right = x() + w() - 1;
    fl_color(Rgb(kShadowGray));
    fl_rect(x(), top, w() - 1, bottom - top);
    fl_color(Rgb(kHighlight));
    fl_line(x() + 1, top + 1, right - 1, top + 1);
    fl_line(x() + 1, top + 1, x() + 1, bottom - 1);
    fl_line(x(), bottom, right, bottom);
    fl_line(right, top, right, bottom);
    if (label() && *label()) {
      int tw = 0, th = 0;
      fl_measure(label(), tw, th, 0);
      int tx = x() + 9;
      fl_color(color());
      fl_rectf(tx - 2, y(), std::min(tw + 4, w() - 12), textH);
      fl_color(active_r() ? FL_BLACK : Rgb(kShadowGray));
      fl_push_clip(x(), y(), w() - 4, textH);
      fl_draw(label(), tx, y(), tw, textH, FL_ALIGN_LEFT | FL_ALIGN_INSIDE, nullptr, 0);
      fl_pop_clip();
    }
  }
};

// The pixels of a picture control.
class PictureBox final : public Fl_Widget {
 public:
  PictureBox(int x, int y, int w, int h) : Fl_Widget(x, y, w, h) { box(FL_NO_BOX); }
  void SetBitmap(const Bitmap* bitmap) {
    rgb_.clear();
    bw_ = bh_ = 0;
    if (bitmap && bitmap->width > 0 && bitmap->height > 0 &&
        bitmap->pixels.size() >= static_cast<size_t>(bitmap->width) * bitmap->height) {
      bw_ = bitmap->width;
      bh_ = bitmap->height;
      rgb_.resize(static_cast<size_t>(bw_) * bh_ * 3);
      for (size_t i = 0; i < static_cast<size_t>(bw_) * bh_; ++i) {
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
    fl_draw_image(rgb_.data(), x(), y(), bw_, bh_, 3);
    fl_pop_clip();
  }

 private:
  std::vector<unsigned char> rgb_;
  int bw_ = 0, bh_ = 0;
};

// Static text: the text starts at the control's left edge and wraps at
// its right edge, as Windows lays it out (FLTK would inset it).
class StaticText final : public Fl_Box {
 public:
  StaticText(int x, int y, int w, int h) : Fl_Box(x, y, w, h) {}
  void draw() override {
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

class PictureView final : public ControlView {
 public:
  PictureView(Control& c, Fl_Group* g, int ox, int oy) : ControlView(c, ox, oy) {
    Rect r = c.GetRectInParent();
    widget_ = new PictureBox(ox + r.left, oy + r.top, r.Width(), r.Height());
    g->add(widget_);
  }
  void SyncKind(Control& c) override {
    if (c.GetBitmap() == bitmap_) return;
    bitmap_ = c.GetBitmap();
    static_cast<PictureBox*>(widget_)->SetBitmap(bitmap_.get());
    if (bitmap_) {  // the control takes the bitmap's size, as a bitmap static does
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

}  // namespace

std::unique_ptr<ControlView> CreateStaticView(Control& c, Fl_Group* g, int ox, int oy) {
  switch (c.Kind()) {
    case ControlKind::Static: return std::make_unique<StaticView>(c, g, ox, oy);
    case ControlKind::GroupBox: return std::make_unique<GroupBoxView>(c, g, ox, oy);
    case ControlKind::Picture: return std::make_unique<PictureView>(c, g, ox, oy);
    case ControlKind::DateTimePicker: return std::make_unique<PlainView>(c, g, ox, oy);
    default: return nullptr;
  }
}

}  // namespace platform::ui::fltk
