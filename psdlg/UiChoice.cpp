#include "psdlg/UiChoice.h"

#ifdef PSDLG_HAVE_FLTK
#include "platform/ui/fltk/FltkBackend.h"
#endif

#include <cstdlib>
#include <cstring>

namespace psdlg {
namespace {

// The display back end of this build, installed for the thread, or nullptr
// with `error` when the build has none or it cannot open a display.
std::unique_ptr<platform::ui::Backend> MakeDisplayBackend(const char* wanted, std::string& error) {
#ifdef PSDLG_HAVE_FLTK
  if (!wanted || std::strcmp(wanted, "fltk") == 0) return platform::ui::fltk::CreateBackend(error);
  error = std::string("unknown PSDLG_UI \"") + wanted + "\" (headless or fltk)";
  return nullptr;
#else
  (void)wanted;
  error = "no display back end is available (set PSDLG_UI=headless and PSDLG_SCRIPT to run a UI script)";
  return nullptr;
#endif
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
  choice.display = MakeDisplayBackend(uiNamed ? ui : nullptr, error);
  return choice.display != nullptr;
}

}  // namespace psdlg
