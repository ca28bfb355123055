// The ICC colour matching dialog (117): RGB source, simulation and
// destination profiles, each a PPD choice or a printer-resident profile the
// user declared in the profile manager (118). Selection changes write the
// code and name fields at once; OK writes the three codes.
#pragma once

#include <cstdint>

#include "app/DriverContext.h"
#include "pages/DriverWindow.h"

class CIccDlg : public pages::DriverDialog {
 public:
  explicit CIccDlg(app::DriverContext& context, platform::ui::Window* owner = nullptr);

  bool OnInitDialog() override;
  void OnOK() override;
  const platform::ui::MessageMap* GetMessageMap() const override;

 private:
  // One profile list: its control, the stored-profile code, the record's
  // code and name fields, the PPD feature and its code table.
  struct ProfileList;
  static const ProfileList kLists[3];

  void FillList(const ProfileList& p);
  void RefreshProfileChoice(const ProfileList& p);
  void ManageProfiles(const ProfileList& p);

  void OnRgbChanged();
  void OnSimulationChanged();
  void OnDestinationChanged();
  void OnManageRgb();
  void OnManageSimulation();
  void OnManageDestination();
  void OnDownloadManager();

};
