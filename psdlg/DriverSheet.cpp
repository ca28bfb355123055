/*
 * Builds the sheet on one shared context: every page is constructed with it, so all of them edit
 * the same working record and PPD database.
 */
#include "psdlg/DriverSheet.h"

#include "resources/Dialogs.h"

CDriverSheet::CDriverSheet(app::DriverContext& context, platform::ui::Window* owner)
    : PropertySheet(context.record.GetText("modelName"), owner, 0),
      layout_(context),
      paper_(context),
      features_(context),
      overlay_(context),
      fonts_(context),
      consumables_(context),
      settings_(context),
      about_(context) {
  SetButtonCaptions(resources::SheetButtons());
  AddPage(&layout_);
  AddPage(&paper_);
  AddPage(&features_);
  AddPage(&overlay_);
  AddPage(&fonts_);
  // The two printer pages are always constructed but only added as tabs when the record asks for
  // them.
  if (context.record.GetInt("showPrinterPages") != 0) {
    AddPage(&consumables_);
    AddPage(&settings_);
  }
  AddPage(&about_);
}
