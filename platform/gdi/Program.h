// Running another program to its end: the driver's stand-in starts the
// renderer this way, and the PostScript preview starts Ghostscript.
#pragma once

#include <string>
#include <vector>

namespace platform::gdi {

// Starts `program` (a path, or a name looked up in PATH) with `args`
// (without the program itself) directly, without a shell, and waits for it.
// `exitCode` receives its exit status as a signed byte (so an exit of -1
// reads back as -1), or 128 + the signal number when a signal ended it.
// Returns false (LastGdiError() says why) when it cannot be started.
bool RunProgram(const std::string& program, const std::vector<std::string>& args, int* exitCode);

// Renders a PostScript file with Ghostscript into an image file: `device`
// is a Ghostscript output device ("png16m", "pgmraw"), `dpi` the
// resolution. Ghostscript runs with -dSAFER. False when it cannot be run
// or fails.
bool RenderPostScript(const std::string& psFile, const std::string& imageFile, const std::string& device,
                      int dpi);

}  // namespace platform::gdi
