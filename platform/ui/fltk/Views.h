// Widgets that show the window model: one view per control, one per modal
// window (the property sheet or a dialog). A view never changes the model
// from inside FLTK's event handling; it passes the user's input to Input.h,
// which runs it as a task of the message loop.
//
// Internal to the FLTK back end.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <FL/Enumerations.H>
#include <FL/Fl_Double_Window.H>
#include <FL/Fl_Group.H>
#include <FL/Fl_Widget.H>

#include "platform/ui/Input.h"
#include "platform/ui/ItemDelta.h"
#include "platform/ui/PropertySheet.h"
#include "platform/ui/Window.h"

namespace platform::ui::fltk {

// A 0xRRGGBB value as an FLTK colour.
inline Fl_Color Rgb(unsigned rgb) {
  return fl_rgb_color((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
}

// Windows-1252 model text to UTF-8 for FLTK, and back. Labels also get
// FLTK's '@' symbol marker escaped.
std::string ToUtf8(std::string_view cp1252);
std::string ToLabel(std::string_view cp1252);
std::string FromUtf8(std::string_view utf8);

// A control's serial as the user data of an FLTK callback, and back.
inline void* SerialData(std::uint64_t serial) { return reinterpret_cast<void*>(static_cast<std::uintptr_t>(serial)); }
inline std::uint64_t SerialOf(void* data) { return reinterpret_cast<std::uintptr_t>(data); }

// Notes that a frame of the window with this serial was drawn: the first
// one for PSDLG_FIRST_FRAME_FILE, each one as a trace mark (FltkBackend.cpp).
void NoteFrameDrawn(std::uint64_t serial);

// Colours of the classic Windows look.
constexpr unsigned kFaceGray = 0xC0C0C0;    // dialog and button face
constexpr unsigned kShadowGray = 0x808080;  // etched lines, button shadow
constexpr unsigned kHighlight = 0xFFFFFF;   // etched lines, button light edge
constexpr unsigned kSelection = 0x000080;   // selected list item, progress

// Shows one control and passes the user's actions on.
class ControlView {
 public:
  virtual ~ControlView();
  // Creates the widgets inside `group` (FLTK coordinates are relative to the
  // top-level window; `originX/Y` is the control's parent's position there).
  static std::unique_ptr<ControlView> Create(Control& control, Fl_Group* group, int originX, int originY,
                                             const PropertySheet* sheet);
  // Brings the widgets up to the control's state.
  void Sync(Control& control, bool redrawOwnerDrawn);
  Fl_Widget* Widget() const { return widget_; }
  // The widget that takes the keyboard focus for the control.
  virtual Fl_Widget* FocusWidget() const { return widget_; }
  // The control's list changed (`change.IsItems()`); the widget follows at
  // the next Sync, one line at a time where the model named the item.
  void NoteItems(const Control& control, const Change& change);

 protected:
  ControlView(Control& control, int originX, int originY);
  virtual void SyncKind(Control& control) {}
  // Whether the widget shows the control's text as its label.
  virtual bool UsesLabel() const { return false; }
  // Height of the widget for a template rectangle (drop-down lists are as
  // high as their closed box).
  virtual int HeightFor(int templateHeight) const { return templateHeight; }

 public:
  using ItemEdit = ui::ItemEdit;
  using ItemDelta = ui::ItemDelta;

 protected:
  ItemDelta TakeItemDelta();

  std::uint64_t serial_;
  Fl_Widget* widget_ = nullptr;  // owned by the group it sits in
  int originX_, originY_;
  Rect rect_{-1, -1, -1, -1};
  std::string label_;
  bool labelSet_ = false;
  int shown_ = -1;
  int enabled_ = -1;
  ItemChanges itemChanges_;
};

// The views of each kind of control (ButtonViews.cpp, EditViews.cpp,
// ListViews.cpp, RangeViews.cpp, StaticViews.cpp, SheetViews.cpp).
std::unique_ptr<ControlView> CreateButtonView(Control& control, Fl_Group* group, int originX, int originY);
std::unique_ptr<ControlView> CreateEditView(Control& control, Fl_Group* group, int originX, int originY);
std::unique_ptr<ControlView> CreateListView(Control& control, Fl_Group* group, int originX, int originY);
std::unique_ptr<ControlView> CreateRangeView(Control& control, Fl_Group* group, int originX, int originY);
std::unique_ptr<ControlView> CreateStaticView(Control& control, Fl_Group* group, int originX, int originY);
std::unique_ptr<ControlView> CreateTabsView(Control& control, Fl_Group* group, int originX, int originY,
                                            const PropertySheet& sheet);

// The FLTK window of a modal window, with its control views.
class TopView {
 public:
  explicit TopView(Window& model);
  ~TopView();
  TopView(const TopView&) = delete;
  TopView& operator=(const TopView&) = delete;

  Window* Model() const;
  Fl_Double_Window* FlWindow() const { return window_; }
  // Creates the views of controls that appeared, drops those that went, and
  // brings every widget up to its control's state.
  void Sync(bool redrawOwnerDrawn);
  // Gives the FLTK focus to the widget of the model's focus control.
  void ShowFocus(Control* focus);
  // The control whose widget (or one of its parts) is `widget`, or nullptr.
  Control* ControlOfWidget(Fl_Widget* widget) const;
  // Passes a list change of one of its controls to the control's view.
  void NoteItems(const Control& control, const Change& change);

 private:
  void SyncControl(Control& control, Fl_Group* group, int originX, int originY, bool redraw);

  std::uint64_t serial_;
  Fl_Double_Window* window_;
  std::string title_;  // UTF-8, kept alive for the window's label
  Fl_Widget* pageFrame_ = nullptr;
  std::map<std::uint64_t, Fl_Group*> pageGroups_;
  std::map<std::uint64_t, std::unique_ptr<ControlView>> views_;
};

}  // namespace platform::ui::fltk
