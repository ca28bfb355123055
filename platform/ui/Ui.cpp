/*
 * Holds one UiState per thread: the back end, the focus window, the modal stack, windows by
 * serial, dialog base units and the application object. Calls that need a back end fall back to a
 * quiet one when none is installed, while change notices are then dropped. Focus changes notify
 * the back end about both windows and send KillFocus to the control that lost it.
 */
#include "platform/ui/Ui.h"

#include <algorithm>
#include <unordered_map>

#include "platform/loop/MessageLoop.h"

namespace platform::ui {
namespace {

// The built-in back end: nothing is shown; message boxes take their default
// button, open-file dialogs are cancelled, help requests are dropped.
class QuietBackend final : public Backend {
 public:
  // The answer is the default button worked out from the type's flags.
  int ShowMessageBox(const MessageBoxRequest& request) override { return DefaultMessageBoxButton(request.type); }
  bool ShowOpenFileDialog(const OpenFileRequest&, std::string&) override { return false; }
  void ShowHelp(const HelpRequest&) override {}
};

struct ModalFrame {
  Window* window;  // dialog or sheet
  int loopDepth;   // depth of its loop run; -1 until the run starts
};

struct UiState {
  Backend* backend = nullptr;
  Window* focus = nullptr;
  std::vector<ModalFrame> modal;
  // Serials start at 1 and only grow, so an unregistered window's serial is then found as missing.
  std::unordered_map<std::uint64_t, Window*> windows;
  std::uint64_t nextSerial = 1;
  int baseX = 6;
  int baseY = 13;
  void (*measureBaseUnits)() = nullptr;  // deferred by the back end
  WinApp* app = nullptr;
  BitmapLoader bitmapLoader;
};

UiState& State() {
  thread_local UiState state;
  return state;
}

QuietBackend& Quiet() {
  thread_local QuietBackend quiet;
  return quiet;
}

// The control a focus window belongs to (an editable combo box for its edit).
Control* ControlOf(Window* window) {
  if (!window) return nullptr;
  if (auto* edit = dynamic_cast<ComboEdit*>(window)) return edit->Combo();
  return dynamic_cast<Control*>(window);
}

}  // namespace

void SetBackend(Backend* backend) { State().backend = backend; }
Backend& CurrentBackend() { return State().backend ? *State().backend : Quiet(); }

Window* GetFocus() { return State().focus; }

Window* FrontWindow() {
  auto& modal = State().modal;
  return modal.empty() ? nullptr : modal.back().window;
}

void SetDialogBaseUnits(int x, int y) {
  State().measureBaseUnits = nullptr;
  // Values below 1 become 1, so conversions never divide a size down to zero by a zero unit;
  // setting them also cancels a pending deferred measurement.
  State().baseX = std::max(1, x);
  State().baseY = std::max(1, y);
}

void DeferDialogBaseUnits(void (*measure)()) { State().measureBaseUnits = measure; }

void EnsureDialogBaseUnits() {
  if (auto* measure = State().measureBaseUnits) {
    // Cleared before the call so the measurement runs at most once, even when it converts units
    // itself.
    State().measureBaseUnits = nullptr;
    measure();
  }
}

Rect DialogUnitsToPixels(int x, int y, int cx, int cy) {
  EnsureDialogBaseUnits();
  const auto& s = State();
  // Horizontal units are quarters of baseX and vertical ones eighths of baseY, truncated: with 6 x
  // 13, a width of 50 units is 75 pixels and a height of 14 is 22 (182/8).
  int left = x * s.baseX / 4;
  int top = y * s.baseY / 8;
  return Rect{left, top, left + cx * s.baseX / 4, top + cy * s.baseY / 8};
}

std::vector<int> MessageBoxButtons(unsigned type) {
  switch (type & mb::kButtonsMask) {
    case mb::kOkCancel: return {kIdOk, kIdCancel};
    case 2: return {3, 4, 5};  // abort, retry, ignore
    case mb::kYesNoCancel: return {kIdYes, kIdNo, kIdCancel};
    case mb::kYesNo: return {kIdYes, kIdNo};
    case 5: return {4, kIdCancel};  // retry, cancel
    default: return {kIdOk};
  }
}

int DefaultMessageBoxButton(unsigned type) {
  auto buttons = MessageBoxButtons(type);
  // The default-button flags index the button list: kDefButton2 picks the second; an index past
  // the end, as kDefButton3 on kYesNo, falls back to the first.
  size_t index = (type & mb::kDefButtonMask) >> 8;
  return index < buttons.size() ? buttons[index] : buttons.front();
}

int MessageBox(Window* owner, std::string_view text, std::string_view caption, unsigned type) {
  auto& s = State();
  WindowRef hadFocus(s.focus);
  if (s.focus) detail::SetFocusWindow(nullptr);  // the box takes the focus: the control is told id 0
  // Without an owner, the box belongs to the innermost modal window.
  MessageBoxRequest request{owner ? owner : FrontWindow(), std::string(text), std::string(caption), type};
  int answer = CurrentBackend().ShowMessageBox(request);
  Window* back = hadFocus.Get();
  // The focus comes back only if its window survived and nothing else took the focus meanwhile.
  if (back && !s.focus) {
    s.focus = back;  // given back without notifications, as the owner reactivates
    detail::NotifyChanged(*back, Change::Focus);
  }
  return answer;
}

bool GetOpenFileName(const OpenFileRequest& request, std::string& path) {
  OpenFileRequest copy = request;
  if (!copy.owner) copy.owner = FrontWindow();
  return CurrentBackend().ShowOpenFileDialog(copy, path);
}

namespace {
thread_local int waitCursorDepth = 0;
}  // namespace

WaitCursor::WaitCursor() {
  // Only the outermost of nested cursors tells the back end, both when showing and when hiding.
  if (waitCursorDepth++ == 0) CurrentBackend().ShowWaitCursor(true);
}

WaitCursor::~WaitCursor() {
  if (--waitCursorDepth == 0) CurrentBackend().ShowWaitCursor(false);
}

void SetBitmapLoader(BitmapLoader loader) { State().bitmapLoader = std::move(loader); }

std::shared_ptr<const Bitmap> LoadBitmap(int id) {
  return State().bitmapLoader ? State().bitmapLoader(id) : nullptr;
}

WinApp::WinApp() { State().app = this; }
WinApp::~WinApp() {
  // Only the registered application clears the slot, so destroying another WinApp leaves it in
  // place.
  if (State().app == this) State().app = nullptr;
}
WinApp* WinApp::Current() { return State().app; }

void WinApp::WinHelp(std::uint32_t topic, HelpCommand command) {
  // The topic is passed only for context help; other commands send 0.
  CurrentBackend().ShowHelp(HelpRequest{helpFile_, command, command == HelpCommand::Context ? topic : 0});
}

namespace detail {

void RegisterWindow(Window* window, std::uint64_t& serial) {
  auto& s = State();
  serial = s.nextSerial++;
  s.windows[serial] = window;
}

void UnregisterWindow(Window* window) {
  auto& s = State();
  s.windows.erase(window->Serial());
  // A window that goes away cannot stay the focus; the field is cleared without notifications.
  if (s.focus == window) s.focus = nullptr;
}

Window* FindWindowBySerial(std::uint64_t serial) {
  auto& windows = State().windows;
  auto it = windows.find(serial);
  return it == windows.end() ? nullptr : it->second;
}

void SetFocusWindow(Window* window) {
  auto& s = State();
  // An editable combo box gives the focus to its edit field.
  if (auto* combo = dynamic_cast<Control*>(window); combo && combo->GetComboEdit()) window = combo->GetComboEdit();
  Window* old = s.focus;
  // Setting the focus to the window that already has it sends no notifications.
  if (old == window) return;
  // Held by serial so that, if a change notification destroys the old window, no KillFocus goes to
  // it.
  WindowRef oldRef(old);
  s.focus = window;
  if (old) NotifyChanged(*old, Change::Focus);
  if (window) NotifyChanged(*window, Change::Focus);
  Control* lost = ControlOf(oldRef.Get());
  Control* gained = ControlOf(window);
  // KillFocus goes only to a control losing the focus to another control; moving between a combo
  // box and its own edit sends none, and the other id is 0 when the focus is cleared.
  if (lost && lost != gained) lost->SendNotify(Notify::KillFocus, window ? window->GetDlgCtrlID() : 0);
}

void ClearFocusIfWithin(Window* window) {
  auto& s = State();
  // Walks up from the focus window through its parents; a focus inside window is dropped without
  // notifications.
  for (Window* w = s.focus; w; w = w->GetParent()) {
    if (w == window) {
      s.focus = nullptr;
      return;
    }
  }
}

void PushModal(Window* window) { State().modal.push_back(ModalFrame{window, -1}); }

void EnterModalLoop(Window* window, int loopDepth) {
  for (auto& frame : State().modal)
    if (frame.window == window) frame.loopDepth = loopDepth;
}

void PopModal(Window* window) {
  auto& modal = State().modal;
  // Removes every frame of this window, not only the top one.
  modal.erase(std::remove_if(modal.begin(), modal.end(), [&](const ModalFrame& f) { return f.window == window; }),
              modal.end());
}

int ModalLoopDepth(Window* window) {
  for (const auto& frame : State().modal)
    if (frame.window == window) return frame.loopDepth;
  return -1;
}

int ModalCount() { return static_cast<int>(State().modal.size()); }

void NotifyChanged(Window& window, Change what) {
  if (State().backend) State().backend->WindowChanged(window, what);
}

}  // namespace detail
}  // namespace platform::ui
