// The property sheet of psdlg: the pages in their fixed order, captioned from
// their templates. The Consumables and Settings pages are shown only for the
// printer's properties (showPrinterPages), before the Info page.
#pragma once

#include "app/DriverContext.h"
#include "pages/features/Features.h"
#include "pages/fonts/Fonts.h"
#include "pages/overlay/Overlay.h"
#include "pages/paper/Layout.h"
#include "pages/paper/Paper.h"
#include "pages/printer/About.h"
#include "pages/printer/Consumables.h"
#include "pages/printer/Settings.h"
#include "platform/ui/PropertySheet.h"

class CDriverSheet : public platform::ui::PropertySheet {
 public:
  // Caption: the working record's modelName; first page: Layout.
  CDriverSheet(app::DriverContext& context, platform::ui::Window* owner);

 private:
  // In the order of the tabs.
  CLayout layout_;
  CPaper paper_;
  CFeatures features_;
  COverlay overlay_;
  CFonts fonts_;
  CConsumables consumables_;
  CSettings settings_;
  CAbout about_;
};
