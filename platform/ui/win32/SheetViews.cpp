// The property sheet's tabs: a real tab control whose display area frames
// the page area. A tab the user clicks goes to the model, which may refuse
// to leave the current page; the control then shows the model's page again.
#include "platform/ui/win32/Win32.h"

#include <string>

#include "platform/ui/Input.h"
#include "platform/ui/Ui.h"
#include "platform/ui/win32/Views.h"

namespace platform::ui::win32 {
namespace {

// The display area in the dialog's face colour, as on the pages that lie
// on it (the control paints it in the window colour): filled after the
// control has drawn its frame and tabs, leaving out the pages and every
// other window shown on it.
LRESULT CALLBACK PaintFace(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR) {
  LRESULT result = ::DefSubclassProc(hwnd, message, wParam, lParam);
  if (message == WM_PAINT) {
    RECT area;
    ::GetClientRect(hwnd, &area);
    ::SendMessageW(hwnd, TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&area));
    if (HDC dc = ::GetDC(hwnd)) {
      for (HWND other = ::GetWindow(::GetParent(hwnd), GW_CHILD); other; other = ::GetWindow(other, GW_HWNDNEXT)) {
        if (other == hwnd || !::IsWindowVisible(other)) continue;
        RECT r;
        ::GetWindowRect(other, &r);
        ::MapWindowPoints(nullptr, hwnd, reinterpret_cast<POINT*>(&r), 2);
        ::ExcludeClipRect(dc, r.left, r.top, r.right, r.bottom);
      }
      ::FillRect(dc, &area, ::GetSysColorBrush(COLOR_BTNFACE));
      ::ReleaseDC(hwnd, dc);
    }
  }
  return result;
}

class TabsView final : public ControlView {
 public:
  TabsView(Control& c, HWND parent, const PropertySheet& sheet) : ControlView(c), sheetSerial_(sheet.Serial()) {
    // The control reaches below the page area by the sheet's margin, so its
    // frame surrounds the pages.
    Rect r = c.GetRectInParent();
    Rect margin = DialogUnitsToPixels(0, 0, 3, 3);
    int bottom = sheet.PageArea().bottom + margin.Height();
    Make(WC_TABCONTROLW, WS_TABSTOP | WS_CLIPSIBLINGS | TCS_FOCUSONBUTTONDOWN, 0, parent, c, bottom - r.top);
    ::SetWindowSubclass(hwnd_, &PaintFace, 1, 0);
    for (int i = 0; i < sheet.GetPageCount(); ++i) {
      std::wstring caption = Wide(sheet.GetPage(i)->Caption());
      TCITEMW item{};
      item.mask = TCIF_TEXT;
      item.pszText = caption.data();
      ::SendMessageW(hwnd_, TCM_INSERTITEMW, i, reinterpret_cast<LPARAM>(&item));
    }
  }
  LRESULT OnNotify(NMHDR* header) override {
    if (Syncing()) return 0;
    switch (header->code) {
      case TCN_SELCHANGE: {
        int index = static_cast<int>(::SendMessageW(hwnd_, TCM_GETCURSEL, 0, 0));
        sel_ = -2;  // the next sync shows the model's page, whichever it is
        if (index >= 0) UserChoseTab(sheetSerial_, index);
        break;
      }
      case NM_SETFOCUS: Focused(); break;
      default: break;
    }
    return 0;
  }
  void SyncKind(Control&) override {
    auto* sheet = dynamic_cast<PropertySheet*>(detail::FindWindowBySerial(sheetSerial_));
    if (!sheet) return;
    int want = sheet->GetActiveIndex();
    if (want != sel_ || static_cast<int>(::SendMessageW(hwnd_, TCM_GETCURSEL, 0, 0)) != want) {
      sel_ = want;
      ::SendMessageW(hwnd_, TCM_SETCURSEL, want, 0);
    }
  }

 private:
  std::uint64_t sheetSerial_;
  int sel_ = -2;
};

}  // namespace

std::unique_ptr<ControlView> CreateTabsView(Control& c, HWND parent, const PropertySheet& sheet) {
  return std::make_unique<TabsView>(c, parent, sheet);
}

}  // namespace platform::ui::win32
