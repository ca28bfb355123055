// What the real-window tests need: a private Xvfb server, child programs
// (xdotool, xwd, ImageMagick) and screenshots kept in the build folder.
#pragma once

#include <chrono>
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

// Pixels of a horizontal or vertical distance given in dialog units, through
// the platform's own conversion with the base units the FLTK back end
// measures from its dialog font on this display, the same that psdlg
// measures. When FLTK has not opened the display in this process yet, a back
// end is made once to measure them.
int PxX(int du);
int PxY(int du);

// Runs xdotool with these arguments (see Run).
int Xdotool(std::vector<std::string> args, std::string* out = nullptr);

// A top-level window found by xdotool: its id ("" when none was found) and
// the root position of its client area.
struct XWindow {
  std::string id;
  int x = 0, y = 0;
};
// The first visible window whose name matches `pattern`, with its position.
XWindow FindWindow(const std::string& pattern);

// xdotool arguments that click at a point of `w`'s client area given in
// dialog units plus pixels, then wait `pause` seconds.
std::vector<std::string> ClickAt(const XWindow& w, int xdu, int ydu, int dx, int dy, const char* pause = "0.4");

// The whole text of a file; empty when it cannot be read.
std::string ReadFile(const std::string& path);

// Waits until the file exists and is not empty; false after `limit`.
bool WaitForFile(const std::string& path, std::chrono::milliseconds limit);

// Takes a screenshot of the X window `windowId` into ScreenshotDir()/name.png
// and measures it.
Shot Screenshot(unsigned long windowId, const std::string& name);

// Share of the pixels of a PNG that have exactly the colour `hex`
// ("#FF0000"); -1 when it cannot be measured.
double ColourShare(const std::string& png, const std::string& hex);

}  // namespace x11_test
