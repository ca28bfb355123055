// The display back end of the X11 build: FLTK.
#include "platform/ui/DisplayBackend.h"

#include <cstring>

#include "platform/ui/fltk/FltkBackend.h"

namespace platform::ui {

std::unique_ptr<Backend> CreateDisplayBackend(const char* wanted, std::string& error) {
  if (!wanted || std::strcmp(wanted, "fltk") == 0) return fltk::CreateBackend(error);
  error = std::string("unknown PSDLG_UI \"") + wanted + "\" (headless or fltk)";
  return nullptr;
}

}  // namespace platform::ui
