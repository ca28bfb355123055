// The property sheet of psdlg: the pages in their fixed order, captioned from
// their templates. The Consumables and Settings pages are shown only for the
// printer's properties (showPrinterPages), before the Info page.
#pragma once

#include "app/DriverContext.h"
#include "app/TemplatePage.h"
#include "pages/paper/Layout.h"
#include "pages/printer/Consumables.h"
#include "pages/printer/Settings.h"
#include "platform/ui/PropertySheet.h"

class CDriverSheet : public platform::ui::PropertySheet {
 public:
  // Caption: the working record's modelName; first page: Layout.
  CDriverSheet(app::DriverContext& context, platform::ui::Window* owner);

 private:
  CLayout layout_;
  // Pages that show their templates until their own classes exist.
  app::CTemplatePage paper_;
  app::CTemplatePage features_;
  app::CTemplatePage overlay_;
  app::CTemplatePage fonts_;
  CConsumables consumables_;
  CSettings settings_;
  app::CTemplatePage about_;
};
