#include "platform/ui/win32/Win32.h"

#include "platform/ui/win32/Win32Backend.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/loop/MessageLoop.h"
#include "platform/loop/WindowMessagesWin32.h"
#include "platform/shell/StartupTrace.h"
#include "platform/text/Wide.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/Input.h"
#include "platform/ui/Ui.h"
#include "platform/ui/win32/Views.h"

namespace platform::ui::win32 {
namespace {

class Win32Backend;
thread_local Win32Backend* g_backend = nullptr;
HFONT g_font = nullptr;
int g_syncing = 0;
bool g_waitCursor = false;
std::uint64_t g_deferredFocus = 0;

struct SyncScope {
  SyncScope() { ++g_syncing; }
  ~SyncScope() { --g_syncing; }
  SyncScope(const SyncScope&) = delete;
  SyncScope& operator=(const SyncScope&) = delete;
};

// The dialog font, MS Shell Dlg at 8 points, and the dialog base units
// Windows takes from it: the average width of the 52 letters, rounded, and
// the font's height.
void MeasureDialogFont() {
  HDC dc = ::GetDC(nullptr);
  const int dpi = ::GetDeviceCaps(dc, LOGPIXELSY);
  if (!g_font)
    g_font = ::CreateFontW(-::MulDiv(8, dpi, 72), 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                           OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE,
                           L"MS Shell Dlg");
  HGDIOBJ old = ::SelectObject(dc, g_font);
  SIZE letters{};
  ::GetTextExtentPoint32W(dc, L"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz", 52, &letters);
  TEXTMETRICW metrics{};
  ::GetTextMetricsW(dc, &metrics);
  ::SelectObject(dc, old);
  ::ReleaseDC(nullptr, dc);
  const int baseX = (letters.cx / 26 + 1) / 2, baseY = metrics.tmHeight;
  SetDialogBaseUnits(baseX, baseY);
  // The units in the trace let a test find a control's pixels.
  shell::TraceMark(("dialog font measured: base units " + std::to_string(baseX) + " " + std::to_string(baseY)).c_str());
}

// The loop's waiter: brings the windows up to the model, then sleeps as the
// system waiter does (on the message queue and the sockets).
class Win32Waiter final : public loop::Waiter {
 public:
  void Wait(std::span<loop::WaitItem> items, int timeoutMs) override;

 private:
  std::unique_ptr<loop::Waiter> system_ = loop::MakeSystemWaiter();
};

bool FilterMessage(MSG& message);

// The combo box whose drop-down list is open and has `focus` (its own
// window or its edit part), else nullptr.
HWND DroppedCombo(HWND focus) {
  for (HWND w = focus; w; w = ::GetParent(w)) {
    wchar_t cls[16] = {};
    ::GetClassNameW(w, cls, 16);
    if (lstrcmpiW(cls, L"ComboBox") == 0) return ::SendMessageW(w, CB_GETDROPPEDSTATE, 0, 0) ? w : nullptr;
    if (::GetWindowLongW(w, GWL_STYLE) & WS_CHILD) continue;
    break;
  }
  return nullptr;
}

// An edit that takes Enter as a new line.
bool WantsEnter(HWND focus) {
  wchar_t cls[16] = {};
  ::GetClassNameW(focus, cls, 16);
  LONG style = ::GetWindowLongW(focus, GWL_STYLE);
  return lstrcmpiW(cls, L"Edit") == 0 && (style & ES_MULTILINE) && (style & ES_WANTRETURN) && !(style & ES_READONLY);
}

class Win32Backend final : public Backend {
 public:
  Win32Backend() {
    g_backend = this;
    SetBackend(this);
    loop::MessageLoop::Current().SetWaiter(std::make_unique<Win32Waiter>());
    loop::SetWindowMessageFilter(&FilterMessage);
  }
  ~Win32Backend() override {
    tops_.clear();
    loop::SetWindowMessageFilter(nullptr);
    if (&CurrentBackend() == this) SetBackend(nullptr);
    loop::MessageLoop::Current().SetWaiter(nullptr);
    if (g_backend == this) g_backend = nullptr;
  }

  void ModalStarted(Window& window) override {
    EnsureDialogBaseUnits();
    HWND owner = tops_.empty() ? nullptr : tops_.back()->Hwnd();
    std::unique_ptr<TopView> top;
    {
      SyncScope syncing;
      top = std::make_unique<TopView>(window, owner);
    }
    shell::TraceMark("widgets built");
    // The windows below a modal one take no input while it is open.
    if (owner) ::EnableWindow(owner, FALSE);
    HWND hwnd = top->Hwnd();
    tops_.push_back(std::move(top));
    focusDirty_ = true;
    dirty_ = true;
    {
      SyncScope syncing;
      ::ShowWindow(hwnd, SW_SHOW);
      ::SetForegroundWindow(hwnd);
      ::UpdateWindow(hwnd);
    }
    SyncAll();
    shell::TraceMark("window shown");
  }

  void ModalEnded(Window& window) override {
    for (auto it = tops_.begin(); it != tops_.end(); ++it) {
      if ((*it)->Model() != &window) continue;
      // The window below is enabled before this one goes, so that it
      // becomes the active window again.
      if (it != tops_.begin() && it + 1 == tops_.end()) {
        HWND below = (*(it - 1))->Hwnd();
        ::EnableWindow(below, TRUE);
        ::SetActiveWindow(below);
      }
      SyncScope syncing;
      tops_.erase(it);
      break;
    }
    focusDirty_ = true;
    dirty_ = true;
  }

  void WindowChanged(Window& window, Change what) override {
    dirty_ = true;
    if (what == Change::Focus || what == Change::Enabled) focusDirty_ = true;
    if (what.IsItems())
      if (auto* control = dynamic_cast<Control*>(&window))
        for (auto& top : tops_) top->NoteItems(*control, what);
  }
  void InputHandled() override { dirty_ = true; }

  int ShowMessageBox(const MessageBoxRequest& request) override;
  bool ShowOpenFileDialog(const OpenFileRequest& request, std::string& path) override;
  void ShowHelp(const HelpRequest& request) override;

  // The thread is about to block: the cursor changes now.
  void ShowWaitCursor(bool on) override {
    g_waitCursor = on;
    shell::TraceMark(on ? "wait cursor on" : "wait cursor off");
    ::SetCursor(::LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(on ? IDC_WAIT : IDC_ARROW)));
  }

  // Brings every window up to the model before the loop sleeps.
  void SyncAll() {
    if (!dirty_ && !focusDirty_) return;
    SyncScope syncing;
    bool redraw = dirty_;
    dirty_ = false;
    for (size_t i = 0; i < tops_.size(); ++i) {
      TopView& top = *tops_[i];
      top.Sync(redraw);
      // Only the window in front takes input, and only while the model
      // lets it (a modal-style wait disables it).
      Window* model = top.Model();
      bool enable = model && model->IsWindowEnabled() && i + 1 == tops_.size();
      if ((::IsWindowEnabled(top.Hwnd()) != FALSE) != enable) {
        ::EnableWindow(top.Hwnd(), enable);
        focusDirty_ = true;
      }
    }
    if (focusDirty_ && !tops_.empty()) {
      focusDirty_ = false;
      tops_.back()->ShowFocus(FocusedControl());
    }
    // A test driving the windows waits for this mark after its input.
    shell::TraceMark("synced");
  }

  void ShowModelFocus() {
    if (tops_.empty()) return;
    SyncScope syncing;
    tops_.back()->ShowFocus(FocusedControl());
  }

  TopView* TopOf(HWND root) const {
    for (const auto& top : tops_)
      if (top->Hwnd() == root) return top.get();
    return nullptr;
  }

  HWND FrontHwnd() const { return tops_.empty() ? nullptr : tops_.back()->Hwnd(); }

 private:
  std::vector<std::unique_ptr<TopView>> tops_;
  bool dirty_ = true;
  bool focusDirty_ = true;
};

void Win32Waiter::Wait(std::span<loop::WaitItem> items, int timeoutMs) {
  if (g_backend) g_backend->SyncAll();
  system_->Wait(items, timeoutMs);
}

// The dialog keys of our windows: Enter, Escape, F1 and Ctrl+Tab go to the
// model (Input.h); Tab, the arrows and the Alt mnemonics to IsDialogMessage,
// as in a dialog box's own loop.
bool FilterMessage(MSG& message) {
  if (!g_backend || !message.hwnd) return false;
  HWND root = ::GetAncestor(message.hwnd, GA_ROOT);
  TopView* top = g_backend->TopOf(root);
  if (!top) return false;
  if (message.message == WM_KEYDOWN) {
    const bool ctrl = (::GetKeyState(VK_CONTROL) & 0x8000) != 0, shift = (::GetKeyState(VK_SHIFT) & 0x8000) != 0;
    HWND focus = ::GetFocus();
    switch (message.wParam) {
      case VK_RETURN:
        if (DroppedCombo(focus) || WantsEnter(focus)) return false;
        return PressKey(top->Serial(), Key::Enter, ctrl, shift);
      case VK_ESCAPE:
        if (DroppedCombo(focus)) return false;
        return PressKey(top->Serial(), Key::Escape, ctrl, shift);
      case VK_F1: return PressKey(top->Serial(), Key::F1, ctrl, shift);
      case VK_TAB:
        if (ctrl && PressKey(top->Serial(), Key::Tab, ctrl, shift)) return true;
        break;
      default: break;
    }
  }
  if (message.message == WM_LBUTTONUP && g_deferredFocus) {
    ::TranslateMessage(&message);
    ::DispatchMessageW(&message);
    SettleButtonFocus();
    return true;
  }
  return ::IsDialogMessageW(root, &message) != FALSE;
}

// ---- message boxes, the open-file dialog, help ----

int Win32Backend::ShowMessageBox(const MessageBoxRequest& request) {
  EnsureDialogBaseUnits();
  std::wstring text = Wide(request.text), caption = Wide(request.caption);
  int answer = ::MessageBoxW(FrontHwnd(), text.c_str(), caption.c_str(), request.type);
  focusDirty_ = true;
  dirty_ = true;
  return answer > 0 ? answer : DefaultMessageBoxButton(request.type);
}

bool Win32Backend::ShowOpenFileDialog(const OpenFileRequest& request, std::string& path) {
  EnsureDialogBaseUnits();
  std::string filter = request.filter.empty() ? std::string("Alle Dateien (*.*)\0*.*\0", 24) : request.filter;
  if (filter.back() != '\0') filter += '\0';
  std::wstring wideFilter = Wide(filter);  // c_str() adds the list's closing second zero
  std::wstring title = Wide(request.title), ext = Wide(request.defaultExt), dir = Wide(request.initialDir);
  std::vector<wchar_t> file(32768, L'\0');
  OPENFILENAMEW ofn{};
  ofn.lStructSize = sizeof(ofn);
  ofn.hwndOwner = FrontHwnd();
  ofn.lpstrFilter = wideFilter.c_str();
  ofn.nFilterIndex = 1;
  ofn.lpstrFile = file.data();
  ofn.nMaxFile = static_cast<DWORD>(file.size());
  ofn.lpstrTitle = title.empty() ? nullptr : title.c_str();
  ofn.lpstrDefExt = ext.empty() ? nullptr : ext.c_str();
  ofn.lpstrInitialDir = dir.empty() ? nullptr : dir.c_str();
  ofn.Flags = OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY | OFN_NOCHANGEDIR;
  BOOL chosen = ::GetOpenFileNameW(&ofn);
  focusDirty_ = true;
  dirty_ = true;
  if (!chosen) return false;
  std::string cp1252;
  if (!text::WideToCp1252(file.data(), cp1252)) {
    MessageBoxRequest box{nullptr, "Der Dateiname enth\xE4lt Zeichen, die das Programm nicht darstellen kann.", "Fehler",
                          mb::kOk | mb::kIconExclamation};
    ShowMessageBox(box);
    return false;
  }
  path = cp1252;
  return true;
}

// A file URL for the browser, with a context topic as its anchor.
std::wstring FileUrl(const std::filesystem::path& file, const std::string& anchor) {
  static const char* hex = "0123456789ABCDEF";
  std::string utf8 = text::WideToUtf8(file.wstring());
  std::string url = "file:///";
  for (unsigned char ch : utf8) {
    if (ch == '\\') ch = '/';
    if (std::isalnum(ch) || ch == '/' || ch == '-' || ch == '_' || ch == '.' || ch == '~' || ch == ':') {
      url += static_cast<char>(ch);
    } else {
      url += '%';
      url += hex[ch >> 4];
      url += hex[ch & 15];
    }
  }
  if (!anchor.empty()) url += "#" + anchor;
  return text::Utf8ToWide(url);
}

void Win32Backend::ShowHelp(const HelpRequest& request) {
  // The HTML help sits beside the help file the program names, with the
  // extension ".html"; a context topic is the anchor of that id.
  std::filesystem::path html(text::Cp1252ToWide(request.file));
  html.replace_extension(L".html");
  std::error_code ec;
  if (!std::filesystem::is_regular_file(html, ec)) {
    std::fprintf(stderr, "psdlg: no help file at %s\n", text::WideToUtf8(html.wstring()).c_str());
    return;
  }
  std::filesystem::path full = std::filesystem::absolute(html, ec).lexically_normal();
  std::wstring url = FileUrl(full, request.command == HelpCommand::Context ? std::to_string(request.topic) : "");
  auto result = reinterpret_cast<INT_PTR>(::ShellExecuteW(FrontHwnd(), L"open", url.c_str(), nullptr, nullptr, SW_SHOWNORMAL));
  if (result > 32) return;
  // A system that does not open file addresses with an anchor itself (Wine
  // has no handler for them) hands the address to the browser of web
  // addresses: its program, with the address in place of %1.
  wchar_t browser[MAX_PATH * 2] = L"", command[2048] = L"";
  DWORD browserLength = MAX_PATH * 2, commandLength = 2048;
  if (SUCCEEDED(::AssocQueryStringW(ASSOCF_NONE, ASSOCSTR_EXECUTABLE, L"http", L"open", browser, &browserLength)) &&
      SUCCEEDED(::AssocQueryStringW(ASSOCF_NONE, ASSOCSTR_COMMAND, L"http", L"open", command, &commandLength))) {
    std::wstring line = command;
    // The arguments follow the program, quoted or not, in the command.
    size_t start = line[0] == L'"' ? line.find(L'"', 1) : line.find(L' ');
    std::wstring arguments = start == std::wstring::npos ? L"\"%1\"" : line.substr(start + 1);
    size_t mark = arguments.find(L"%1");
    if (mark == std::wstring::npos)
      arguments += L" \"" + url + L"\"";
    else
      arguments.replace(mark, 2, url);
    result = reinterpret_cast<INT_PTR>(::ShellExecuteW(FrontHwnd(), L"open", browser, arguments.c_str(), nullptr, SW_SHOWNORMAL));
  }
  if (result <= 32) std::fprintf(stderr, "psdlg: cannot open the help in a browser (error %d)\n", static_cast<int>(result));
}

}  // namespace

// ---- shared with the views ----

std::wstring Wide(std::string_view cp1252) { return text::Cp1252ToWide(cp1252); }

std::string FromWide(std::wstring_view wide) {
  std::string out;
  text::WideToCp1252(wide, out);
  return out;
}

std::string WindowText(HWND hwnd) {
  std::wstring text(static_cast<size_t>(::GetWindowTextLengthW(hwnd)) + 1, L'\0');
  int n = ::GetWindowTextW(hwnd, text.data(), static_cast<int>(text.size()));
  text.resize(n > 0 ? static_cast<size_t>(n) : 0);
  return FromWide(text);
}

HFONT DialogFont() { return g_font; }
bool Syncing() { return g_syncing > 0; }
bool ShowingWaitCursor() { return g_waitCursor; }
void ShowModelFocus() {
  if (g_backend && !Syncing()) g_backend->ShowModelFocus();
}

void DeferButtonFocus(std::uint64_t serial) { g_deferredFocus = serial; }
void ButtonClicked(std::uint64_t serial) {
  if (g_deferredFocus == serial) g_deferredFocus = 0;
}
void SettleButtonFocus() {
  // Released outside the button: no click, only the focus.
  if (std::uint64_t serial = g_deferredFocus) {
    g_deferredFocus = 0;
    UserFocused(serial);
  }
}

std::unique_ptr<Backend> CreateBackend(std::string& error) {
  INITCOMMONCONTROLSEX controls{sizeof(controls), ICC_STANDARD_CLASSES | ICC_TAB_CLASSES | ICC_UPDOWN_CLASS | ICC_PROGRESS_CLASS};
  if (!::InitCommonControlsEx(&controls)) {
    error = "the common controls cannot be loaded";
    return nullptr;
  }
  RegisterWindowClasses();
  MeasureDialogFont();
  if (!g_font) {
    error = "the dialog font cannot be made";
    return nullptr;
  }
  return std::make_unique<Win32Backend>();
}

}  // namespace platform::ui::win32
