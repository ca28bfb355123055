// The colour options dialog (112, "Farboptionen"): a summary of the current
// colour settings, the colour-set list with save, delete and "Standard",
// colour separations, and the choice between ICC and CRD colour matching with
// their configuration dialogs. Works directly on the shared record; OK saves
// settings changed by hand as the stored set "Benutzer".
#pragma once

#include "app/DriverContext.h"
#include "pages/features/ColorSetStore.h"
#include "platform/ui/Dialog.h"

class CColorOptionsDlg : public platform::ui::Dialog {
 public:
  explicit CColorOptionsDlg(app::DriverContext& context, platform::ui::Window* owner = nullptr);

  bool OnInitDialog() override;
  void OnOK() override;
  const platform::ui::MessageMap* GetMessageMap() const override;

 private:
  void OnSetChosen();
  void OnSetTyped();
  void OnSave();
  void OnDelete();
  void OnStandard();
  void OnSeparations();
  void OnIccMatching();
  void OnCrdMatching();
  void OnConfigureIcc();
  void OnConfigureCrd();
  void OnHelpButton();

  // The reaction to a new choice: applies a predefined set or loads the
  // stored one, then shows it.
  void RefreshFromColorSet();
  // The ten summary lines and what the matching boxes enable.
  void UpdateColorSummary();
  void UpdateDeleteButton();
  // The selected item of the set list; without one, the item whose whole text
  // equals the typed text (without regard to case) becomes the selection.
  int SelectTypedItem();
  // Writes the current settings as the stored set `name` and takes the snapshot.
  void WriteSet(const std::string& name);

  void Enable(int id, bool enable);
  int Field(const char* name) const;
  void SetField(const char* name, int value);

  app::DriverContext& context_;
  features::ColorSetRecord snapshot_{};  // packed settings at the last choice, save or "Standard"
};
