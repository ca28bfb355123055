// The document options dialog (114, "Dokument-Optionen"): collation, copies
// (1 to 999), scaling (25 to 400 percent), proof-then-print with its file
// name (only with the printer's disk) and e-mail notification with its
// address. The radio buttons and check boxes write the record as soon as
// they are clicked; the numbers and texts are written on OK. Opened from the
// Features page.
#pragma once

#include "pages/DriverWindow.h"

class CDocumentOptionsDlg : public pages::DriverDialog {
 public:
  CDocumentOptionsDlg(app::DriverContext& context, platform::ui::Window* owner);

  bool OnInitDialog() override;
  void OnOK() override;
  const platform::ui::MessageMap* GetMessageMap() const override;

 private:
  void OnCollated();
  void OnUncollated();
  void OnProofAndPrint();
  void OnEmailNotify();
  void OnCopiesChanged();
  void OnScalingChanged();
  // The proof file name box and the (hidden) date pickers follow the
  // proof-then-print box; the address box follows the e-mail box.
  void EnableProofControls(bool enable);

  bool initialised_ = false;
};
