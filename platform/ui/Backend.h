// The seam between the window model and what shows it. The model keeps all
// state; a back end shows windows, message boxes, the open-file dialog and
// help, and turns user actions into the operations of UserAction.h.
//
// Headless (headless/HeadlessBackend.h) draws nothing and takes the user's
// actions from a UI script; a toolkit back end shows real windows.
#pragma once

#include <cstdint>
#include <string>

#include "platform/ui/Window.h"

namespace platform::ui {

struct MessageBoxRequest {
  Window* owner = nullptr;  // the window in front, or nullptr
  std::string text;         // Windows-1252
  std::string caption;      // Windows-1252
  unsigned type = 0;        // mb:: flags (buttons, icon, default button, task-modal)
};

struct OpenFileRequest {
  Window* owner = nullptr;
  std::string title;        // Windows-1252; empty: the platform's default
  std::string filter;       // pairs "description\0pattern\0", Windows-1252; empty: all files
  std::string defaultExt;   // without the dot; may be empty
  std::string initialDir;   // Windows-1252 path; empty: the current directory
};

enum class HelpCommand {
  Contents,  // the help file's contents
  Context,   // the topic with the context id
};

struct HelpRequest {
  std::string file;          // the program's help file
  HelpCommand command = HelpCommand::Contents;
  std::uint32_t topic = 0;   // context id (Context only)
};

class Backend {
 public:
  virtual ~Backend() = default;
  // A dialog or the property sheet starts its modal run (after its
  // initialisation) and ends it.
  virtual void ModalStarted(Window& window) {}
  virtual void ModalEnded(Window& window) {}
  // A window's state changed (for back ends that mirror it into widgets).
  virtual void WindowChanged(Window& window, Change what) {}
  // A user action that the back end passed on through Input.h has run, or
  // was refused: the widgets are brought back to the model (a refused action
  // must undo what a widget already shows).
  virtual void InputHandled() {}
  // Shows a message box; returns the id of the chosen button (kIdOk,
  // kIdCancel, kIdYes, kIdNo).
  virtual int ShowMessageBox(const MessageBoxRequest& request) = 0;
  // Shows the open-file dialog; true and the chosen full path (Windows-1252)
  // when the user picked an existing file, false when cancelled.
  virtual bool ShowOpenFileDialog(const OpenFileRequest& request, std::string& path) = 0;
  // Opens the help file at its contents or at a context topic.
  virtual void ShowHelp(const HelpRequest& request) = 0;
  // Shows the wait cursor over the program's windows (on), or the normal
  // cursor again (off), while the thread is busy and takes no input.
  virtual void ShowWaitCursor(bool on) {}
};

}  // namespace platform::ui
