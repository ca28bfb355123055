// The view of one control: the parts every kind shares (position, label,
// shown, enabled, list changes), and the choice of the kind's view.
#include "platform/ui/fltk/Views.h"

#include <FL/Fl.H>
#include <FL/Fl_Window.H>

#include "platform/ui/Ui.h"

namespace platform::ui::fltk {

// ---- ControlView ----

ControlView::ControlView(Control& control, int originX, int originY)
    : serial_(control.Serial()), originX_(originX), originY_(originY) {}

// Takes the widget out of its parent group first and redraws that group's window, so the area it
// covered is repainted; Fl::delete_widget then frees the widget once FLTK's current event handling
// has returned.
ControlView::~ControlView() {
  if (!widget_) return;
  if (Fl_Group* parent = widget_->parent()) {
    parent->remove(widget_);
    // The parent's enclosing window is used, or the parent itself when it is the top window.
    if (Fl_Window* w = parent->window() ? parent->window() : parent->as_window()) w->redraw();
  }
  Fl::delete_widget(widget_);
}

// The view is chosen from the control's kind. A TabControl gets a view only when a property sheet
// is given, so without one the result is null. The rectangle is stored at creation, so the first
// Sync resizes nothing unless the model has moved since.
std::unique_ptr<ControlView> ControlView::Create(Control& c, Fl_Group* g, int ox, int oy, const PropertySheet* sheet) {
  std::unique_ptr<ControlView> view;
  switch (c.Kind()) {
    case ControlKind::Static:
    case ControlKind::GroupBox:
    case ControlKind::Picture:
    case ControlKind::DateTimePicker: view = CreateStaticView(c, g, ox, oy); break;
    case ControlKind::PushButton:
    case ControlKind::CheckBox:
    case ControlKind::RadioButton: view = CreateButtonView(c, g, ox, oy); break;
    case ControlKind::Edit: view = CreateEditView(c, g, ox, oy); break;
    case ControlKind::DropDownList:
    case ControlKind::DropDownCombo:
    case ControlKind::ListBox: view = CreateListView(c, g, ox, oy); break;
    case ControlKind::UpDown:
    case ControlKind::ProgressBar: view = CreateRangeView(c, g, ox, oy); break;
    case ControlKind::TabControl:
      if (sheet) view = CreateTabsView(c, g, ox, oy, *sheet);
      break;
  }
  if (view) view->rect_ = c.GetRectInParent();
  return view;
}

void ControlView::NoteItems(const Control& control, const Change& change) { itemChanges_.Note(control, change); }

ControlView::ItemDelta ControlView::TakeItemDelta() { return itemChanges_.Take(); }

// Each piece of cached state (rect_, label_, shown_, enabled_) is compared with the model, and the
// widget is touched only where they differ. The kind's own state follows in SyncKind.
void ControlView::Sync(Control& c, bool redrawOwnerDrawn) {
  Rect r = c.GetRectInParent();
  // Tab controls are never moved or resized here.
  if (r != rect_ && c.Kind() != ControlKind::TabControl) {
    rect_ = r;
    widget_->resize(originX_ + r.left, originY_ + r.top, r.Width(), HeightFor(r.Height()));
    if (widget_->window()) widget_->window()->redraw();
  }
  if (UsesLabel()) {
    std::string text = c.GetWindowText();
    // labelSet_ forces the first assignment even when the text is empty and so equals the default
    // label_.
    if (!labelSet_ || text != label_) {
      label_ = text;
      labelSet_ = true;
      widget_->copy_label(ToLabel(text).c_str());
      if (widget_->window()) widget_->window()->redraw();
    }
  }
  int shown = c.IsShown() ? 1 : 0;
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
  SyncKind(c);
  // Owner-drawn push buttons are repainted on request, because their look is not part of the state
  // compared above.
  if (redrawOwnerDrawn && c.Kind() == ControlKind::PushButton && c.HasStyle(style::kOwnerDraw)) widget_->redraw();
}

}  // namespace platform::ui::fltk
