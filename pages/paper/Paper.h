// The Paper page (dialog 104): paper size, paper source, media type and
// output bin, four lists filled from the PPD features PageSize, InputSlot,
// MediaType and OutputBin. Each choice rebuilds the lists after it, and each
// list loses the choices the PPD's constraints forbid with the choices before
// it or with options that are not fitted. The page keeps no state of its
// own: the record holds every choice. It opens the advanced paper management
// dialog and, for the custom paper size, the custom paper size dialog.
#pragma once

#include <string>

#include "app/DriverContext.h"
#include "pages/DriverWindow.h"

class CPaper : public pages::DriverPage {
 public:
  explicit CPaper(app::DriverContext& context);

  // Rebuilds the four lists from the record and the PPD.
  bool OnSetActive() override;
  // Forces one-sided printing where the paper or media demand it and writes
  // the custom size to the registry; never refuses.
  bool OnKillActive() override;
  const platform::ui::MessageMap* GetMessageMap() const override;

 private:
  void OnSizeChosen();
  void OnSourceChosen();
  void OnMediaChosen();
  void OnBinChosen();
  void OnAdvanced();
  void OnConfigure();

  // The text of a list's selected entry ("" when none is selected).
  std::string SelectedText(int id) const;
  // duplexMode = 1 when a constraint pairs (keyword, option text) with Duplex.
  void ForceSimplexOnConstraint(const char* keyword, const std::string& optionText);

  bool binListUnavailable_ = false;  // the PPD has no OutputBin options: the list stays disabled
};
