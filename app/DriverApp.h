// The application object of psdlg: receives the settings record from the
// driver, lets the user edit it, and hands it back.
#pragma once

#include <cstdint>

#include "link/SettingsRecord.h"

class CDriverApp {
 public:
  // The whole run. Always returns false, so that no message loop runs
  // afterwards and the program ends.
  bool InitInstance();

  // The record as received (never changed) and the working record that the
  // pages edit; each carries its feedDirection word.
  const SettingsRecord& ReceivedRecord() const { return received_; }
  SettingsRecord& WorkingRecord() { return working_; }
  // The driver's window, owner of the property sheet.
  std::uint32_t OwnerWindow() const { return ownerWindow_; }

 private:
  SettingsRecord received_;
  SettingsRecord working_;
  std::uint32_t ownerWindow_ = 0;
};
