// The Settings page (dialog 108): which of the printer's installable options
// are fitted (two lists, moved by hand or by asking the printer with
// "Schnell konfigurieren"), the SNMP community and the printer's address
// with a line that says whether the printer answers, and the three
// job-accounting texts. Everything lives in the working record; the fitted
// flags change as soon as an item moves.
#pragma once

#include <string>

#include "app/DriverContext.h"
#include "pages/DriverWindow.h"
#include "pages/printer/PrinterProbe.h"

class CSettings : public pages::DriverPage {
 public:
  explicit CSettings(app::DriverContext& context);

  // Fills the option lists from the PPD and asks the printer once.
  bool OnInitDialog() override;
  // The edits show the record's texts.
  bool OnSetActive() override;
  // Applies the model rules (trays that share the first optional tray's flag).
  bool OnKillActive() override;
  const platform::ui::MessageMap* GetMessageMap() const override;

  // Probe states.
  enum ProbeState { kChecking = 0, kAnswers = 1, kNoCommunication = 2 };

 private:
  void OnPossibleSelected();
  void OnInstalledSelected();
  void OnAddClicked();
  void OnRemoveClicked();
  void OnQuickConfigureClicked();
  void OnCommunityLeft();
  void OnAddressLeft();
  void OnAuthorLeft();
  void OnHostLeft();
  void OnChargeNumberLeft();

  // Finds the printer's address, asks for the status scalars and the supply
  // table, and shows whether the printer answered.
  void Probe();
  void ShowState(ProbeState state);
  void QuickConfigure();
  // Moves item `index` of list `from` to list `to` (sorted in, same item
  // data); sets the item's flag to `fitted`. Nothing when index is -1.
  void MoveItem(int from, int to, int index, bool fitted);
  // Moves the option of a known keyword between the lists when it is in the
  // source list; nothing when the PPD does not offer it or it is there already.
  void MarkFitted(const char* keyword, bool fitted);

  ProbeState state_ = kNoCommunication;
  pages::PrinterProbe probe_;  // read by Probe, used by quick configuration
};
