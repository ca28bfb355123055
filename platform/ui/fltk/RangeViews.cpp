// Views of controls that show a number in a range: up-down controls and progress bars.
#include "platform/ui/fltk/Views.h"

#include <cstring>

#include <FL/Fl.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Group.H>
#include <FL/Fl_Progress.H>

#include "platform/ui/Input.h"
#include "platform/ui/Ui.h"
#include "platform/ui/fltk/Widgets.h"

namespace platform::ui::fltk {
namespace {

// Two buttons split the control's height: the upper one gets the rounded-down half and the lower
// one the rest. For example, a height of 21 gives 10 and 11. Their labels are FLTK arrow symbols.
class UpDownView final : public ControlView {
 public:
  UpDownView(Control& c, Fl_Group* g, int ox, int oy) : ControlView(c, ox, oy) {
    Rect r = c.GetRectInParent();
    auto* group = new Fl_Group(ox + r.left, oy + r.top, r.Width(), r.Height());
    int half = r.Height() / 2;
    auto* up = new Fl_Button(group->x(), group->y(), r.Width(), half, "@-38>");
    auto* down = new Fl_Button(group->x(), group->y() + half, r.Width(), r.Height() - half, "@-32>");
    for (Fl_Button* b : {up, down}) {
      b->box(FL_UP_BOX);
      b->down_box(FL_DOWN_BOX);
      b->color(Rgb(kFaceGray));
      b->labelsize(7);
      b->visible_focus(0);
    }
    // Both buttons share one callback and one data pointer, and it tells them apart by comparing
    // the label with the up button's symbol string. Changing that label therefore means changing
    // this comparison too.
    auto cb = [](Fl_Widget* w, void* data) {
      bool isUp = std::strcmp(w->label(), "@-38>") == 0;
      UserSpun(SerialOf(data), isUp);
    };
    void* data = SerialData(serial_);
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
  // Values are written only when the minimum, maximum or position differ from the widget's. An
  // empty range gets a maximum one above its minimum, so a range of 5..5 is shown as 5..6.
  void SyncKind(Control& c) override {
    auto* p = static_cast<Fl_Progress*>(widget_);
    float lo = static_cast<float>(c.GetRangeLow()), hi = static_cast<float>(c.GetRangeHigh());
    float pos = static_cast<float>(c.GetPos());
    if (p->minimum() != lo || p->maximum() != hi || p->value() != pos) {
      p->minimum(lo);
      p->maximum(hi == lo ? lo + 1 : hi);
      p->value(pos);
    }
  }
};

}  // namespace

// Returns nullptr for kinds other than up-down controls and progress bars.
std::unique_ptr<ControlView> CreateRangeView(Control& c, Fl_Group* g, int ox, int oy) {
  switch (c.Kind()) {
    case ControlKind::UpDown: return std::make_unique<UpDownView>(c, g, ox, oy);
    case ControlKind::ProgressBar: return std::make_unique<ProgressView>(c, g, ox, oy);
    default: return nullptr;
  }
}

}  // namespace platform::ui::fltk
