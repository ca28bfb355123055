// The thread's window state: the installed back end, the keyboard focus, the
// stack of modal windows, dialog base units; and the calls that go through
// the back end (message boxes, the open-file dialog, help).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <functional>
#include <memory>
#include <vector>

#include "platform/ui/Backend.h"
#include "platform/ui/Window.h"

namespace platform::ui {

// Installs the back end (not owned); nullptr restores the built-in one, which
// shows nothing, answers every message box with its default button, cancels
// every open-file dialog and drops help requests.
void SetBackend(Backend* backend);
Backend& CurrentBackend();

// The window with the keyboard focus, or nullptr.
Window* GetFocus();

// The innermost modal window (dialog or property sheet) whose run is going
// on, or nullptr.
Window* FrontWindow();

// Dialog base units in pixels (default 6 x 13): converts templates.
void SetDialogBaseUnits(int x, int y);
Rect DialogUnitsToPixels(int x, int y, int cx, int cy);
// A back end whose dialog font is still loading names the function that
// measures it (and calls SetDialogBaseUnits); it runs once, at the first
// conversion or at EnsureDialogBaseUnits, so the font's cost overlaps what
// the program does before its first window.
void DeferDialogBaseUnits(void (*measure)());
void EnsureDialogBaseUnits();

// Shows a message box through the back end and returns the chosen button's
// id. While it is open no control has the focus: the control that had it is
// told it lost it to id 0, and gets it back (silently) afterwards.
int MessageBox(Window* owner, std::string_view text, std::string_view caption, unsigned type);

// The buttons of a message box of this type, in order, and the one chosen
// when the user just presses Enter.
std::vector<int> MessageBoxButtons(unsigned type);
int DefaultMessageBoxButton(unsigned type);

// Shows the open-file dialog; true and the chosen path when the user picked a
// file.
bool GetOpenFileName(const OpenFileRequest& request, std::string& path);

// Shows the wait cursor for as long as it exists (nested ones count), around
// work that blocks the thread, such as a printer query.
class WaitCursor {
 public:
  WaitCursor();
  ~WaitCursor();
  WaitCursor(const WaitCursor&) = delete;
  WaitCursor& operator=(const WaitCursor&) = delete;
};

// Supplies the bitmap of a picture resource id (nullptr when unknown);
// pictures created from templates ask it.
using BitmapLoader = std::function<std::shared_ptr<const Bitmap>(int id)>;
void SetBitmapLoader(BitmapLoader loader);
std::shared_ptr<const Bitmap> LoadBitmap(int id);

// The application object: receives the help command (F1 outside a dialog
// that handles it, the sheet's Help button) and opens the help file.
class WinApp {
 public:
  WinApp();
  virtual ~WinApp();
  WinApp(const WinApp&) = delete;
  WinApp& operator=(const WinApp&) = delete;

  // The application object of this program, or nullptr.
  static WinApp* Current();

  // The application's help command (the Windows command id is 57670).
  virtual void OnHelp() {}

  // Opens the help file at its contents or at the context topic.
  void WinHelp(std::uint32_t topic, HelpCommand command);
  void SetHelpFile(std::string path) { helpFile_ = std::move(path); }
  const std::string& HelpFile() const { return helpFile_; }

  // The program's main window (the property sheet while it runs).
  void SetMainWindow(Window* window) { mainWindow_ = window; }
  Window* MainWindow() const { return mainWindow_; }

 private:
  std::string helpFile_;
  Window* mainWindow_ = nullptr;
};

constexpr int kIdHelpCommand = 57670;

namespace detail {
// Used by the window classes.
void RegisterWindow(Window* window, std::uint64_t& serial);
void UnregisterWindow(Window* window);
Window* FindWindowBySerial(std::uint64_t serial);
void SetFocusWindow(Window* window);
void ClearFocusIfWithin(Window* window);
void PushModal(Window* window);
void EnterModalLoop(Window* window, int loopDepth);
void PopModal(Window* window);
int ModalLoopDepth(Window* window);
int ModalCount();
void NotifyChanged(Window& window, Change what);
}  // namespace detail

}  // namespace platform::ui
