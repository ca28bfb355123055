// The halftone dialog (119, "Konfigurieren Halbton"): separate halftone
// methods for images, text and graphics, from the PPD's HalftoneType
// options. Opened from the graphics options dialog; writes the record only
// on OK.
#pragma once

#include "pages/DriverWindow.h"

class CHalftoneDlg : public pages::DriverDialog {
 public:
  CHalftoneDlg(app::DriverContext& context, platform::ui::Window* owner);

  bool OnInitDialog() override;
  void OnOK() override;
};
