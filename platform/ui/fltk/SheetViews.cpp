// The property sheet's tabs and the frame around its page area.
#include "platform/ui/fltk/Views.h"

#include <string>
#include <vector>

#include <FL/Fl.H>
#include <FL/fl_draw.H>

#include "platform/ui/Input.h"
#include "platform/ui/Ui.h"
#include "platform/ui/fltk/Widgets.h"

namespace platform::ui::fltk {
namespace {

// The sheet's tabs, and the raised frame around the page area below them.
class SheetTabs final : public Fl_Widget {
 public:
  // Keeps serials, not pointers. Sheet() looks the sheet up again on every call and returns
  // nullptr once it is gone, and draw and handle then do nothing. The widget covers both the tab
  // row, which is tabHeight_ high, and the page frame below it.
  SheetTabs(std::uint64_t serial, const PropertySheet* sheet, int x, int y, int w, int h, int tabHeight)
      : Fl_Widget(x, y, w, h), serial_(serial), sheetSerial_(sheet->Serial()), tabHeight_(tabHeight) {
    box(FL_NO_BOX);
  }
  PropertySheet* Sheet() const { return dynamic_cast<PropertySheet*>(detail::FindWindowBySerial(sheetSerial_)); }

  // Spans are laid out again on every draw with the current font. Inactive tabs are drawn first
  // and the active one last, so its wider shape overlaps its neighbours and the frame's top line.
  void draw() override {
    PropertySheet* sheet = Sheet();
    if (!sheet) return;
    fl_color(Rgb(kFaceGray));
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

    fl_font(FL_HELVETICA, FL_NORMAL_SIZE);
    Layout(*sheet);
    int active = sheet->GetActiveIndex();
    for (int i = 0; i < static_cast<int>(tabs_.size()); ++i)
      if (i != active) DrawTab(i, false);
    if (active >= 0 && active < static_cast<int>(tabs_.size())) DrawTab(active, true);
  }

  int handle(int event) override {
    switch (event) {
      case FL_PUSH: {
        // A press below the tab row returns 0 and is not taken. A press on a tab takes focus only
        // when visible focus is enabled; a press in the tab row outside every tab returns 0.
        if (Fl::event_y() >= y() + tabHeight_) return 0;
        PropertySheet* sheet = Sheet();
        if (!sheet) return 0;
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
        UserFocused(serial_);
        redraw();
        return 1;
      case FL_UNFOCUS:
        redraw();
        return 1;
      // Left and Right move one tab and stop at either end without wrapping. The key is consumed
      // even when no move happens.
      case FL_KEYBOARD:
        if (Fl::event_key() == FL_Left || Fl::event_key() == FL_Right) {
          if (PropertySheet* sheet = Sheet()) {
            int n = sheet->GetPageCount();
            int step = Fl::event_key() == FL_Right ? 1 : -1;
            int next = sheet->GetActiveIndex() + step;
            if (n > 0 && next >= 0 && next < n) Go(next);
          }
          return 1;
        }
        return 0;
      default:
        return Fl_Widget::handle(event);
    }
  }

  // Reports the choice with the sheet's serial. The active page is not changed here; the redraw
  // follows when the view next syncs.
  void Go(int index) { UserChoseTab(sheetSerial_, index); }

 private:
  struct Span {
    int left, right;
    std::string caption;
  };

  // Spans start 2 pixels in from the left edge, and each is its caption's width plus 12. For
  // example, captions 40 and 55 pixels wide at x=0 give [2,54) and [54,121).
  void Layout(PropertySheet& sheet) {
    tabs_.clear();
    int tx = x() + 2;
    for (int i = 0; i < sheet.GetPageCount(); ++i) {
      std::string caption = ToLabel(sheet.GetPage(i)->Caption());
      int tw = static_cast<int>(fl_width(caption.c_str())) + 12;
      tabs_.push_back(Span{tx, tx + tw, caption});
      tx += tw;
    }
  }

  // The active tab extends 2 pixels further on each side and runs from the widget's top to the
  // bottom of the tab row, covering the frame's top line. Inactive tabs start 2 pixels lower and
  // stop 1 pixel short. A dotted rectangle around the caption marks focus on the active tab.
  void DrawTab(int i, bool active) {
    const Span& s = tabs_[i];
    int left = s.left - (active ? 2 : 0), right = s.right - 1 + (active ? 2 : 0);
    int top = y() + (active ? 0 : 2), bottom = y() + tabHeight_ - (active ? 0 : 1);
    fl_color(Rgb(kFaceGray));
    fl_rectf(left, top, right - left + 1, bottom - top);
    fl_color(Rgb(kHighlight));
    fl_line(left, bottom - 1, left, top + 2);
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
      int fx = s.left + (s.right - s.left - tw) / 2 - 2;
      fl_line_style(FL_DOT);
      fl_rect(fx, ty + 1, tw + 4, bottom - ty - 3);
      fl_line_style(0);
    }
  }

  // The tab control's own serial, which is reported when the widget takes focus; sheetSerial_
  // names the sheet for lookups and tab choices.
  std::uint64_t serial_;
  std::uint64_t sheetSerial_;
  int tabHeight_;
  std::vector<Span> tabs_;
};

class TabsView final : public ControlView {
 public:
  // The widget runs from the tab control's top to the page area's bottom plus a margin of 3 dialog
  // units. The control's own height, r.Height(), is used only as the tab row height.
  TabsView(Control& c, Fl_Group* g, int ox, int oy, const PropertySheet& sheet) : ControlView(c, ox, oy) {
    Rect r = c.GetRectInParent();
    Rect area = sheet.PageArea();
    Rect margin = DialogUnitsToPixels(0, 0, 3, 3);
    int bottom = area.bottom + margin.Height();
    widget_ = new SheetTabs(serial_, &sheet, ox + r.left, oy + r.top, r.Width(), bottom - r.top, r.Height());
    g->add(widget_);
  }
  int HeightFor(int) const override { return widget_ ? widget_->h() : 0; }
  // The tabs read everything from the sheet when they draw, so syncing only asks for a redraw.
  void SyncKind(Control&) override { widget_->redraw(); }
};

}  // namespace

std::unique_ptr<ControlView> CreateTabsView(Control& c, Fl_Group* g, int ox, int oy, const PropertySheet& sheet) {
  return std::make_unique<TabsView>(c, g, ox, oy, sheet);
}

}  // namespace platform::ui::fltk
