// Without a spooler of the system's own, printers are the registry's alone.
#include "platform/gdi/SpoolerPrinter.h"

namespace platform::gdi {

bool AddSpoolerPrinter(std::string_view, std::string_view, const std::string&) { return true; }

}  // namespace platform::gdi
