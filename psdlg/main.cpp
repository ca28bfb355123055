// psdlg: the property sheet that edits the printer driver's settings record.
// It reads no command line; the driver hands the record over the link.
#include "app/DriverApp.h"
#include "link/DriverLink.h"

int main() {
  CDriverApp app;
  app.InitInstance();
  // When the run ended without a reply, the link may still be open; closing
  // it here is what the end of the process does anyway, and it removes the
  // service's socket file.
  if (DriverLink::Latch() != DriverLink::kStopped) DriverLink::Stop();
  return 0;
}
