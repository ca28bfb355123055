// The graphics options dialog (111, "Grafikoptionen"): the job's default
// halftone method, print quality, toner saver, negative and mirrored output,
// the page rotation (and the hidden printable-area margins). Opened from the
// Features page; opens the halftone dialog. Writes the record on OK, except
// that opening it already clears negativeImage where negative output is not
// offered and tonerSaver where the current resolution forbids it.
#pragma once

#include "pages/DriverWindow.h"

class CGraphicsOptionsDlg : public pages::DriverDialog {
 public:
  CGraphicsOptionsDlg(app::DriverContext& context, platform::ui::Window* owner);

  bool OnInitDialog() override;
  void OnOK() override;
  const platform::ui::MessageMap* GetMessageMap() const override;

 private:
  void OnRotation(const platform::ui::Notification& n);
  void OnStandardMargins();
  void OnNoMargins();
  void OnHalftone();
  // Enables and checks the toner-saver box from the PPD's MiserMode feature
  // and its constraints against the current resolution.
  void InitTonerSaver();

  int rotation_ = 0;  // 0..3 = 0, 90, 180, 270 degrees; written on OK
  int margins_ = 1;   // printableAreaMargins: 1 standard, 0 none; written on OK
};
