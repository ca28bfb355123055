// Views of edit fields: single-line, multi-line, read-only and centred text,
// digits only, with the model's text limit.
#include "platform/ui/win32/Win32.h"

#include <string>

#include "platform/ui/Input.h"
#include "platform/ui/Ui.h"
#include "platform/ui/win32/Views.h"

namespace platform::ui::win32 {
namespace {

// Maps the model's style flags onto edit-control styles. For example, a multi-line control with
// kVScroll gets ES_MULTILINE, ES_AUTOVSCROLL, ES_WANTRETURN and WS_VSCROLL, while a single-line
// control only scrolls horizontally.
DWORD EditStyle(const Control& c) {
  DWORD style = WS_TABSTOP;
  if (c.HasStyle(style::kMultiLine)) {
    style |= ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN;
    if (c.HasStyle(style::kVScroll)) style |= WS_VSCROLL;
  } else {
    style |= ES_AUTOHSCROLL;
  }
  if (c.HasStyle(style::kReadOnly)) style |= ES_READONLY;
  if (c.HasStyle(style::kCentered)) style |= ES_CENTER;
  if (c.HasStyle(style::kDigitsOnly)) style |= ES_NUMBER;
  return style;
}

class EditView final : public ControlView {
 public:
  EditView(Control& c, HWND parent) : ControlView(c) { Make(L"EDIT", EditStyle(c), WS_EX_CLIENTEDGE, parent, c); }
  bool UsesText() const override { return true; }
  // Notifications are ignored while Syncing. An EN_CHANGE at that time echoes text the back end
  // wrote, and passing it on would report it as the user's typing.
  void OnCommand(int code) override {
    if (Syncing()) return;
    switch (code) {
      case EN_CHANGE: UserTyped(serial_, WindowText(hwnd_)); break;
      case EN_SETFOCUS: Focused(); break;
      default: break;
    }
  }
  void SyncKind(Control& c) override {
    bool readOnly = c.HasStyle(style::kReadOnly);
    // The read-only state is read back from the window's own style, so EM_SETREADONLY is sent only
    // when the model and the control differ.
    bool isReadOnly = (::GetWindowLongW(hwnd_, GWL_STYLE) & ES_READONLY) != 0;
    if (readOnly != isReadOnly) ::SendMessageW(hwnd_, EM_SETREADONLY, readOnly, 0);
    // Text set from code is not limited; the user's typing is.
    int limit = c.GetLimitText();
    // limit_ starts at -1, so the first sync sends EM_LIMITTEXT for any limit of zero or more. A
    // limit of zero or less is sent as 0.
    if (limit != limit_) {
      limit_ = limit;
      ::SendMessageW(hwnd_, EM_LIMITTEXT, limit > 0 ? limit : 0, 0);
    }
  }

 private:
  int limit_ = -1;
};

}  // namespace

std::unique_ptr<ControlView> CreateEditView(Control& c, HWND parent) { return std::make_unique<EditView>(c, parent); }

}  // namespace platform::ui::win32
