// The PostScript options dialog (113, "PostScript"): printing of PostScript
// error information, an external PostScript header file, the end-of-job
// mode and position, and the job time-out (0 to 3000 seconds). The DSC and
// application-PostScript boxes are shown but cannot be changed. Opened from
// the Features page.
#pragma once

#include <string>

#include "pages/DriverWindow.h"

class CPostScriptOptionsDlg : public pages::DriverDialog {
 public:
  // Takes the time-out and the header path from the record.
  CPostScriptOptionsDlg(app::DriverContext& context, platform::ui::Window* owner);

  bool OnInitDialog() override;
  void OnOK() override;
  const platform::ui::MessageMap* GetMessageMap() const override;

  // Longest header path the record holds.
  static constexpr int kMaxHeaderPath = 63;

 private:
  void OnUseHeader();
  void OnBrowse();
  void OnTimeoutChanged();
  // False, after telling the user, when `path` does not fit the record: a
  // cut path would name another file.
  bool HeaderPathFits(const std::string& path, int focusId);

  int timeout_;             // seconds, as the dialog opened with it
  std::string headerPath_;  // the header file path shown in 1325
  bool initialised_ = false;
};
