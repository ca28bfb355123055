// Views of edit fields: single-line, multi-line, and read-only centred text.
#include "platform/ui/fltk/Views.h"

#include <string>
#include <string_view>

#include <FL/Fl.H>
#include <FL/Fl_Box.H>
#include <FL/Fl_Input.H>
#include <FL/Fl_Multiline_Input.H>

#include "platform/ui/Input.h"
#include "platform/ui/Ui.h"
#include "platform/ui/fltk/Widgets.h"

namespace platform::ui::fltk {
namespace {

// A CR is dropped only when an LF follows it: "a\r\nb" becomes "a\nb", while a lone "\r" is kept.
std::string Normalize(std::string_view text) {  // CR LF as LF for multi-line widgets
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i)
    if (!(text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')) out += text[i];
  return out;
}

// This is the reverse direction for text read from the widget: every LF gets a CR before it, so
// "a\nb" becomes "a\r\nb".
std::string WithCrLf(std::string_view text) {
  std::string out;
  for (char ch : text) {
    if (ch == '\n') out += '\r';
    out += ch;
  }
  return out;
}

// W is the FLTK input class. With FL_WHEN_CHANGED, every edit runs the callback, which hands the
// whole text to UserTyped under the control's serial.
template <class W>
class EditView final : public ControlView {
 public:
  EditView(Control& c, Fl_Group* g, int ox, int oy) : ControlView(c, ox, oy) {
    Rect r = c.GetRectInParent();
    auto* e = new EditWidget<W>(serial_, ox + r.left, oy + r.top, r.Width(), r.Height(), c.HasStyle(style::kDigitsOnly));
    e->box(FL_DOWN_BOX);
    e->textsize(FL_NORMAL_SIZE);
    e->selection_color(Rgb(kSelection));
    e->when(FL_WHEN_CHANGED);
    if (c.HasStyle(style::kMultiLine)) e->wrap(1);  // multi-line edits break long lines at words
    e->callback([](Fl_Widget* w, void* data) {
      // The widget's UTF-8 text goes back with CR LF line ends and in the program's code page.
      // SyncKind undoes both with ToUtf8 and Normalize before comparing.
      std::string text = FromUtf8(WithCrLf(static_cast<Fl_Input_*>(w)->value()));
      UserTyped(SerialOf(data), std::move(text));
    }, SerialData(serial_));
    widget_ = e;
    g->add(e);
  }
  // Every setter is guarded by a comparison. When the model echoes back what the user just typed,
  // the value equals the widget's own, and the widget is left alone.
  void SyncKind(Control& c) override {
    auto* e = static_cast<Fl_Input_*>(widget_);
    bool readOnly = c.HasStyle(style::kReadOnly);
    if (e->readonly() != (readOnly ? 1 : 0)) e->readonly(readOnly ? 1 : 0);
    // The face is grey when the field is read-only or disabled, and white otherwise.
    Fl_Color face = readOnly || !c.IsWindowEnabled() ? Rgb(kFaceGray) : FL_WHITE;
    if (e->color() != face) {
      e->color(face);
      e->redraw();
    }
    // A limit of 0 or less leaves the widget's maximum size as it is.
    if (c.GetLimitText() > 0 && e->maximum_size() != c.GetLimitText()) e->maximum_size(c.GetLimitText());
    std::string want = Normalize(ToUtf8(c.GetWindowText()));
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
    // The text area is inset by the box frame plus one pixel on each side.
    const int dx = Fl::box_dx(box()) + 1, dy = Fl::box_dy(box()) + 1;
    draw_label(x() + dx, y() + dy, w() - 2 * dx, h() - 2 * dy, align());
  }
};

class CentredEditView final : public ControlView {
 public:
  // This view has no callback and holds its text as the widget's label.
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
    // The label is compared in its converted form (code page to UTF-8, '@' doubled, CR LF as LF),
    // so an unchanged text causes no redraw.
    std::string want = Normalize(ToLabel(c.GetWindowText()));
    if (labelSet_ && want == label_) return;
    label_ = want;
    labelSet_ = true;
    widget_->copy_label(want.c_str());
    widget_->redraw();
  }
};

}  // namespace

std::unique_ptr<ControlView> CreateEditView(Control& c, Fl_Group* g, int ox, int oy) {
  // All three styles are needed for the centred box; a multi-line edit without them becomes a
  // multi-line input, and any other edit a single-line one.
  if (c.HasStyle(style::kMultiLine) && c.HasStyle(style::kCentered) && c.HasStyle(style::kReadOnly))
    return std::make_unique<CentredEditView>(c, g, ox, oy);
  if (c.HasStyle(style::kMultiLine)) return std::make_unique<EditView<Fl_Multiline_Input>>(c, g, ox, oy);
  return std::make_unique<EditView<Fl_Input>>(c, g, ox, oy);
}

}  // namespace platform::ui::fltk
