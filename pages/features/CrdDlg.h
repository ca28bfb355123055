// The CRD colour matching dialog (116): the colour rendering dictionaries for
// the job, images, text and graphics, and the colour space, which may be a
// colour-space file loaded from disk (recorded in the profile store and
// offered again later). OK writes the five codes; a colour-space choice or a
// loaded file changes crdColorSpace and csaProfileName at once.
#pragma once

#include <string_view>

#include "app/DriverContext.h"
#include "pages/DriverWindow.h"

// True for the printer models that can take a loaded colour-space file.
bool IsColorSpaceModel(std::string_view modelName);

class CCrdDlg : public pages::DriverDialog {
 public:
  explicit CCrdDlg(app::DriverContext& context, platform::ui::Window* owner = nullptr);

  bool OnInitDialog() override;
  void OnOK() override;
  const platform::ui::MessageMap* GetMessageMap() const override;

 private:
  void OnColorSpaceChanged();
  void OnLoad();

};
