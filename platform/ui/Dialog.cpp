/*
 * Builds a dialog's controls from its template, gives access to them by control id, and runs the
 * dialog modally. DoModal calls Create, then hands an init step and the ended_/result_ pair to
 * detail::RunModal; EndDialog only sets that pair, so the loop stops once it sees it. After the
 * run the controls are destroyed and the earlier focus is restored. Control notifications go to
 * the class's message map first, and only unmapped clicks on OK or Cancel reach OnOK or OnCancel.
 */
#include "platform/ui/Dialog.h"

#include <cstdlib>

#include "platform/ui/ModalRun.h"
#include "platform/ui/Ui.h"

namespace platform::ui {

Dialog::Dialog(const DialogTemplate& dialogTemplate, Window* owner)
    : Window(nullptr, 0), template_(&dialogTemplate), owner_(owner) {
  // A template without a caption gives an empty title rather than a null pointer.
  text_ = dialogTemplate.caption ? dialogTemplate.caption : "";
  shown_ = true;
}

Dialog::~Dialog() { DestroyControls(); }

void Dialog::Create(Window* parent, int originX, int originY) {
  // Drops the controls of any earlier Create, so a second call rebuilds them instead of adding
  // duplicates.
  DestroyControls();
  parent_ = parent;
  // Only the size is converted; the origin is already in pixels, so the rect is the origin plus
  // the converted width and height.
  Rect size = DialogUnitsToPixels(0, 0, template_->cx, template_->cy);
  rect_ = Rect{originX, originY, originX + size.Width(), originY + size.Height()};
  for (const ControlTemplate& t : template_->controls) {
    auto control = std::make_unique<Control>(this, t.id, t.kind, t.styles);
    if (t.caption) control->InitText(t.caption);
    control->rect_ = DialogUnitsToPixels(t.x, t.y, t.cx, t.cy);
    control->LimitText(t.textLimit);
    control->SetBuddyId(t.buddy);
    if (t.image) {
      control->SetImageId(t.image);
      // The image id is kept even when the bitmap fails to load; the bitmap is set only on
      // success.
      if (auto bitmap = LoadBitmap(t.image)) control->bitmap_ = std::move(bitmap);
    }
    controls_.push_back(std::move(control));
  }
  created_ = true;
  Changed(Change::Children);
}

void Dialog::DestroyControls() {
  // With no controls and nothing created there is nothing to drop, so no Children change is
  // reported.
  if (!created_ && controls_.empty()) return;
  controls_.clear();
  created_ = false;
  Changed(Change::Children);
}

Control* Dialog::GetDlgItem(int id) const {
  for (const auto& control : controls_)
    if (control->GetDlgCtrlID() == id) return control.get();
  return nullptr;
}

void Dialog::SetDlgItemText(int id, std::string_view text) {
  if (Control* c = GetDlgItem(id)) c->SetWindowText(text);
}

std::string Dialog::GetDlgItemText(int id) const {
  Control* c = GetDlgItem(id);
  return c ? c->GetWindowText() : std::string();
}

void Dialog::CheckDlgButton(int id, int check) {
  if (Control* c = GetDlgItem(id)) c->SetCheck(check);
}

int Dialog::IsDlgButtonChecked(int id) const {
  Control* c = GetDlgItem(id);
  return c ? c->GetCheck() : 0;
}

void Dialog::CheckRadioButton(int first, int last, int id) {
  for (const auto& control : controls_) {
    int cid = control->GetDlgCtrlID();
    // Only radio buttons in the id range are touched; an id outside the range clears all of them.
    if (cid >= first && cid <= last && control->Kind() == ControlKind::RadioButton)
      control->SetCheck(cid == id ? 1 : 0);
  }
}

void Dialog::SetDlgItemInt(int id, int value, bool isSigned) {
  // Unsigned mode writes the int's bits as unsigned, so -1 becomes "4294967295".
  SetDlgItemText(id, isSigned ? std::to_string(value) : std::to_string(static_cast<unsigned>(value)));
}

int Dialog::GetDlgItemInt(int id, bool* ok, bool isSigned) const {
  std::string text = GetDlgItemText(id);
  size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  bool negative = false;
  if (isSigned && i < text.size() && text[i] == '-') {
    negative = true;
    ++i;
  }
  long long value = 0;
  size_t digits = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i, ++digits) {
    value = value * 10 + (text[i] - '0');
    // Stops once past 32 bits so the accumulator cannot overflow; i then stays short of the end,
    // so the check below fails.
    if (value > 0xFFFFFFFFLL) break;
  }
  // For example, " -12" (signed) gives 12 with negative set, so it returns -12 and *ok is true;
  // "", "-" and "12a" give 0 and false. The signed limit is 0x7FFFFFFF for both signs, so
  // -2147483648 is rejected.
  bool good = digits > 0 && i == text.size() && value <= (isSigned ? 0x7FFFFFFFLL : 0xFFFFFFFFLL);
  if (ok) *ok = good;
  if (!good) return 0;
  return static_cast<int>(negative ? -value : value);
}

void Dialog::GotoDlgCtrl(int id) {
  if (Control* c = GetDlgItem(id)) c->SetFocus();
}

// Walks back while the current button lacks the group style and its predecessor is a radio button,
// then forward until a non-radio or a group-styled button. For kinds [radio+group, radio,
// radio+group, radio] and the control at index 1, the result is indices 0 and 1. A non-radio
// control, or one not in this dialog, gives an empty group.
std::vector<Control*> Dialog::RadioGroup(const Control& control) const {
  std::vector<Control*> group;
  if (control.Kind() != ControlKind::RadioButton) return group;
  size_t at = 0;
  while (at < controls_.size() && controls_[at].get() != &control) ++at;
  if (at == controls_.size()) return group;
  size_t first = at;
  while (first > 0 && !controls_[first]->HasStyle(style::kGroup) &&
         controls_[first - 1]->Kind() == ControlKind::RadioButton)
    --first;
  size_t last = at;
  while (last + 1 < controls_.size() && controls_[last + 1]->Kind() == ControlKind::RadioButton &&
         !controls_[last + 1]->HasStyle(style::kGroup))
    ++last;
  for (size_t i = first; i <= last; ++i) group.push_back(controls_[i].get());
  return group;
}

Control* Dialog::FirstFocusControl() const {
  for (const auto& control : controls_)
    if (control->TakesFocus() && control->IsWindowEnabled() && control->IsShown()) return control.get();
  return nullptr;
}

bool Dialog::OnHelpInfo(const HelpInfo&) {
  if (WinApp* app = WinApp::Current()) app->OnHelp();
  // Returns true even when no application is current, so F1 always counts as handled.
  return true;
}

void Dialog::OnControlNotify(const Notification& notification) {
  if (const MessageMap* map = GetMessageMap()) {
    if (const MessageMap::Row* row = map->Find(notification.id, notification.code)) {
      // A mapped row wins for any code, including clicks on OK or Cancel, and the default ending
      // is then skipped.
      row->call(*this, notification);
      return;
    }
  }
  if (notification.code != Notify::Clicked) return;
  if (notification.id == kIdOk)
    OnOK();
  else if (notification.id == kIdCancel)
    OnCancel();
}

void Dialog::EndDialog(int result) {
  ended_ = true;
  result_ = result;
}

int Dialog::DoModal() {
  // Taken before the controls exist, so the focus can return there after they are destroyed.
  WindowRef hadFocus(GetFocus());
  ended_ = false;
  result_ = 0;
  running_ = true;
  Create(nullptr, 0, 0);
  int result = detail::RunModal(*this, [this] {
    // Runs once the controls exist; if OnInitDialog returns false or has already ended the dialog,
    // the focus is left alone.
    if (OnInitDialog() && !ended_) {
      if (Control* first = FirstFocusControl()) first->SetFocus();
    }
  }, ended_, result_);
  running_ = false;
  DestroyControls();
  // The focus goes back only if nothing holds it now and the earlier window still exists.
  if (Window* back = hadFocus.Get(); back && !GetFocus()) back->SetFocus();
  return result;
}

}  // namespace platform::ui
