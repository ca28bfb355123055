#include "pages/features/ProfileManagerDlg.h"

#include "app/DialogOps.h"
#include "app/HelpIds.h"
#include "app/OptionCombo.h"
#include "pages/features/ProfileStore.h"
#include "pages/features/StoredNameList.h"
#include "platform/ui/Ui.h"
#include "resources/Dialogs.h"
#include "resources/ids/ProfileManager.h"

namespace {

namespace ui = platform::ui;

using namespace resources::ids::profile_manager;

constexpr int kDescriptionChars = 64;

// 1445 is listed although the dialog has no such control.
constexpr app::HelpId kHelpIds[] = {kDialog, kDescription, kFile, kAdd, kDelete, kHelp, 1445};

}  // namespace

CProfileManagerDlg::CProfileManagerDlg(app::DriverContext& context, std::int32_t storedCode,
                                       ui::Control& parentList, ui::Window* owner)
    : pages::DriverDialog({kDialog, kHelpIds, kHelp}, context, owner),
      storedCode_(storedCode),
      parent_(parentList) {}

const ui::MessageMap* CProfileManagerDlg::GetMessageMap() const {
  static const ui::MessageMap map = ui::MakeMessageMap<CProfileManagerDlg>({
      {kDescription, ui::Notify::SelChange, &CProfileManagerDlg::OnDescriptionChosen},
      {kDescription, ui::Notify::TextChanged, &CProfileManagerDlg::OnDescriptionTyped},
      {kAdd, ui::Notify::Clicked, &CProfileManagerDlg::OnAdd},
      {kDelete, ui::Notify::Clicked, &CProfileManagerDlg::OnDelete},
  });
  return &map;
}

bool CProfileManagerDlg::OnInitDialog() {
  ui::Control& list = Item(kDescription);
  list.LimitText(kDescriptionChars);
  features::ListStoredProfiles(context_.record, list, storedCode_);
  if (list.GetCount() > 0) {
    list.SetCurSel(0);
    ShowSelectedFile();
  }
  return pages::DriverDialog::OnInitDialog();
}

void CProfileManagerDlg::ShowSelectedFile() {
  ui::Control& list = Item(kDescription);
  if (list.GetCount() == 0 || list.GetCurSel() < 0) return;
  features::ProfileEntry entry;
  if (features::FindStoredProfile(context_.record, list.GetItemText(list.GetCurSel()), storedCode_, entry))
    SetDlgItemText(kFile, entry.file);
}

void CProfileManagerDlg::OnDescriptionChosen() { ShowSelectedFile(); }

void CProfileManagerDlg::OnDescriptionTyped() {
  // A typed description ends the choice shown before; one that is an item's
  // whole text chooses that item.
  ui::Control& list = Item(kDescription);
  std::string typed = list.GetWindowText();
  int index = list.FindStringExact(-1, typed);
  if (index != list.GetCurSel()) {
    list.SetCurSel(index);
    list.SetWindowText(typed);
  }
}

void CProfileManagerDlg::Error(const char* text) { ui::MessageBox(this, text, "Fehler", ui::mb::kOk); }

void CProfileManagerDlg::OnAdd() {
  ui::Control& list = Item(kDescription);
  const std::string file = GetDlgItemText(kFile);
  const std::string description = list.GetWindowText();
  if (!app::IsDosFileName(file)) {
    ui::MessageBox(this, "File name must conform to regular DOS naming conventions(8.3).\n Please reenter it... ",
                   app::ProgramTitle(), ui::mb::kOk | ui::mb::kTaskModal);
    GotoDlgCtrl(kFile);
    return;
  }
  if (file.empty() || description.empty()) {
    Error("Der Dateiname und die Beschreibung des Profils m\xFCssen spezifiziert werden");
    return;
  }
  if (list.FindStringExact(-1, description) >= 0) {
    Error("Keine identischen Profilbeschreibungen m\xF6glich");
    return;
  }
  features::ProfileEntry entry;
  entry.description = description;
  entry.file = file;
  int index = parent_.AddString(description);
  if (index >= 0) parent_.SetItemData(index, static_cast<std::uint32_t>(storedCode_));
  features::StoreProfile(context_.record, entry, storedCode_);
  index = list.AddString(description);
  if (index >= 0) list.SetItemData(index, static_cast<std::uint32_t>(storedCode_));
}

void CProfileManagerDlg::OnDelete() {
  ui::Control& list = Item(kDescription);
  // The chosen item's own text (the typed text may differ in case), as the
  // store deletes it; else the typed text.
  const std::string description =
      list.GetCurSel() >= 0 ? list.GetItemText(list.GetCurSel()) : list.GetWindowText();
  if (description.empty()) {
    Error("Die Beschreibung des Profils muss spezifiziert werden");
    return;
  }
  if (list.FindStringExact(-1, description) < 0) {
    Error("Der Dateiname des Profils existiert nicht..");
    return;
  }
  const int parentSelection = parent_.GetCurSel();
  // The declared profile's own item: a PPD choice of the same text stays.
  const int position = features::FindExact(parent_, description, static_cast<std::uint32_t>(storedCode_));

  features::DeleteStoredProfile(context_.record, list, storedCode_);
  if (position >= 0) {
    parent_.DeleteString(position);
    if (position == parentSelection && parent_.GetCount() > 0) parent_.SetCurSel(0);
  }
  // The chosen profile is gone and the choice moved onto its place: the code
  // field goes back to the kind's neutral choice. (Deleting another profile
  // leaves the user's choice alone, even when the choice moves up into the
  // deleted one's place.)
  if (position >= 0 && position == parentSelection && parent_.GetCurSel() == position) {
    const char* field = storedCode_ == features::kStoredRgbSource      ? "rgbSource"
                        : storedCode_ == features::kStoredDestination  ? "destinationProfile"
                                                                        : "colorSimulation";
    const std::int32_t neutral = storedCode_ == features::kStoredRgbSource      ? 111
                                 : storedCode_ == features::kStoredDestination ? 137
                                                                                : 113;
    context_.record.SetInt(field, neutral);
    app::OptionCombo(parent_).SelectCode(neutral);
  }
  if (list.GetCount() == 0)
    SetDlgItemText(kFile, "");
  else
    ShowSelectedFile();
}

