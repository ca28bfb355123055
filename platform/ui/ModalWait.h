// A modal-style wait while the thread does blocking work of its own (a
// printer query): for as long as a ModalWait exists, the wait cursor shows,
// the window in front takes no input (as a window under a modal one), and
// every socket wait of the thread (platform/net WaitForData) runs the
// message loop meanwhile instead of sleeping, so the windows keep painting
// and the driver link keeps being served. Nested ones count as one.
#pragma once

#include "platform/ui/Ui.h"
#include "platform/ui/Window.h"

namespace platform::ui {

class ModalWait {
 public:
  ModalWait();
  ~ModalWait();
  ModalWait(const ModalWait&) = delete;
  ModalWait& operator=(const ModalWait&) = delete;

 private:
  WaitCursor cursor_;
  WindowRef front_;         // the window disabled by this wait, when it still exists
  bool disabled_ = false;   // this wait disabled it (it was enabled before)
};

}  // namespace platform::ui
