// The advanced paper management dialog (dialog 121): three special pages of
// a job, each with its own tray: a cover page before the document, the
// first page of the document, a back page after it. Each tray list offers
// "Papiergröße anpassen" and the PPD's trays, less those the PPD forbids with
// the current paper size or that are not fitted. The record is written only
// by OK.
#pragma once

#include <string>

#include "app/DriverContext.h"
#include "pages/DriverWindow.h"

class CAdvancedPaperDlg : public pages::DriverDialog {
 public:
  CAdvancedPaperDlg(app::DriverContext& context, platform::ui::Window* owner);

  bool OnInitDialog() override;
  void OnOK() override;
  const platform::ui::MessageMap* GetMessageMap() const override;

 private:
  void OnCoverClicked();
  void OnFirstClicked();
  void OnLastClicked();
  // Enables a tray list while its box is ticked.
  void FollowBox(int box, int list);
  // The text shown for the current paper option (the last option when none
  // has the record's code); false when the PPD has no PageSize feature (the
  // lists then stay empty).
  bool CurrentPaperText(std::string& text) const;

};
