// Which back end shows psdlg's windows. The one place that decides:
//  - PSDLG_UI=headless, or PSDLG_SCRIPT set without PSDLG_UI: the headless
//    back end playing the script (no script: an empty one);
//  - otherwise the display back end of the build (platform/ui/DisplayBackend.h:
//    FLTK, or Win32 windows in the Windows build; PSDLG_UI=fltk or win32, or
//    unset), when the build has one and a display can be opened.
#pragma once

#include <memory>
#include <string>

#include "platform/ui/Backend.h"
#include "platform/ui/headless/HeadlessBackend.h"

namespace psdlg {

struct UiChoice {
  std::unique_ptr<platform::ui::Backend> display;                   // a display back end, installed
  std::unique_ptr<platform::ui::headless::HeadlessBackend> headless; // or the headless one, installed
  // True when a script ran and failed (psdlg then exits with status 3).
  bool ScriptFailed() const { return headless && headless->Failed(); }
};

// Installs the back end the environment asks for. False with `error` (for
// standard error) when none is available.
bool ChooseUi(UiChoice& choice, std::string& error);

}  // namespace psdlg
