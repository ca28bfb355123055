// Builds without a display back end: only UI scripts can run.
#include "platform/ui/DisplayBackend.h"

namespace platform::ui {

std::unique_ptr<Backend> CreateDisplayBackend(const char*, std::string& error) {
  error = "no display back end is available (set PSDLG_UI=headless and PSDLG_SCRIPT to run a UI script)";
  return nullptr;
}

}  // namespace platform::ui
