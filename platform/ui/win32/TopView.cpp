// The top-level window of a modal window (the property sheet or a dialog):
// its pages and control views, kept up to the model. The windows are of the
// back end's own classes: their procedures pass the controls' notifications
// to the views and the close box to Input.h.
#include "platform/ui/win32/Win32.h"

#include <algorithm>

#include "platform/ui/Dialog.h"
#include "platform/ui/Input.h"
#include "platform/ui/Ui.h"
#include "platform/ui/win32/Views.h"

namespace platform::ui::win32 {

const wchar_t kTopClass[] = L"PsdlgDialog";
const wchar_t kPageClass[] = L"PsdlgPage";

namespace {

// What the top-level window and a page window share: the controls'
// notifications go to their views, and everything is drawn on the dialog
// face colour.
bool RouteChildMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
  switch (message) {
    case WM_COMMAND:
      if (lParam)
        if (ControlView* view = ControlView::OfWindow(reinterpret_cast<HWND>(lParam))) view->OnCommand(HIWORD(wParam));
      result = 0;
      return true;
    case WM_NOTIFY: {
      auto* header = reinterpret_cast<NMHDR*>(lParam);
      ControlView* view = header ? ControlView::OfWindow(header->hwndFrom) : nullptr;
      result = view ? view->OnNotify(header) : 0;
      return true;
    }
    case WM_DRAWITEM: {
      auto* item = reinterpret_cast<DRAWITEMSTRUCT*>(lParam);
      if (ControlView* view = ControlView::OfWindow(item->hwndItem)) view->OnDrawItem(item);
      result = TRUE;
      return true;
    }
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG: {
      HDC dc = reinterpret_cast<HDC>(wParam);
      ::SetBkColor(dc, ::GetSysColor(COLOR_BTNFACE));
      ::SetTextColor(dc, ::GetSysColor(COLOR_BTNTEXT));
      result = reinterpret_cast<LRESULT>(::GetSysColorBrush(COLOR_BTNFACE));
      return true;
    }
    case WM_SETCURSOR:
      if (ShowingWaitCursor()) {
        ::SetCursor(::LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_WAIT)));
        result = TRUE;
        return true;
      }
      return false;
    case WM_HELP:  // F1 reaches the model as a key (the message filter)
      result = TRUE;
      return true;
    default: return false;
  }
}

LRESULT CALLBACK TopProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  LRESULT result = 0;
  if (RouteChildMessage(message, wParam, lParam, result)) return result;
  switch (message) {
    case WM_CLOSE: PressCloseBox(); return 0;
    case WM_SETFOCUS: ShowModelFocus(); return 0;
    default: return ::DefWindowProcW(hwnd, message, wParam, lParam);
  }
}

LRESULT CALLBACK PageProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  LRESULT result = 0;
  if (RouteChildMessage(message, wParam, lParam, result)) return result;
  return ::DefWindowProcW(hwnd, message, wParam, lParam);
}

// Puts a new child below its siblings: the windows' order is the tab order,
// which is the templates' order.
void ToBottom(HWND hwnd) { ::SetWindowPos(hwnd, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE); }

}  // namespace

void RegisterWindowClasses() {
  static bool registered = false;
  if (registered) return;
  registered = true;
  WNDCLASSEXW cls{};
  cls.cbSize = sizeof(cls);
  cls.hInstance = ::GetModuleHandleW(nullptr);
  cls.hCursor = ::LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
  cls.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  cls.lpfnWndProc = TopProc;
  cls.lpszClassName = kTopClass;
  ::RegisterClassExW(&cls);
  cls.lpfnWndProc = PageProc;
  cls.lpszClassName = kPageClass;
  ::RegisterClassExW(&cls);
}

TopView::TopView(Window& model, HWND owner) : serial_(model.Serial()) {
  RegisterWindowClasses();
  Rect r = model.GetRectInParent();
  const DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
  const DWORD exStyle = WS_EX_DLGMODALFRAME | WS_EX_CONTROLPARENT;
  RECT frame{0, 0, std::max(1, r.Width()), std::max(1, r.Height())};
  ::AdjustWindowRectEx(&frame, style, FALSE, exStyle);
  int w = frame.right - frame.left, h = frame.bottom - frame.top;
  // Centred over the window below it, else on the screen.
  RECT over{0, 0, ::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN)};
  if (owner) ::GetWindowRect(owner, &over);
  int x = std::max(0, static_cast<int>((over.left + over.right - w) / 2));
  int y = std::max(0, static_cast<int>((over.top + over.bottom - h) / 2));
  title_ = model.GetWindowText();
  hwnd_ = ::CreateWindowExW(exStyle, kTopClass, Wide(title_).c_str(), style, x, y, w, h, owner, nullptr,
                            ::GetModuleHandleW(nullptr), nullptr);
  Sync(true);
}

TopView::~TopView() {
  views_.clear();
  for (auto& [serial, page] : pages_) ::DestroyWindow(page);
  pages_.clear();
  ::DestroyWindow(hwnd_);
}

Window* TopView::Model() const { return detail::FindWindowBySerial(serial_); }

void TopView::SyncControl(Control& control, HWND parent, bool redraw) {
  auto it = views_.find(control.Serial());
  if (it == views_.end()) {
    auto view = ControlView::Create(control, parent, dynamic_cast<PropertySheet*>(Model()));
    if (!view) return;
    ToBottom(view->Hwnd());
    it = views_.emplace(control.Serial(), std::move(view)).first;
  }
  it->second->Sync(control, redraw);
}

void TopView::Sync(bool redraw) {
  Window* model = Model();
  if (!model || !hwnd_) return;
  if (std::string title = model->GetWindowText(); title != title_) {
    title_ = title;
    ::SetWindowTextW(hwnd_, Wide(title_).c_str());
  }
  // Views of controls that no longer exist go first.
  std::erase_if(views_, [](const auto& view) { return !detail::FindWindowBySerial(view.first); });
  if (auto* sheet = dynamic_cast<PropertySheet*>(model)) {
    HWND tabs = nullptr;
    if (Control* control = sheet->GetButton(kSheetTabId)) {
      SyncControl(*control, hwnd_, redraw);
      if (auto it = views_.find(control->Serial()); it != views_.end()) tabs = it->second->Hwnd();
    }
    for (int i = 0; i < sheet->GetPageCount(); ++i) {
      PropertyPage* page = sheet->GetPage(i);
      if (!page->IsCreated()) continue;
      HWND& pageHwnd = pages_[page->Serial()];
      if (!pageHwnd) {
        Rect pr = page->GetRectInParent();
        pageHwnd = ::CreateWindowExW(WS_EX_CONTROLPARENT, kPageClass, L"", WS_CHILD, pr.left, pr.top, pr.Width(),
                                     pr.Height(), hwnd_, nullptr, ::GetModuleHandleW(nullptr), nullptr);
        // A page comes after the tabs and before the sheet's buttons, in
        // tab order; the tab control lets clicks on its display area
        // through to it.
        ::SetWindowPos(pageHwnd, tabs ? tabs : HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
      }
      for (const auto& control : page->Controls()) SyncControl(*control, pageHwnd, redraw);
      bool visible = ::IsWindowVisible(pageHwnd) != FALSE;
      if (page->IsShown() != visible) ::ShowWindow(pageHwnd, page->IsShown() ? SW_SHOWNA : SW_HIDE);
    }
    // Pages the sheet destroyed.
    for (auto it = pages_.begin(); it != pages_.end();) {
      auto* page = dynamic_cast<PropertyPage*>(detail::FindWindowBySerial(it->first));
      if (!page || !page->IsCreated()) {
        ::DestroyWindow(it->second);
        it = pages_.erase(it);
      } else {
        ++it;
      }
    }
    for (int id : {kIdOk, kIdCancel, kIdHelp})
      if (Control* button = sheet->GetButton(id)) SyncControl(*button, hwnd_, redraw);
  } else if (auto* dialog = dynamic_cast<Dialog*>(model)) {
    for (const auto& control : dialog->Controls()) SyncControl(*control, hwnd_, redraw);
  }
}

void TopView::ShowFocus(Control* focus) {
  if (!focus) return;
  auto it = views_.find(focus->Serial());
  if (it == views_.end()) return;
  HWND want = it->second->Hwnd();
  HWND now = ::GetFocus();
  if (now == want || ::IsChild(want, now)) return;
  if (::IsWindowVisible(want) && ::IsWindowEnabled(want)) ::SetFocus(want);
}

void TopView::NoteItems(const Control& control, const Change& change) {
  if (auto it = views_.find(control.Serial()); it != views_.end()) it->second->NoteItems(control, change);
}

}  // namespace platform::ui::win32
