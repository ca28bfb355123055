// PostScript rendered to an image with Ghostscript ("gs" from the PATH), for
// people looking at the stand-in driver's output (psdriver watermark --png)
// and for the tests that check what the renderer drew.
#pragma once

#include <string>

namespace psdriver {

// Renders `psFile` into `imageFile`: `device` is a Ghostscript output device
// ("png16m", "pgmraw"), `dpi` the resolution. Ghostscript runs with -dSAFER.
// False, with `error` when given, when it cannot be run or fails.
bool RenderPostScript(const std::string& psFile, const std::string& imageFile, const std::string& device, int dpi,
                      std::string* error = nullptr);

}  // namespace psdriver
