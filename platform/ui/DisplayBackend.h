// The display back end of this build: FLTK on X11, the Win32 back end on
// Windows, none where neither is built. Each build links exactly one
// implementation (fltk/DisplayBackend.cpp, win32/DisplayBackend.cpp,
// NoDisplayBackend.cpp), so a program picks the back end without knowing
// which one the build has.
#pragma once

#include <memory>
#include <string>

#include "platform/ui/Backend.h"

namespace platform::ui {

// Installs the display back end for the calling thread. `wanted` names one
// (PSDLG_UI; nullptr: this build's own); a name this build lacks, or a
// display that cannot be opened, gives nullptr and a clear message in
// `error` (UTF-8).
std::unique_ptr<Backend> CreateDisplayBackend(const char* wanted, std::string& error);

}  // namespace platform::ui
