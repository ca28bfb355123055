// Real Win32 controls that show the window model: one view per control, one
// per modal window (the property sheet or a dialog). A view never changes the
// model from inside a window procedure; it passes the user's input to
// Input.h, which runs it as a task of the message loop.
//
// Internal to the Win32 back end; include "platform/ui/win32/Win32.h" first.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/Input.h"
#include "platform/ui/ItemDelta.h"
#include "platform/ui/PropertySheet.h"
#include "platform/ui/Window.h"

namespace platform::ui::win32 {

// Windows-1252 model text as UTF-16 for the wide calls, and back (a
// character the code page lacks ends the text there).
std::wstring Wide(std::string_view cp1252);
std::string FromWide(std::wstring_view wide);
// The whole text of a window as Windows-1252.
std::string WindowText(HWND hwnd);

// The dialog font (MS Shell Dlg, 8 points), made once by the back end.
HFONT DialogFont();

// True while the back end writes the model's state into its controls: the
// notifications the controls send back then are echoes, not the user's.
bool Syncing();

// Whether the wait cursor shows over the back end's windows.
bool ShowingWaitCursor();
// Gives the Windows focus back to the model's focus control (a window of
// ours got it, being activated).
void ShowModelFocus();

// The window classes of the back end's own windows (TopView.cpp).
extern const wchar_t kTopClass[];
extern const wchar_t kPageClass[];
void RegisterWindowClasses();

// Shows one control and passes the user's actions on.
class ControlView {
 public:
  virtual ~ControlView();
  // Creates the control's window as a child of `parent`.
  static std::unique_ptr<ControlView> Create(Control& control, HWND parent, const PropertySheet* sheet);
  // Brings the window up to the control's state.
  void Sync(Control& control, bool redrawOwnerDrawn);
  HWND Hwnd() const { return hwnd_; }
  std::uint64_t Serial() const { return serial_; }
  // The control's list changed (`change.IsItems()`); the window follows at
  // the next Sync, one line at a time where the model named the item.
  void NoteItems(const Control& control, const Change& change);

  // Notifications of the control's window, from its parent's procedure.
  virtual void OnCommand(int code) {}
  virtual LRESULT OnNotify(NMHDR* header) { return 0; }
  virtual void OnDrawItem(DRAWITEMSTRUCT* item) {}

  // The view whose window is `hwnd` (or whose child it is), else nullptr.
  static ControlView* OfWindow(HWND hwnd);

  using ItemEdit = ui::ItemEdit;
  using ItemDelta = ui::ItemDelta;

 protected:
  explicit ControlView(Control& control) : serial_(control.Serial()) {}
  // Creates the window of class `cls` at the control's rectangle (`height`
  // replaces the rectangle's height when given) with the dialog font.
  HWND Make(const wchar_t* cls, DWORD style, DWORD exStyle, HWND parent, Control& control, int height = -1);
  virtual void SyncKind(Control& control) {}
  // Whether the window shows the control's text as its own text.
  virtual bool UsesText() const { return false; }
  // Height of the window for a template rectangle (drop-down lists are as
  // high as their open list).
  virtual int HeightFor(int templateHeight) const { return templateHeight; }
  // The user moved the focus to the window (a button pressed with the mouse
  // takes it with its click).
  void Focused();
  ItemDelta TakeItemDelta();

  std::uint64_t serial_;
  HWND hwnd_ = nullptr;
  Rect rect_{-1, -1, -1, -1};
  std::string text_;
  bool textSet_ = false;
  int shown_ = -1;
  int enabled_ = -1;
  ItemChanges itemChanges_;
};

// A button the mouse pressed, whose focus waits for the click (Views of
// buttons call this; the back end settles it when the mouse button is up).
void DeferButtonFocus(std::uint64_t serial);
void ButtonClicked(std::uint64_t serial);
void SettleButtonFocus();

// The views of each kind of control (ButtonViews.cpp, EditViews.cpp,
// ListViews.cpp, RangeViews.cpp, StaticViews.cpp, SheetViews.cpp).
std::unique_ptr<ControlView> CreateButtonView(Control& control, HWND parent);
std::unique_ptr<ControlView> CreateEditView(Control& control, HWND parent);
std::unique_ptr<ControlView> CreateListView(Control& control, HWND parent);
std::unique_ptr<ControlView> CreateRangeView(Control& control, HWND parent);
std::unique_ptr<ControlView> CreateStaticView(Control& control, HWND parent);
std::unique_ptr<ControlView> CreateTabsView(Control& control, HWND parent, const PropertySheet& sheet);

// The top-level window of a modal window, with its pages and control views.
class TopView {
 public:
  TopView(Window& model, HWND owner);
  ~TopView();
  TopView(const TopView&) = delete;
  TopView& operator=(const TopView&) = delete;

  Window* Model() const;
  std::uint64_t Serial() const { return serial_; }
  HWND Hwnd() const { return hwnd_; }
  // Creates the views of controls that appeared, drops those that went, and
  // brings every window up to its control's state.
  void Sync(bool redrawOwnerDrawn);
  // Gives the Windows focus to the window of the model's focus control.
  void ShowFocus(Control* focus);
  // Passes a list change of one of its controls to the control's view.
  void NoteItems(const Control& control, const Change& change);

 private:
  void SyncControl(Control& control, HWND parent, bool redraw);

  std::uint64_t serial_;
  HWND hwnd_;
  std::string title_;
  std::map<std::uint64_t, HWND> pages_;
  std::map<std::uint64_t, std::unique_ptr<ControlView>> views_;
};

}  // namespace platform::ui::win32
