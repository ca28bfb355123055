// The FLTK back end: shows the property sheet, every dialog, message boxes
// and the open-file dialog in real windows, mirrors the window model's state
// into widgets as it changes, and turns the user's clicks, choices, typing and
// focus moves into the operations of UserAction.h, so pages see the same
// notifications a UI script produces. The message loop sleeps in Fl::wait
// (its descriptors through Fl::add_fd, its next timer through
// Fl::add_timeout), so the driver link keeps working while a window is open.
//
// This header carries no FLTK type: code above the platform layer may
// include it to pick the back end.
#pragma once

#include <memory>
#include <string>

#include "platform/ui/Backend.h"

namespace platform::ui::fltk {

// Whether a display can be opened (DISPLAY names one that answers).
bool DisplayAvailable();

// Opens the display, sets the dialog base units from the dialog font and
// installs the back end (window back end and the loop's waiter) for the
// calling thread; the returned object uninstalls it when destroyed. Returns
// nullptr and a clear message in `error` (UTF-8) when no display can be
// opened.
std::unique_ptr<Backend> CreateBackend(std::string& error);

}  // namespace platform::ui::fltk
