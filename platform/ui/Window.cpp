/*
 * Implements the model's windows and controls: readable names for kinds and notifications, the
 * base window's text, enabled, visible and rectangle state, and each control's list, range, buddy
 * and notification behaviour. Each state change goes through Changed, which hands the window and
 * the kind of change to detail::NotifyChanged so a back end can mirror it. Windows are registered
 * under a serial when built and unregistered when destroyed, and WindowRef looks that serial up
 * again. Controls report user-level events to their parent's OnControlNotify through SendNotify,
 * which is separate from the Change stream.
 */
#include "platform/ui/Window.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "platform/text/Cp1252.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/Ui.h"

namespace platform::ui {

const char* KindName(ControlKind kind) {
  switch (kind) {
    case ControlKind::Static: return "static text";
    case ControlKind::GroupBox: return "group box";
    case ControlKind::PushButton: return "push button";
    case ControlKind::CheckBox: return "check box";
    case ControlKind::RadioButton: return "radio button";
    case ControlKind::Edit: return "edit";
    case ControlKind::DropDownList: return "drop-down list";
    case ControlKind::DropDownCombo: return "combo box";
    case ControlKind::ListBox: return "list box";
    case ControlKind::UpDown: return "up-down control";
    case ControlKind::ProgressBar: return "progress bar";
    case ControlKind::Picture: return "picture";
    case ControlKind::DateTimePicker: return "date/time picker";
    case ControlKind::TabControl: return "tab control";
  }
  // Reached only for a value outside the listed enumerators.
  return "control";
}

// The same names as KindName, with "an" before "edit" and "up-down control".
const char* KindWithArticle(ControlKind kind) {
  switch (kind) {
    case ControlKind::Static: return "a static text";
    case ControlKind::GroupBox: return "a group box";
    case ControlKind::PushButton: return "a push button";
    case ControlKind::CheckBox: return "a check box";
    case ControlKind::RadioButton: return "a radio button";
    case ControlKind::Edit: return "an edit";
    case ControlKind::DropDownList: return "a drop-down list";
    case ControlKind::DropDownCombo: return "a combo box";
    case ControlKind::ListBox: return "a list box";
    case ControlKind::UpDown: return "an up-down control";
    case ControlKind::ProgressBar: return "a progress bar";
    case ControlKind::Picture: return "a picture";
    case ControlKind::DateTimePicker: return "a date/time picker";
    case ControlKind::TabControl: return "a tab control";
  }
  return "a control";
}

const char* NotifyName(Notify code) {
  switch (code) {
    case Notify::Clicked: return "clicked";
    case Notify::CloseUp: return "close-up";
    case Notify::SelChange: return "selection changed";
    case Notify::TextChanged: return "text changed";
    case Notify::KillFocus: return "focus lost";
    case Notify::DrawItem: return "draw item";
  }
  return "notification";
}

// ---- Window ----

Window::Window(Window* parent, int id) : id_(id), parent_(parent) { detail::RegisterWindow(this, serial_); }

// The focus is cleared before the window leaves the registry, so the focus is not left on this
// window once it is gone.
Window::~Window() {
  detail::ClearFocusIfWithin(this);
  detail::UnregisterWindow(this);
}

void Window::SetWindowText(std::string_view text) {
  text_ = text;
  Changed(Change::Text);
}

void Window::EnableWindow(bool enable) {
  // No Change is reported when the flag already has this value; ShowWindow, SetCheck and
  // SetPressed skip in the same way.
  if (enabled_ == enable) return;
  enabled_ = enable;
  Changed(Change::Enabled);
}

void Window::ShowWindow(bool show) {
  if (shown_ == show) return;
  shown_ = show;
  Changed(Change::Visible);
}

bool Window::IsWindowVisible() const {
  // Any hidden ancestor hides the window: a shown control in a hidden dialog is not visible.
  for (const Window* w = this; w; w = w->parent_)
    if (!w->shown_) return false;
  return true;
}

Rect Window::GetWindowRect() const {
  Rect r = rect_;
  // Adds each ancestor's left and top. For example, (10,20)-(60,40) in a dialog at (100,200) gives
  // (110,220)-(160,240).
  for (const Window* p = parent_; p; p = p->parent_) {
    r.left += p->rect_.left;
    r.right += p->rect_.left;
    r.top += p->rect_.top;
    r.bottom += p->rect_.top;
  }
  return r;
}

void Window::MoveWindow(const Rect& rect) {
  rect_ = rect;
  Changed(Change::Rect);
}

void Window::SetFocus() { detail::SetFocusWindow(this); }

bool Window::HasFocus() const { return GetFocus() == this; }

void Window::Changed(Change what) { detail::NotifyChanged(*this, what); }

WindowRef::WindowRef(Window* window) : serial_(window ? window->Serial() : 0) {}

// A serial of 0 means no window and is never looked up.
Window* WindowRef::Get() const { return serial_ ? detail::FindWindowBySerial(serial_) : nullptr; }

// ---- ComboEdit ----

ComboEdit::ComboEdit(Control* combo) : Window(combo, kComboEditId) {}

// The parent is always the Control that was passed to the constructor.
Control* ComboEdit::Combo() const { return static_cast<Control*>(parent_); }

// ---- Control ----

Control::Control(Window* parent, int id, ControlKind kind, std::uint32_t styles)
    : Window(parent, id), kind_(kind), styles_(styles) {
  // The initial enabled and visible flags come from the style bits, not from the base defaults.
  enabled_ = (styles & style::kDisabled) == 0;
  shown_ = (styles & style::kHidden) == 0;
  // Only an editable combo box owns a separate edit window.
  if (kind == ControlKind::DropDownCombo) comboEdit_ = std::make_unique<ComboEdit>(this);
}

Control::~Control() = default;

bool Control::IsButton() const {
  return kind_ == ControlKind::PushButton || kind_ == ControlKind::CheckBox || kind_ == ControlKind::RadioButton;
}

bool Control::TakesFocus() const {
  switch (kind_) {
    case ControlKind::PushButton:
    case ControlKind::CheckBox:
    case ControlKind::RadioButton:
    case ControlKind::Edit:
    case ControlKind::DropDownList:
    case ControlKind::DropDownCombo:
    case ControlKind::ListBox:
    case ControlKind::DateTimePicker:
    case ControlKind::TabControl:
      return true;
    default:
      return false;
  }
}

std::string Control::GetWindowText() const {
  // With no selection (-1), the bad-index path of GetItemText yields an empty text.
  if (kind_ == ControlKind::DropDownList) return GetItemText(curSel_);
  return text_;
}

void Control::SetWindowText(std::string_view text) {
  // Returns without any Change, so setting a drop-down list's text from code has no effect.
  if (kind_ == ControlKind::DropDownList) return;  // shows its selection only
  text_ = text;
  Changed(Change::Text);
  // TextChanged follows the Change, so the parent's handler sees the new text.
  if (kind_ == ControlKind::Edit) SendNotify(Notify::TextChanged);
}

void Control::SetCheck(int state) {
  if (check_ == state) return;
  check_ = state;
  Changed(Change::Check);
}

int Control::AddString(std::string_view text) {
  if (!IsList()) return kListError;
  // After every item that sorts before or equal to the new one.
  const int index = HasStyle(style::kSorted) ? items_.SortedPosition(text) : items_.Size();
  return InsertString(index, text);
}

int Control::InsertString(int index, std::string_view text) {
  if (!IsList()) return kListError;
  // After mapping -1 to the end, only 0..Size() is accepted; an index equal to Size() appends.
  if (index == -1) index = items_.Size();
  if (index < 0 || index > items_.Size()) return kListError;
  items_.Insert(index, text);
  // Keeps the same item selected. For example, with selection 2, inserting at 2 moves it to 3.
  if (curSel_ >= index) ++curSel_;
  Changed(Change(Change::ItemInserted, index));
  return index;
}

int Control::DeleteString(int index) {
  if (!IsList() || index < 0 || index >= items_.Size()) return kListError;
  items_.Erase(index);
  // Deleting the selected item clears the selection; deleting an earlier item moves the selection
  // up by one.
  if (curSel_ == index)
    curSel_ = -1;
  else if (curSel_ > index)
    --curSel_;
  Changed(Change(Change::ItemDeleted, index));
  // Returns the number of items left, not the deleted index.
  return items_.Size();
}

void Control::ResetContent() {
  if (!IsList()) return;
  items_.Clear();
  curSel_ = -1;
  // A combo box's edit text showed the selection, so it is emptied along with the items.
  if (kind_ == ControlKind::DropDownCombo) text_.clear();
  Changed(Change::Items);
}

int Control::Search(int startAfter, std::string_view text, bool prefix) const {
  const int n = items_.Size();
  if (!IsList() || n == 0) return kListError;
  // An exact search for a text no item has is answered without a walk.
  if (!prefix && !items_.ContainsNoCase(text)) return kListError;
  auto match = [&](const ListItem& candidate) {
    std::string_view item = candidate.text;
    return prefix ? item.size() >= text.size() && text::EqualNoCase1252(item.substr(0, text.size()), text)
                  : text::EqualNoCase1252(item, text);
  };
  // From the item after `startAfter` to the end, then from the start.
  const int start = (startAfter < 0 || startAfter >= n) ? 0 : startAfter + 1;
  int index = items_.FindFrom(start, match);
  if (index < 0 && start > 0) {
    index = items_.FindFrom(0, match);
    if (index >= start) index = -1;
  }
  return index < 0 ? kListError : index;
}

int Control::FindString(int startAfter, std::string_view prefix) const { return Search(startAfter, prefix, true); }

int Control::FindStringExact(int startAfter, std::string_view text) const { return Search(startAfter, text, false); }

int Control::SelectString(int startAfter, std::string_view prefix) {
  int index = FindString(startAfter, prefix);
  if (index == kListError) return kListError;
  return SetCurSel(index);
}

int Control::SetCurSel(int index) {
  if (!IsList()) return kListError;
  bool valid = index >= 0 && index < items_.Size();
  // An out-of-range index, including -1, clears the selection and still reports a Selection
  // change; no notification goes to the parent.
  curSel_ = valid ? index : -1;
  // The combo box's edit text follows the selected item and is emptied when nothing is selected.
  if (kind_ == ControlKind::DropDownCombo) text_ = valid ? items_.At(index).text : std::string();
  Changed(Change::Selection);
  return valid ? index : kListError;
}

std::string Control::GetItemText(int index) const {
  std::string text;
  GetItemText(index, text);
  return text;
}

bool Control::GetItemText(int index, std::string& text) const {
  if (index < 0 || index >= items_.Size()) {
    text.clear();
    return false;
  }
  text = items_.At(index).text;
  return true;
}

std::uint32_t Control::GetItemData(int index) const {
  // A bad index returns the same bits as kListError.
  if (index < 0 || index >= items_.Size()) return 0xFFFFFFFFu;
  return items_.At(index).data;
}

int Control::SetItemData(int index, std::uint32_t data) {
  if (index < 0 || index >= items_.Size()) return kListError;
  items_.SetData(index, data);
  return 0;
}

int Control::ClampPos(int pos) const {
  // Accepts a reversed range. For example, with low 10 and high 0, positions are clamped to 0..10.
  int lo = std::min(low_, high_), hi = std::max(low_, high_);
  return std::clamp(pos, lo, hi);
}

void Control::SetRange(int low, int high) {
  low_ = low;
  high_ = high;
  // The stored position is clamped again into the new range.
  pos_ = ClampPos(pos_);
  Changed(Change::Range);
}

Control* Control::GetBuddy() const {
  auto* dialog = dynamic_cast<Dialog*>(parent_);
  // There is no buddy unless the parent is a Dialog and a nonzero buddy id is set.
  return dialog && buddyId_ ? dialog->GetDlgItem(buddyId_) : nullptr;
}

void Control::SetPos(int pos) {
  pos_ = ClampPos(pos);
  Changed(Change::Position);
  if (kind_ == ControlKind::UpDown) {
    // An edit buddy shows the clamped position in decimal and, through Control::SetWindowText,
    // also sends TextChanged.
    if (Control* buddy = GetBuddy()) buddy->SetWindowText(std::to_string(pos_));
  }
}

int Control::GetPos() const {
  if (kind_ == ControlKind::UpDown) {
    if (Control* buddy = GetBuddy()) {
      const std::string& text = buddy->text_;
      char* end = nullptr;
      long value = text.empty() ? 0 : std::strtol(text.c_str(), &end, 10);
      // The buddy's number counts only if the whole text parsed; an empty text or "12a" falls back
      // to pos_. A parsed value is clamped, so "250" in range 0..100 gives 100.
      if (!text.empty() && *end == '\0') return ClampPos(static_cast<int>(value));
    }
  }
  return pos_;
}

void Control::SetBitmap(std::shared_ptr<const Bitmap> bitmap) {
  bitmap_ = std::move(bitmap);
  // Setting a null bitmap keeps the previous image id.
  if (bitmap_) imageId_ = bitmap_->id;
  Changed(Change::Bitmap);
}

void Control::SetPressed(bool pressed) {
  if (pressed_ == pressed) return;
  pressed_ = pressed;
  // The pressed look is reported as a Check change, which back ends already redraw on.
  Changed(Change::Check);
}

void Control::SendNotify(Notify code, int otherId, DrawItemInfo* draw) {
  // A list box reports selection changes only with the notify style.
  if (kind_ == ControlKind::ListBox && code == Notify::SelChange && !HasStyle(style::kNotify)) return;
  // A control with no parent drops the notification.
  if (!parent_) return;
  Notification n;
  n.id = id_;
  n.code = code;
  n.control = this;
  n.otherId = otherId;
  n.draw = draw;
  parent_->OnControlNotify(n);
}

void DrawOwnerDrawn(Control& control, DrawContext& dc) {
  // The info exists only for the duration of this call, so a DrawItem handler must not keep the
  // pointer it receives. The rectangle is in client coordinates, starting at (0,0).
  DrawItemInfo info;
  info.dc = &dc;
  info.rect = control.GetClientRect();
  info.pressed = control.IsPressed();
  info.focused = control.HasFocus();
  info.disabled = !control.IsWindowEnabled();
  control.SendNotify(Notify::DrawItem, 0, &info);
}

}  // namespace platform::ui
