// The program-wide state that every page and dialog works on: the working
// settings record (with its feedDirection word) and the printer's compiled
// PPD database. The application object owns it for the whole run and hands
// it to the sheet, which hands it to each page.
#pragma once

#include "link/SettingsRecord.h"
#include "ppd/PpdDatabase.h"

namespace app {

struct DriverContext {
  SettingsRecord record;                        // the working record; sent back on OK
  const ppd::PpdDatabase* database = nullptr;   // null until loaded (or when none loaded)
  // How the watermark editor was last opened from the Overlay page: 0 not
  // yet, 1 adding, 2 editing. The editor and the watermark defaults read it.
  int watermarkEditMode = 0;
};

}  // namespace app
