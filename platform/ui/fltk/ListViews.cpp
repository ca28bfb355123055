// Views of lists: drop-down lists, editable combo boxes and list boxes.
#include "platform/ui/fltk/Views.h"

#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include <FL/Fl.H>
#include <FL/Fl_Choice.H>
#include <FL/Fl_Hold_Browser.H>
#include <FL/Fl_Input.H>
#include <FL/Fl_Menu_Button.H>
#include <FL/Fl_Menu_Item.H>
#include <FL/fl_draw.H>

#include "platform/ui/Input.h"
#include "platform/ui/Ui.h"
#include "platform/ui/fltk/Widgets.h"

namespace platform::ui::fltk {
namespace {

// Converts the text to UTF-8 and doubles every '&' and '@', so that menus show these characters
// literally. For example, "R&D @ home" becomes "R&&D @@ home".
std::string MenuEscape(std::string_view cp1252) {
  std::string utf8 = ToUtf8(cp1252), out;
  for (char ch : utf8) {
    if (ch == '&' || ch == '@') out += ch;  // shown as they are, not as shortcut or symbol marks
    out += ch;
  }
  return out;
}

// Draws a small black triangle pointing down, centred in the box.
void DrawDownArrow(int x, int y, int w, int h, bool active) {
  // The triangle is 8 pixels wide and 4 high, centred on the box. For a 16×20 box at 0,0, cx=8 and
  // cy=10, so the base runs from (4,8) to (12,8) and the tip is at (8,12).
  int cx = x + w / 2, cy = y + h / 2;
  fl_color(active ? FL_BLACK : Rgb(kShadowGray));
  fl_polygon(cx - 4, cy - 2, cx + 4, cy - 2, cx, cy + 2);
}

// A drop-down list as Windows draws it: a white field with the chosen item
// and an arrow button at its right.
class DropDown final : public Hook<Fl_Choice> {
 public:
  // FL_WHEN_NOT_CHANGED together with FL_WHEN_RELEASE makes the callback fire even when the user
  // picks the item that is already chosen, so a repeated pick still reaches UserPicked.
  DropDown(std::uint64_t serial, int x, int y, int w, int h) : Hook(serial, x, y, w, h) {
    box(FL_DOWN_BOX);
    down_box(FL_FLAT_BOX);
    color(FL_WHITE);
    selection_color(Rgb(kSelection));
    when(FL_WHEN_RELEASE | FL_WHEN_NOT_CHANGED);
  }
  // Replaces Fl_Choice's own drawing. The arrow button is kArrowWidth wide and inset 2 pixels from
  // the top, bottom and right. The text area is filled with the selection colour while the widget
  // has focus, and its text is then white; an inactive widget draws gray text.
  void draw() override {
    bool on = active_r();
    draw_box(FL_DOWN_BOX, x(), y(), w(), h(), on ? FL_WHITE : Rgb(kFaceGray));
    int bx = x() + w() - kArrowWidth - 2, by = y() + 2, bh = h() - 4;
    draw_box(FL_UP_BOX, bx, by, kArrowWidth, bh, Rgb(kFaceGray));
    DrawDownArrow(bx, by, kArrowWidth, bh, on);
    // The text area starts 3 pixels inside the field and stops 1 pixel short of the arrow button.
    // For example, with x=0, w=100 and kArrowWidth=16, bx=82 and tw=78.
    int tx = x() + 3, ty = y() + 3, tw = bx - tx - 1, th = h() - 6;
    bool focused = Fl::focus() == this;
    if (focused) {
      fl_color(Rgb(kSelection));
      fl_rectf(tx, ty, tw, th);
    }
    // When nothing is chosen, or the chosen item has no label, only the field and the arrow are
    // drawn.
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
    visible_focus(0);
  }
  void draw() override {
    draw_box(FL_UP_BOX, x(), y(), w(), h(), color());
    DrawDownArrow(x(), y(), w(), h(), active_r());
  }
  // A press on a non-empty menu drops the list below the whole combo box, the parent group,
  // instead of below the arrow. picked() then sets the value and runs the callback. The press is
  // consumed even when the list is dismissed without a choice. An empty menu falls through to the
  // default handling.
  int handle(int event) override {
    if (event == FL_PUSH && menu() && menu()->text) {
      Fl_Widget* box = parent();
      const Fl_Menu_Item* m = menu()->pulldown(box->x(), box->y(), box->w(), box->h(), mvalue(), this);
      picked(m);
      return 1;
    }
    return Fl_Menu_Button::handle(event);
  }
};

// The format and column characters are set to control codes, so an '@' or a tab in an item's text
// is shown as text and not read as a format code or a column break.
class ListWidget final : public Hook<Fl_Hold_Browser> {
 public:
  ListWidget(std::uint64_t serial, int x, int y, int w, int h) : Hook(serial, x, y, w, h) {
    box(FL_DOWN_BOX);
    color(FL_WHITE);
    selection_color(Rgb(kSelection));
    textsize(FL_NORMAL_SIZE);
    format_char('\x01');
    column_char('\x02');
    has_scrollbar(Fl_Browser_::VERTICAL);
  }
};

// Item texts of a list as menu items, built again when the list changed
// (a menu is one array: an item in the middle moves all after it anyway).
class MenuItems {
 public:
  // Keeps the current arrays and returns false when nothing changed. Otherwise it rebuilds every
  // label and one extra zeroed item that ends the menu; three items give four entries, the last
  // with null text. Each item's text points into labels_, so the labels must stay unchanged while
  // a widget uses Items().
  bool Update(const Control& c, const ControlView::ItemDelta& delta) {
    if (delta.Empty()) return false;
    const auto& items = c.Items();
    labels_.clear();
    labels_.reserve(items.size());
    for (const auto& item : items) labels_.push_back(MenuEscape(item.text));
    items_.assign(labels_.size() + 1, Fl_Menu_Item{});
    for (size_t i = 0; i < labels_.size(); ++i) {
      std::memset(&items_[i], 0, sizeof(Fl_Menu_Item));
      items_[i].text = labels_[i].c_str();
    }
    std::memset(&items_.back(), 0, sizeof(Fl_Menu_Item));
    return true;
  }
  const Fl_Menu_Item* Items() const { return items_.data(); }
  size_t Count() const { return labels_.size(); }

 private:
  std::vector<std::string> labels_;
  std::vector<Fl_Menu_Item> items_;
};

class DropDownView final : public ControlView {
 public:
  // The widget's height comes from HeightFor, which ignores the model's height and uses the closed
  // combo height. The callback skips a negative value, which Fl_Choice reports when no item is
  // chosen.
  DropDownView(Control& c, Fl_Group* g, int ox, int oy) : ControlView(c, ox, oy) {
    Rect r = c.GetRectInParent();
    auto* d = new DropDown(serial_, ox + r.left, oy + r.top, r.Width(), HeightFor(r.Height()));
    d->textsize(FL_NORMAL_SIZE);
    d->callback([](Fl_Widget* w, void* data) {
      int index = static_cast<Fl_Choice*>(w)->value();
      if (index < 0) return;
      UserPicked(SerialOf(data), index);
    }, SerialData(serial_));
    widget_ = d;
    g->add(d);
  }
  int HeightFor(int) const override { return ClosedComboHeight(); }
  // The menu is installed again only when Update rebuilt it. The current selection is then mapped
  // to a menu item. For example, with three items, sel=2 gives menu()+2, while sel=-1 or sel=5
  // gives nullptr and clears the choice. The widget is redrawn only when something changed.
  void SyncKind(Control& c) override {
    auto* d = static_cast<Fl_Choice*>(widget_);
    if (items_.Update(c, TakeItemDelta())) {
      d->menu(items_.Items());
      d->redraw();
    }
    int sel = c.GetCurSel();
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
  // A sunken white group holds the text input and the arrow, each inset 2 pixels. For example,
  // with a width of 120 and kArrowWidth=16, the input is 100 wide and the arrow starts at the
  // group's x+102. The input reports its text on every change, converted from UTF-8; the arrow
  // reports the index that was picked.
  ComboView(Control& c, Fl_Group* g, int ox, int oy) : ControlView(c, ox, oy) {
    Rect r = c.GetRectInParent();
    int h = HeightFor(r.Height());
    auto* group = new Fl_Group(ox + r.left, oy + r.top, r.Width(), h);
    group->box(FL_DOWN_BOX);
    group->color(FL_WHITE);
    input_ = new EditWidget<Fl_Input>(serial_, group->x() + 2, group->y() + 2, r.Width() - kArrowWidth - 4, h - 4, false);
    input_->box(FL_FLAT_BOX);
    input_->textsize(FL_NORMAL_SIZE);
    input_->selection_color(Rgb(kSelection));
    input_->when(FL_WHEN_CHANGED);
    input_->callback([](Fl_Widget* w, void* data) {
      std::string text = FromUtf8(static_cast<Fl_Input*>(w)->value());
      UserTyped(SerialOf(data), std::move(text));
    }, SerialData(serial_));
    arrow_ = new ComboArrow(group->x() + r.Width() - kArrowWidth - 2, group->y() + 2, kArrowWidth, h - 4);
    arrow_->callback([](Fl_Widget* w, void* data) {
      int index = static_cast<Fl_Menu_Button*>(w)->value();
      if (index < 0) return;
      UserPicked(SerialOf(data), index);
    }, SerialData(serial_));
    group->end();
    // If the group is resized, only the input stretches; the arrow keeps its width.
    group->resizable(input_);
    widget_ = group;
    g->add(group);
  }
  // Focus goes to the text input, not to the surrounding group.
  Fl_Widget* FocusWidget() const override { return input_; }
  int HeightFor(int) const override { return ClosedComboHeight(); }
  // A text limit of 0 or less leaves the input's current maximum unchanged. The text is written
  // back only when it differs from what the input already shows. When the control is disabled,
  // both the input and the group turn to the face gray.
  void SyncKind(Control& c) override {
    if (items_.Update(c, TakeItemDelta())) arrow_->menu(items_.Items());
    if (c.GetLimitText() > 0 && input_->maximum_size() != c.GetLimitText()) input_->maximum_size(c.GetLimitText());
    std::string want = ToUtf8(c.GetWindowText());
    if (want != input_->value()) input_->value(want.c_str());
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
  // Fl_Browser::value() counts lines from 1 and returns 0 when nothing is selected, so subtracting
  // 1 turns "no selection" into -1, which the callback skips.
  ListView(Control& c, Fl_Group* g, int ox, int oy) : ControlView(c, ox, oy) {
    Rect r = c.GetRectInParent();
    auto* list = new ListWidget(serial_, ox + r.left, oy + r.top, r.Width(), r.Height());
    list->when(FL_WHEN_CHANGED);
    list->callback([](Fl_Widget* w, void* data) {
      int index = static_cast<Fl_Browser*>(w)->value() - 1;
      if (index < 0) return;
      UserPicked(SerialOf(data), index);
    }, SerialData(serial_));
    widget_ = list;
    g->add(list);
  }
  // A full delta clears the list and refills it. Otherwise the edits are applied one by one in the
  // order given, each index shifted up by one; an insertion at index 0 becomes insert(1, …) and
  // puts the line first.
  void SyncKind(Control& c) override {
    auto* list = static_cast<Fl_Browser*>(widget_);
    ItemDelta delta = TakeItemDelta();
    if (delta.all) {
      list->clear();
      for (const auto& item : c.Items()) list->add(ToUtf8(item.text).c_str());
    } else {
      // FLTK numbers the lines from 1.
      for (const ItemEdit& edit : delta.edits) {
        if (edit.inserted)
          list->insert(edit.index + 1, ToUtf8(edit.text).c_str());
        else
          list->remove(edit.index + 1);
      }
    }
    // A current selection of -1 gives 0, and so does one past the end. For example, curSel 3 in a
    // list of 3 lines gives want=4, which exceeds size() and becomes 0, clearing the selection.
    int want = c.GetCurSel() + 1;
    if (want > list->size()) want = 0;
    if (list->value() != want) {
      if (want > 0)
        list->select(want);
      else
        list->deselect();
    }
  }
};

}  // namespace

// Returns nullptr for any kind other than drop-down lists, combo boxes and list boxes.
std::unique_ptr<ControlView> CreateListView(Control& c, Fl_Group* g, int ox, int oy) {
  switch (c.Kind()) {
    case ControlKind::DropDownList: return std::make_unique<DropDownView>(c, g, ox, oy);
    case ControlKind::DropDownCombo: return std::make_unique<ComboView>(c, g, ox, oy);
    case ControlKind::ListBox: return std::make_unique<ListView>(c, g, ox, oy);
    default: return nullptr;
  }
}

}  // namespace platform::ui::fltk
