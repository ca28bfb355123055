/*
 * Shows three profile lists (RGB source, simulation, destination), each filled from a PPD feature
 * followed by the printer-resident profiles stored in the registry under that list's stored code.
 * On open each list selects the record's code or, when that code is the stored code, the stored
 * item matching the record's name field. Choosing an item writes the code field at once, and for a
 * stored item also the name field. The manage buttons open the profile manager on the list and
 * then re-read its choice. OK writes only the three code fields.
 */
#include "pages/features/IccDlg.h"

#include "model/CodeTables.h"
#include "app/DialogOps.h"
#include "app/HelpIds.h"
#include "app/OptionCombo.h"
#include "pages/features/ProfileManagerDlg.h"
#include "pages/features/ProfileStore.h"
#include "pages/features/StoredNameList.h"
#include "platform/ui/Ui.h"
#include "resources/Dialogs.h"

namespace {

namespace ui = platform::ui;

constexpr int kRgbList = 1420;
constexpr int kRgbManage = 1421;
constexpr int kSimulationList = 1422;
constexpr int kSimulationManage = 1423;
constexpr int kDestinationList = 1424;
constexpr int kDestinationManage = 1425;
constexpr int kDownloadManager = 1426;
constexpr int kHelp = 1427;

constexpr app::HelpId kHelpIds[] = {117, 1420, 1421, 1422, 1423, 1424, 1425, 1426, 1427};

}  // namespace

// storedCode is the item data that stored profiles carry in the list, which tells them apart from
// PPD choices. codeField and nameField name fields of the record.
struct CIccDlg::ProfileList {
  int list;
  int manage;
  std::int32_t storedCode;
  const char* codeField;
  const char* nameField;
  const char* keyword;
  const model::CodeTable* table;
};

// The handlers index this array by position: 0 is RGB source, 1 is simulation and 2 is
// destination.
const CIccDlg::ProfileList CIccDlg::kLists[3] = {
    {kRgbList, kRgbManage, features::kStoredRgbSource, "rgbSource", "rgbSourceProfileName", "RGBSource",
     &model::RgbSourceTable},
    {kSimulationList, kSimulationManage, features::kStoredSimulation, "colorSimulation", "simulationProfileName",
     "ColorSimul", &model::ColorSimulationTable},
    {kDestinationList, kDestinationManage, features::kStoredDestination, "destinationProfile",
     "destinationProfileName", "DestinationProfile", &model::DestinationProfileTable},
};

CIccDlg::CIccDlg(app::DriverContext& context, ui::Window* owner)
    : Dialog(resources::Dialog(resources::kIccDialog), owner), context_(context) {}

const ui::MessageMap* CIccDlg::GetMessageMap() const {
  static const ui::MessageMap map = ui::MakeMessageMap<CIccDlg>({
      {kRgbList, ui::Notify::SelChange, &CIccDlg::OnRgbChanged},
      {kSimulationList, ui::Notify::SelChange, &CIccDlg::OnSimulationChanged},
      {kDestinationList, ui::Notify::SelChange, &CIccDlg::OnDestinationChanged},
      {kRgbManage, ui::Notify::Clicked, &CIccDlg::OnManageRgb},
      {kSimulationManage, ui::Notify::Clicked, &CIccDlg::OnManageSimulation},
      {kDestinationManage, ui::Notify::Clicked, &CIccDlg::OnManageDestination},
      {kDownloadManager, ui::Notify::Clicked, &CIccDlg::OnDownloadManager},
      {kHelp, ui::Notify::Clicked, &CIccDlg::OnHelpButton},
  });
  return &map;
}

bool CIccDlg::OnInitDialog() {
  app::RegisterHelpIds(*this, kHelpIds);
  for (const ProfileList& p : kLists) FillList(p);
  return Dialog::OnInitDialog();
}

void CIccDlg::FillList(const ProfileList& p) {
  ui::Control& list = *GetDlgItem(p.list);
  list.ResetContent();
  features::KeepPpdOrder(list);
  app::OptionCombo combo(list);
  // The preselection is 0 here because the real choice is made below, after the stored profiles
  // are added. Only the destination list gives up when the feature is missing; the other lists
  // still get stored profiles.
  if (!combo.FillFromFeature(context_.database, p.keyword, *p.table, 0) && p.list == kDestinationList) {
    // Without the PPD feature there is no destination to choose.
    list.EnableWindow(false);
    GetDlgItem(p.manage)->EnableWindow(false);
    return;
  }
  features::ListStoredProfiles(context_.record, list, p.storedCode);
  const std::int32_t code = static_cast<std::int32_t>(context_.record.GetInt(p.codeField));
  // All stored items share one code, so a stored choice is found by name. For example, rgbSource
  // equal to kStoredRgbSource selects the stored item whose text matches rgbSourceProfileName.
  if (code == p.storedCode)
    features::SelectStoredProfileItem(list, context_.record.GetText(p.nameField), p.storedCode);
  else
    combo.SelectCode(code);
}

void CIccDlg::RefreshProfileChoice(const ProfileList& p) {
  ui::Control& list = *GetDlgItem(p.list);
  SettingsRecord& record = context_.record;
  int index = list.GetCurSel();
  // A selected item's data is its code. The name field changes only for a stored item, and only
  // when the registry still holds a value of that name.
  if (index >= 0) {
    const std::int32_t data = static_cast<std::int32_t>(list.GetItemData(index));
    record.SetInt(p.codeField, data);
    if (data == p.storedCode) features::SelectStoredProfileName(record, list.GetItemText(index), p.storedCode);
    return;
  }
  // No choice: a list without an edit part has no text to take over, and an
  // empty item would only add a blank choice.
  std::string text = list.GetWindowText();
  if (text.empty()) return;
  // Text that matches no item becomes a new item marked with the stored code.
  index = list.FindStringExact(-1, text);
  if (index < 0) {
    index = list.AddString(text);
    list.SetItemData(index, static_cast<std::uint32_t>(p.storedCode));
  }
  list.SetCurSel(index);
  features::ProfileEntry entry;
  // The code and name are written only when the registry holds a profile with this description;
  // otherwise the item stays selected and the record keeps its earlier values.
  if (features::FindStoredProfile(record, text, p.storedCode, entry)) {
    record.SetInt(p.codeField, static_cast<std::int32_t>(list.GetItemData(index)));
    record.SetText(p.nameField, entry.description);
  }
}

void CIccDlg::ManageProfiles(const ProfileList& p) {
  // The manager adds and deletes items of this list directly, so the choice is re-read afterwards,
  // because the selection may have moved or gone.
  CProfileManagerDlg manager(context_, p.storedCode, *GetDlgItem(p.list), this);
  manager.DoModal();
  RefreshProfileChoice(p);
}

void CIccDlg::OnRgbChanged() { RefreshProfileChoice(kLists[0]); }
void CIccDlg::OnSimulationChanged() { RefreshProfileChoice(kLists[1]); }
void CIccDlg::OnDestinationChanged() { RefreshProfileChoice(kLists[2]); }
void CIccDlg::OnManageRgb() { ManageProfiles(kLists[0]); }
void CIccDlg::OnManageSimulation() { ManageProfiles(kLists[1]); }
void CIccDlg::OnManageDestination() { ManageProfiles(kLists[2]); }
void CIccDlg::OnDownloadManager() { app::LaunchDownloadManager(" 0"); }

void CIccDlg::OnHelpButton() {
  app::OpenHelpTopic(117);
}

void CIccDlg::OnOK() {
  // Name fields are not written here; they were written when the choice changed.
  for (const ProfileList& p : kLists)
    context_.record.SetInt(p.codeField, app::OptionCombo(*GetDlgItem(p.list)).SelectedCode());
  EndDialog(ui::kIdOk);
}
