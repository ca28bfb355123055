#include "app/DriverApp.h"

#include "link/DriverLink.h"

bool CDriverApp::InitInstance() {
  if (!DriverLink::ReceiveSettings(ownerWindow_, working_)) return false;  // nothing shown, nothing sent
  received_ = working_;
  // The property sheet is not built yet: the record goes back unchanged.
  DriverLink::ReplyOk(working_);
  return false;
}
