// Without a spooler of the system's own, the printer device context writes
// its PostScript itself.
#include "platform/gdi/SpooledDocument.h"

namespace platform::gdi {

std::unique_ptr<SpooledDocument> SpooledDocument::Open(const PrinterInfo&, const DocumentSettings&, int32_t,
                                                       bool* failed) {
  if (failed) *failed = false;
  return nullptr;
}

}  // namespace platform::gdi
