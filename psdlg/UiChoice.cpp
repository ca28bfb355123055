/*
 * Decides between the headless and the display back end from PSDLG_UI and PSDLG_SCRIPT.
 */
#include "psdlg/UiChoice.h"

#include <cstdlib>
#include <cstring>

#include "platform/ui/DisplayBackend.h"

namespace psdlg {

bool ChooseUi(UiChoice& choice, std::string& error) {
  const char* ui = std::getenv("PSDLG_UI");
  const char* script = std::getenv("PSDLG_SCRIPT");
  const bool uiNamed = ui && *ui;
  // An empty PSDLG_UI counts as unset, and any named value other than "headless" goes to the
  // display factory even when a script is set.
  const bool headless = uiNamed ? std::strcmp(ui, "headless") == 0 : (script && *script);
  if (headless) {
    choice.headless = platform::ui::headless::HeadlessBackend::FromEnvironment();
    if (!choice.headless) {
      error = "the headless back end could not be set up";
      return false;
    }
    return true;
  }
  choice.display = platform::ui::CreateDisplayBackend(uiNamed ? ui : nullptr, error);
  return choice.display != nullptr;
}

}  // namespace psdlg
