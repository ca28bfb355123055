// The modal run that the dialog and the property sheet share: the window
// becomes the one in front, is prepared, is shown by the back end, and the
// message loop runs until the window ends its run.
#pragma once

#include <functional>

#include "platform/ui/Window.h"

namespace platform::ui::detail {

// Pushes `window` on the modal stack, calls `prepare` (create controls,
// initialise, set the focus; it may end the run at once through `ended`),
// tells the back end, and runs the loop until `ended` is true. Then tells
// the back end and pops the window. Returns `result`, or kModalQuit when a
// quit message ended the loop first.
int RunModal(Window& window, const std::function<void()>& prepare, const bool& ended, const int& result);

}  // namespace platform::ui::detail
