// psdlg: the property sheet that edits the printer driver's settings record.
// It reads no command line; the driver hands the record over the link.
//
// Exit status: 0 after a normal run (whatever the user chose), 1 when no
// back end can show the windows (nothing is received or sent then), 3 when
// a UI script failed (its failing line is on standard error).
#include <cstdio>

#include "psdlg/DriverApp.h"
#include "link/DriverLink.h"
#include "platform/shell/StartupTrace.h"
#include "psdlg/UiChoice.h"

int main() {
  platform::shell::TraceMark("start");
  psdlg::UiChoice ui;
  std::string error;
  if (!psdlg::ChooseUi(ui, error)) {
    std::fprintf(stderr, "psdlg: %s\n", error.c_str());
    return 1;
  }
  platform::shell::TraceMark("back end ready");
  int status = 0;
  {
    CDriverApp app;
    app.InitInstance();
    // When the run ended without a reply, the link may still be open; closing
    // it here is what the end of the process does anyway, and it removes the
    // service's socket file.
    if (DriverLink::Latch() != DriverLink::kStopped) DriverLink::Stop();
    if (ui.ScriptFailed()) status = 3;
  }
  platform::shell::TraceMark("end");
  return status;
}
