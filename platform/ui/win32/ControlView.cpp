// The view of one control: the parts every kind shares (position, text,
// shown, enabled, list changes), and the choice of the kind's view.
#include "platform/ui/win32/Win32.h"

#include "platform/ui/Dialog.h"
#include "platform/ui/Ui.h"
#include "platform/ui/win32/Views.h"

namespace platform::ui::win32 {

ControlView::~ControlView() {
  if (!hwnd_) return;
  // No notification of the window's end reaches the view being destroyed.
  ::SetWindowLongPtrW(hwnd_, GWLP_USERDATA, 0);
  ::DestroyWindow(hwnd_);
}

ControlView* ControlView::OfWindow(HWND hwnd) {
  for (int depth = 0; hwnd && depth < 3; ++depth, hwnd = ::GetParent(hwnd))
    if (auto* view = reinterpret_cast<ControlView*>(::GetWindowLongPtrW(hwnd, GWLP_USERDATA))) {
      wchar_t cls[32] = {};
      ::GetClassNameW(hwnd, cls, 32);
      // The back end's own windows keep other things there.
      if (lstrcmpW(cls, kTopClass) != 0 && lstrcmpW(cls, kPageClass) != 0) return view;
      return nullptr;
    }
  return nullptr;
}

namespace {

// Whether the dialog manager's group (what the arrow keys move in) starts
// at `c`: where the template marks a group, and also where a run of radio
// buttons begins and where it ends, so that the arrows stay among the
// buttons the model checks and clears together.
bool StartsGroup(const Control& c) {
  if (c.HasStyle(style::kGroup)) return true;
  auto* dialog = dynamic_cast<const Dialog*>(c.GetParent());
  if (!dialog) return false;
  const Control* before = nullptr;
  for (const auto& other : dialog->Controls()) {
    if (other.get() == &c) break;
    before = other.get();
  }
  if (!before) return false;
  return (c.Kind() == ControlKind::RadioButton) != (before->Kind() == ControlKind::RadioButton);
}

}  // namespace

HWND ControlView::Make(const wchar_t* cls, DWORD style, DWORD exStyle, HWND parent, Control& c, int height) {
  Rect r = c.GetRectInParent();
  rect_ = r;
  int id = c.GetDlgCtrlID() > 0 ? c.GetDlgCtrlID() : 0xFFFF;
  if (StartsGroup(c)) style |= WS_GROUP;
  hwnd_ = ::CreateWindowExW(exStyle, cls, L"", style | WS_CHILD, r.left, r.top, r.Width(),
                            height >= 0 ? height : r.Height(), parent,
                            reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), ::GetModuleHandleW(nullptr), nullptr);
  if (hwnd_) {
    ::SetWindowLongPtrW(hwnd_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    ::SendMessageW(hwnd_, WM_SETFONT, reinterpret_cast<WPARAM>(DialogFont()), FALSE);
  }
  return hwnd_;
}

void ControlView::Focused() {
  if (Syncing()) return;
  // A mouse press on a button: the click it ends in moves the model's focus
  // itself, in the same step as the click. Moved apart, the focus change
  // could start work that waits in the loop (a printer query on leaving an
  // edit) with the window disabled, and the click, arriving meanwhile,
  // would be dropped.
  auto* control = dynamic_cast<Control*>(detail::FindWindowBySerial(serial_));
  if (control && control->IsButton() && (::GetKeyState(VK_LBUTTON) & 0x8000)) {
    DeferButtonFocus(serial_);
    return;
  }
  UserFocused(serial_);
}

std::unique_ptr<ControlView> ControlView::Create(Control& c, HWND parent, const PropertySheet* sheet) {
  std::unique_ptr<ControlView> view;
  switch (c.Kind()) {
    case ControlKind::Static:
    case ControlKind::GroupBox:
    case ControlKind::Picture:
    case ControlKind::DateTimePicker: view = CreateStaticView(c, parent); break;
    case ControlKind::PushButton:
    case ControlKind::CheckBox:
    case ControlKind::RadioButton: view = CreateButtonView(c, parent); break;
    case ControlKind::Edit: view = CreateEditView(c, parent); break;
    case ControlKind::DropDownList:
    case ControlKind::DropDownCombo:
    case ControlKind::ListBox: view = CreateListView(c, parent); break;
    case ControlKind::UpDown:
    case ControlKind::ProgressBar: view = CreateRangeView(c, parent); break;
    case ControlKind::TabControl:
      if (sheet) view = CreateTabsView(c, parent, *sheet);
      break;
  }
  if (view && !view->hwnd_) view.reset();
  return view;
}

void ControlView::NoteItems(const Control& control, const Change& change) { itemChanges_.Note(control, change); }

ControlView::ItemDelta ControlView::TakeItemDelta() { return itemChanges_.Take(); }

void ControlView::Sync(Control& c, bool redrawOwnerDrawn) {
  Rect r = c.GetRectInParent();
  if (r != rect_ && c.Kind() != ControlKind::TabControl) {
    rect_ = r;
    ::MoveWindow(hwnd_, r.left, r.top, r.Width(), HeightFor(r.Height()), TRUE);
  }
  if (UsesText()) {
    std::string text = c.GetWindowText();
    if (!textSet_ || text != text_) {
      text_ = text;
      textSet_ = true;
      // The user's own typing, taken by the model, is left alone: setting
      // it again would move the caret to the start.
      if (WindowText(hwnd_) != text) ::SetWindowTextW(hwnd_, Wide(text).c_str());
    }
  }
  int enabled = c.IsWindowEnabled() ? 1 : 0;
  if (enabled != enabled_) {
    enabled_ = enabled;
    ::EnableWindow(hwnd_, enabled);
  }
  SyncKind(c);
  int shown = c.IsShown() ? 1 : 0;
  if (shown != shown_) {
    shown_ = shown;
    ::ShowWindow(hwnd_, shown ? SW_SHOWNA : SW_HIDE);
  }
  if (redrawOwnerDrawn && c.Kind() == ControlKind::PushButton && c.HasStyle(style::kOwnerDraw))
    ::InvalidateRect(hwnd_, nullptr, FALSE);
}

}  // namespace platform::ui::win32
