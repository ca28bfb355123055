// The display back end of the Windows build: real Win32 windows.
#include "platform/ui/DisplayBackend.h"

#include <cstring>

#include "platform/ui/win32/Win32Backend.h"

namespace platform::ui {

std::unique_ptr<Backend> CreateDisplayBackend(const char* wanted, std::string& error) {
  if (!wanted || std::strcmp(wanted, "win32") == 0) return win32::CreateBackend(error);
  error = std::string("unknown PSDLG_UI \"") + wanted + "\" (headless or win32)";
  return nullptr;
}

}  // namespace platform::ui
