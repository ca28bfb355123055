// What the real-window tests need: a private Xvfb server, child programs
// (xdotool, xwd, ImageMagick) and screenshots kept in the build folder.
#pragma once

#include <string>
#include <vector>

namespace x11_test {

// Starts Xvfb on a free display number (with -noreset) the first time it is
// asked for and sets DISPLAY for this process and its children; the server
// ends with the test program. Empty when no server could be started, with
// the reason in `why`.
const std::string& SharedDisplay(std::string* why = nullptr);

// Runs a program (no shell) and returns its exit status (-1: not started);
// its standard output goes to `out` when given.
int Run(const std::vector<std::string>& args, std::string* out = nullptr);

// Starts a program and does not wait for it (xdotool acting while the
// test's loop runs). Returns its process id, or -1. Reap() waits for it.
int Start(const std::vector<std::string>& args);
int Reap(int pid);

// The folder for screenshots under the build folder (created on demand).
std::string ScreenshotDir();

struct Shot {
  bool ok = false;
  int width = 0;
  int height = 0;
  int colours = 0;        // distinct colours
  double dark = 0.0;      // share of pixels darker than mid grey (text, frames)
  std::string png;        // where it was saved
  std::string error;
};

// The X window id of the window FLTK shows in front, after everything
// drawn so far reached the server; 0 when none is shown.
unsigned long FrontXid();
// Whether FLTK has opened its display in this process.
bool FltkHoldsDisplay();

// Takes a screenshot of the X window `windowId` into ScreenshotDir()/name.png
// and measures it.
Shot Screenshot(unsigned long windowId, const std::string& name);

// Share of the pixels of a PNG that have exactly the colour `hex`
// ("#FF0000"); -1 when it cannot be measured.
double ColourShare(const std::string& png, const std::string& hex);

}  // namespace x11_test
