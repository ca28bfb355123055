/*
 * Drives one modal run: the window joins the modal stack with the loop depth of its run, then a
 * nested loop runs until its end flag is set.
 */
#include "platform/ui/ModalRun.h"

#include "platform/loop/MessageLoop.h"
#include "platform/ui/Ui.h"

namespace platform::ui::detail {

int RunModal(Window& window, const std::function<void()>& prepare, const bool& ended, const int& result) {
  auto& loop = loop::MessageLoop::Current();
  PushModal(&window);
  prepare();
  CurrentBackend().ModalStarted(window);
  // If prepare already ended the run, no loop runs and the window's frame keeps depth -1.
  bool finished = ended;
  if (!finished) {
    EnterModalLoop(&window, loop.Depth() + 1);
    finished = loop.RunUntil([&ended] { return ended; });
  }
  int outcome = finished ? result : kModalQuit;
  CurrentBackend().ModalEnded(window);
  PopModal(&window);
  return outcome;
}

}  // namespace platform::ui::detail
