// The profile manager (118, "Profile Verwalten"): declares and removes the
// printer-resident profiles of one kind (RGB source, simulation or
// destination). Changes go to the registry and to the ICC dialog's list of
// that kind (the parent list) at once; "Fertig" only closes the dialog.
#pragma once

#include <cstdint>

#include "app/DriverContext.h"
#include "pages/DriverWindow.h"

class CProfileManagerDlg : public pages::DriverDialog {
 public:
  // `storedCode` is 108, 119 or 138; `parentList` is the ICC dialog's list of that kind.
  CProfileManagerDlg(app::DriverContext& context, std::int32_t storedCode, platform::ui::Control& parentList,
                     platform::ui::Window* owner = nullptr);

  bool OnInitDialog() override;
  const platform::ui::MessageMap* GetMessageMap() const override;

 private:
  void OnDescriptionChosen();
  void OnDescriptionTyped();
  void OnAdd();
  void OnDelete();
  // Shows the file of the selected description.
  void ShowSelectedFile();
  void Error(const char* text);

  std::int32_t storedCode_;
  platform::ui::Control& parent_;
};
