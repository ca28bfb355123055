// The window tests that run psdriver and psdlg as a user does: the demo
// printer in a private registry and DDE name space, and psdriver starting
// its sheet on the test's X server.
#pragma once

#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <string>

#include "support/TempDir.h"
#include "x11/X11Support.h"

namespace x11_test {

class DemoSheet {
 public:
  explicit DemoSheet(const char* prefix) : dir_(prefix) {}

  // Points psdlg's registry and DDE name space into the test's folder (the
  // environment psdriver and psdlg inherit), drops inherited UI settings and
  // registers the demo printer. False, with the reason, when that fails.
  bool Prepare(std::string& why) {
    if (dir_.path().empty()) return why = "no temporary folder", false;
    const std::string dde = dir_.File("dde");
    if (mkdir(dde.c_str(), 0700) != 0) return why = "cannot create " + dde, false;
    setenv("PSDLG_REGISTRY", Registry().c_str(), 1);
    setenv("PSDLG_DDE_DIR", dde.c_str(), 1);  // a private service name space: no clash with other runs
    unsetenv("PSDLG_UI");
    unsetenv("PSDLG_SCRIPT");
    if (Run({"sh", std::string(PSDLG_SOURCE_DIR) + "/examples/demo-setup.sh", Psdriver(), Registry()}) != 0)
      return why = "examples/demo-setup.sh failed", false;
    return true;
  }

  // Starts `psdriver properties --printer DEMO <options>` with its output
  // in a file named after `run`, waits until the sheet's first frame is on
  // the screen and gives it the focus. The sheet's window; its id is empty,
  // with the reason in `why`, when it did not show up.
  XWindow Start(const std::string& options, std::string& why, const std::string& run = "sheet") {
    const std::string frame = dir_.File(run + ".frame");
    setenv("PSDLG_FIRST_FRAME_FILE", frame.c_str(), 1);
    out_ = dir_.File(run + ".out");
    driver_ = x11_test::Start(
        {"sh", "-c", "exec \"$0\" properties --printer DEMO " + options + " > \"$1\" 2>&1", Psdriver(), out_});
    if (driver_ <= 0) return why = "psdriver did not start", XWindow{};
    if (!WaitForFile(frame, std::chrono::seconds(30)))
      return why = "the sheet never reached the screen; psdriver said: " + Output(), XWindow{};
    XWindow sheet = FindWindow(".");
    if (sheet.id.empty() || Xdotool({"windowfocus", "--sync", sheet.id}) != 0)
      return why = "no sheet window to focus", XWindow{};
    return sheet;
  }

  // Waits for the psdriver of the last Start; its exit status.
  int Reap() { return x11_test::Reap(driver_); }
  // What that psdriver printed so far.
  std::string Output() const { return ReadFile(out_); }

  std::string Psdriver() const { return std::string(PSDLG_BINARY_DIR) + "/psdriver/psdriver"; }
  std::string Registry() const { return dir_.File("registry.sqlite"); }
  const test_support::TempDir& Dir() const { return dir_; }

 private:
  test_support::TempDir dir_;
  std::string out_;
  int driver_ = -1;
};

}  // namespace x11_test
