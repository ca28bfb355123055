// The FLTK window of a modal window (the property sheet or a dialog): its
// pages and control views, kept up to the model.
#include "platform/ui/fltk/Views.h"

#include <algorithm>

#include <FL/Fl.H>
#include <FL/Fl_Double_Window.H>
#include <FL/Fl_Group.H>

#include "platform/ui/Dialog.h"
#include "platform/ui/Input.h"
#include "platform/ui/Ui.h"

namespace platform::ui::fltk {

// ---- TopView ----

namespace {

// The window of a sheet or dialog: its keys and its close box go to
// Input.h, and the first finished frame is noted.
class TopWindow final : public Fl_Double_Window {
 public:
  // The window's callback runs when its close box is used, and it goes to PressCloseBox.
  TopWindow(std::uint64_t serial, int w, int h) : Fl_Double_Window(w, h), serial_(serial) {
    color(Rgb(kFaceGray));
    callback([](Fl_Widget*, void*) { PressCloseBox(); });
  }
  // Escape, F1, both Enter keys and Tab are offered to PressKey together with the Ctrl and Shift
  // state. Keys that PressKey does not take fall through to FLTK's default handling. FL_SHORTCUT
  // is checked too because it carries keys that the focused widget did not take.
  int handle(int event) override {
    if (event == FL_KEYBOARD || event == FL_SHORTCUT) {
      const int state = Fl::event_state();
      const bool ctrl = (state & FL_CTRL) != 0, shift = (state & FL_SHIFT) != 0;
      switch (Fl::event_key()) {
        case FL_Escape:
          if (PressKey(serial_, Key::Escape, ctrl, shift)) return 1;
          break;
        case FL_F + 1:
          if (PressKey(serial_, Key::F1, ctrl, shift)) return 1;
          break;
        case FL_Enter:
        case FL_KP_Enter:
          if (PressKey(serial_, Key::Enter, ctrl, shift)) return 1;
          break;
        case FL_Tab:
          if (PressKey(serial_, Key::Tab, ctrl, shift)) return 1;
          break;
        default:
          break;
      }
    }
    return Fl_Double_Window::handle(event);
  }
  // NoteFrameDrawn runs after each flush of the double buffer, once the frame is on screen.
  void flush() override {
    Fl_Double_Window::flush();
    NoteFrameDrawn(serial_);
  }

 private:
  std::uint64_t serial_;
};

}  // namespace

// Clearing the current group keeps the new window from being added to any group that is still
// open. Sizes are at least 1 pixel. The first Sync builds every view.
TopView::TopView(Window& model) : serial_(model.Serial()) {
  Rect r = model.GetRectInParent();
  int w = std::max(1, r.Width()), h = std::max(1, r.Height());
  Fl_Group::current(nullptr);
  window_ = new TopWindow(serial_, w, h);
  window_->end();
  title_ = ToUtf8(model.GetWindowText());
  window_->label(title_.c_str());
  Sync(true);
}

// Views and page groups are released before the window is hidden and its deletion deferred with
// Fl::delete_widget.
TopView::~TopView() {
  views_.clear();
  pageGroups_.clear();
  window_->hide();
  Fl::delete_widget(window_);
}

Window* TopView::Model() const { return detail::FindWindowBySerial(serial_); }

// A view is created the first time its control is seen. When Create returns nullptr, the control
// gets no view and creation is tried again on the next sync.
void TopView::SyncControl(Control& control, Fl_Group* group, int originX, int originY, bool redraw) {
  auto it = views_.find(control.Serial());
  if (it == views_.end()) {
    auto* sheet = dynamic_cast<PropertySheet*>(Model());
    auto view = ControlView::Create(control, group, originX, originY, sheet);
    if (!view) return;
    it = views_.emplace(control.Serial(), std::move(view)).first;
    window_->redraw();
  }
  it->second->Sync(control, redraw);
}

// The title is updated and views of controls that are gone are dropped. For a sheet, the tab
// control is synced first, then the pages that are already created, each in its own group, and
// then the OK, Cancel and Help buttons. A dialog's controls go straight into the window.
void TopView::Sync(bool redraw) {
  Window* model = Model();
  if (!model) return;
  std::string title = ToUtf8(model->GetWindowText());
  if (title != title_) {
    title_ = title;
    window_->label(title_.c_str());
  }
  // Views of controls that no longer exist go first.
  std::erase_if(views_, [](const auto& view) { return !detail::FindWindowBySerial(view.first); });
  if (auto* sheet = dynamic_cast<PropertySheet*>(model)) {
    if (Control* tabs = sheet->GetButton(kSheetTabId)) SyncControl(*tabs, window_, 0, 0, redraw);
    for (int i = 0; i < sheet->GetPageCount(); ++i) {
      PropertyPage* page = sheet->GetPage(i);
      if (!page->IsCreated()) continue;
      Rect pr = page->GetRectInParent();
      // A reference into the map, so creating the group also stores it under the page's serial.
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
      if (page->IsShown() != (group->visible() != 0)) {
        if (page->IsShown())
          group->show();
        else
          group->hide();
        window_->redraw();
      }
      for (const auto& control : page->Controls()) SyncControl(*control, group, pr.left, pr.top, redraw);
    }
    for (int id : {kIdOk, kIdCancel, kIdHelp})
      if (Control* button = sheet->GetButton(id)) SyncControl(*button, window_, 0, 0, redraw);
  } else if (auto* dialog = dynamic_cast<Dialog*>(model)) {
    for (const auto& control : dialog->Controls()) SyncControl(*control, window_, 0, 0, redraw);
  }
}

// Focus moves only to a widget that is visible and active, and only when it does not already have
// focus.
void TopView::ShowFocus(Control* focus) {
  if (!focus) return;
  auto it = views_.find(focus->Serial());
  if (it == views_.end()) return;
  Fl_Widget* w = it->second->FocusWidget();
  if (Fl::focus() != w && w->visible_r() && w->active_r()) w->take_focus();
}

// Walks from the widget up through its parents to find the view whose widget contains it. An input
// inside a combo box's group therefore maps to the combo control.
Control* TopView::ControlOfWidget(Fl_Widget* widget) const {
  for (const auto& [serial, view] : views_) {
    for (Fl_Widget* w = widget; w; w = w->parent())
      if (w == view->Widget()) return dynamic_cast<Control*>(detail::FindWindowBySerial(serial));
  }
  return nullptr;
}


// Changes for a control without a view are dropped.
void TopView::NoteItems(const Control& control, const Change& change) {
  if (auto it = views_.find(control.Serial()); it != views_.end()) it->second->NoteItems(control, change);
}

}  // namespace platform::ui::fltk
