#include "psdlg/UiChoice.h"

#include <cstdlib>
#include <cstring>

namespace psdlg {
namespace {

// The display back end of this build, installed for the thread, or nullptr
// when the build has none. A toolkit back end hooks in here.
std::unique_ptr<platform::ui::Backend> MakeDisplayBackend(std::string& error) {
  error = "no display back end is available (set PSDLG_UI=headless and PSDLG_SCRIPT to run a UI script)";
  return nullptr;
}

}  // namespace

bool ChooseUi(UiChoice& choice, std::string& error) {
  const char* ui = std::getenv("PSDLG_UI");
  const char* script = std::getenv("PSDLG_SCRIPT");
  const bool uiNamed = ui && *ui;
  const bool headless = uiNamed ? std::strcmp(ui, "headless") == 0 : (script && *script);
  if (headless) {
    choice.headless = platform::ui::headless::HeadlessBackend::FromEnvironment();
    if (!choice.headless) {
      error = "the headless back end could not be set up";
      return false;
    }
    return true;
  }
  choice.display = MakeDisplayBackend(error);
  return choice.display != nullptr;
}

}  // namespace psdlg
