// Views of push buttons (plain and owner-drawn), check boxes and radio
// buttons: real BUTTON controls. Check boxes and radio buttons are the plain
// (not automatic) kinds: a click goes to the model, which sets the check
// state the control then shows.
#include "platform/ui/win32/Win32.h"

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/ui/Dialog.h"
#include "platform/ui/Input.h"
#include "platform/ui/Ui.h"
#include "platform/ui/win32/Views.h"

namespace platform::ui::win32 {
namespace {

COLORREF Colour(std::uint32_t rgb) { return RGB((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF); }

// The surface an owner-drawn button draws on: GDI on the button's device
// context, with the dialog font.
class GdiDrawContext final : public DrawContext {
 public:
  explicit GdiDrawContext(HDC dc) : dc_(dc) {
    oldFont_ = ::SelectObject(dc_, DialogFont());
    ::SetBkMode(dc_, TRANSPARENT);
  }
  ~GdiDrawContext() override { ::SelectObject(dc_, oldFont_); }
  void FillRect(const Rect& r, std::uint32_t rgb) override {
    RECT rc{r.left, r.top, r.right, r.bottom};
    HBRUSH brush = ::CreateSolidBrush(Colour(rgb));
    ::FillRect(dc_, &rc, brush);
    ::DeleteObject(brush);
  }
  void DrawButtonFrame(const Rect& r, bool pressed) override {
    RECT rc{r.left, r.top, r.right, r.bottom};
    ::DrawEdge(dc_, &rc, pressed ? EDGE_SUNKEN : EDGE_RAISED, BF_RECT);
  }
  void DrawText(std::string_view text, const Rect& r, std::uint32_t rgb, TextAlign align) override {
    RECT rc{r.left, r.top, r.right, r.bottom};
    UINT format = DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX |
                  (align == TextAlign::Left ? DT_LEFT : align == TextAlign::Right ? DT_RIGHT : DT_CENTER);
    ::SetTextColor(dc_, Colour(rgb));
    std::wstring wide = Wide(text);
    ::DrawTextW(dc_, wide.c_str(), static_cast<int>(wide.size()), &rc, format);
  }

 private:
  HDC dc_;
  HGDIOBJ oldFont_;
};

class ButtonView : public ControlView {
 public:
  ButtonView(Control& c, HWND parent, DWORD kind) : ControlView(c) {
    DWORD style = kind | BS_NOTIFY | WS_TABSTOP;
    Make(L"BUTTON", style, 0, parent, c);
  }
  void OnCommand(int code) override {
    if (Syncing()) return;
    switch (code) {
      case BN_CLICKED:
        ButtonClicked(serial_);
        UserClicked(serial_);
        break;
      case BN_DBLCLK:
        // BS_NOTIFY (for the focus notices) turns the second press of a
        // double click into this notice; a push button or check box takes
        // it as the click it is without that style (a check box toggles
        // twice). A radio button or an owner-drawn button has it either
        // way: the first press was the click.
        if (Type() == BS_PUSHBUTTON || Type() == BS_DEFPUSHBUTTON || Type() == BS_CHECKBOX) {
          ButtonClicked(serial_);
          UserClicked(serial_);
        }
        break;
      case BN_SETFOCUS:
        Focused();
        // An arrow key that moves the focus within a group of radio
        // buttons checks the one it reaches.
        if (IsRadio() && ArrowDown() && ::SendMessageW(hwnd_, BM_GETCHECK, 0, 0) != BST_CHECKED) UserClicked(serial_);
        break;
      default: break;
    }
  }
  bool UsesText() const override { return true; }

 protected:
  LONG Type() const { return ::GetWindowLongW(hwnd_, GWL_STYLE) & BS_TYPEMASK; }
  bool IsRadio() const { return Type() == BS_RADIOBUTTON; }
  static bool ArrowDown() {
    for (int key : {VK_LEFT, VK_RIGHT, VK_UP, VK_DOWN})
      if (::GetKeyState(key) & 0x8000) return true;
    return false;
  }
};

class PushButtonView final : public ButtonView {
 public:
  PushButtonView(Control& c, HWND parent)
      : ButtonView(c, parent, c.HasStyle(style::kDefaultButton) ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON) {}
};

// A button its dialog draws (through the dialog's draw-item handler).
class OwnerDrawnView final : public ButtonView {
 public:
  OwnerDrawnView(Control& c, HWND parent) : ButtonView(c, parent, BS_OWNERDRAW) {}
  bool UsesText() const override { return false; }
  void OnDrawItem(DRAWITEMSTRUCT* item) override {
    auto* c = dynamic_cast<Control*>(detail::FindWindowBySerial(serial_));
    if (!c) return;
    // The pressed look is display state only: the button follows the mouse.
    c->SetPressed((item->itemState & ODS_SELECTED) != 0);
    GdiDrawContext dc(item->hDC);
    DrawOwnerDrawn(*c, dc);
  }
};

class CheckView final : public ButtonView {
 public:
  CheckView(Control& c, HWND parent, DWORD kind) : ButtonView(c, parent, kind | BS_MULTILINE) {}
  void SyncKind(Control& c) override {
    int want = c.GetCheck() == 1 ? BST_CHECKED : c.GetCheck() == 2 ? BST_INDETERMINATE : BST_UNCHECKED;
    if (static_cast<int>(::SendMessageW(hwnd_, BM_GETCHECK, 0, 0)) != want) ::SendMessageW(hwnd_, BM_SETCHECK, want, 0);
    if (c.Kind() == ControlKind::RadioButton) {
      // A group of radio buttons is one tab stop: its checked button, or
      // its first while none is checked.
      const LONG style = ::GetWindowLongW(hwnd_, GWL_STYLE);
      const bool stop = IsGroupTabStop(c);
      if (((style & WS_TABSTOP) != 0) != stop) ::SetWindowLongW(hwnd_, GWL_STYLE, stop ? style | WS_TABSTOP : style & ~WS_TABSTOP);
    }
  }

 private:
  static bool IsGroupTabStop(const Control& c) {
    auto* dialog = dynamic_cast<const Dialog*>(c.GetParent());
    if (!dialog) return true;
    std::vector<Control*> group = dialog->RadioGroup(c);
    for (const Control* button : group)
      if (button->GetCheck() == 1) return button == &c;
    return group.empty() || group.front() == &c;
  }
};

}  // namespace

std::unique_ptr<ControlView> CreateButtonView(Control& c, HWND parent) {
  switch (c.Kind()) {
    case ControlKind::PushButton:
      if (c.HasStyle(style::kOwnerDraw)) return std::make_unique<OwnerDrawnView>(c, parent);
      return std::make_unique<PushButtonView>(c, parent);
    case ControlKind::CheckBox: return std::make_unique<CheckView>(c, parent, BS_CHECKBOX);
    case ControlKind::RadioButton: return std::make_unique<CheckView>(c, parent, BS_RADIOBUTTON);
    default: return nullptr;
  }
}

}  // namespace platform::ui::win32
