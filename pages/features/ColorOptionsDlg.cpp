/*
 * Runs the colour options dialog on the shared record. OnInitDialog fills the set list from the
 * PPD's predefined sets and the stored sets, shows the chosen set, and takes a packed snapshot.
 * Choosing a set, saving or pressing "Standard" applies settings and retakes the snapshot, so a
 * chosen set never counts as a change. The check boxes and configuration dialogs change fields and
 * the summary lines directly. OK compares the record with the snapshot and, if anything differs,
 * stores the settings under the user set name and selects it.
 */
#include "pages/features/ColorOptionsDlg.h"

#include <cstdio>
#include <string>

#include "model/CodeTables.h"
#include "app/HelpIds.h"
#include "app/OptionCombo.h"
#include "pages/features/CrdDlg.h"
#include "pages/features/IccDlg.h"
#include "pages/features/ProfileStore.h"
#include "pages/features/StoredNameList.h"
#include "platform/ui/Ui.h"
#include "resources/Dialogs.h"

namespace {

namespace ui = platform::ui;
using model::CodeTable;

// Control ids of dialog 112.
constexpr int kSummaryFirst = 1280;  // ten lines, 1280 .. 1289
constexpr int kSetList = 1290;
constexpr int kSave = 1291;
constexpr int kDelete = 1292;
constexpr int kStandard = 1293;
constexpr int kSeparations = 1294;
constexpr int kIccMatching = 1295;
constexpr int kConfigureIcc = 1296;
constexpr int kCrdMatching = 1297;
constexpr int kConfigureCrd = 1298;
// The ids 1280 to 1299 are contiguous, and the summary loops and the help table below depend on
// that order.
constexpr int kHelp = 1299;

// The table holds the dialog's own resource id first, then each control id from 1280 to 1299.
constexpr app::HelpId kHelpIds[] = {112,  1280, 1281, 1282, 1283, 1284, 1285, 1286, 1287, 1288, 1289,
                                    1290, 1291, 1292, 1293, 1294, 1295, 1296, 1297, 1298, 1299};

constexpr std::size_t kSummaryNameChars = 18;  // stored names are cut to this in the summary
constexpr std::size_t kSetNameChars = 31;      // colorSetName holds 31 characters

const char* const kInvalidNameTitle = "Name des Farbprofils ung\xFCltig";

// A line's value: an empty one shows as "Kein".
std::string ValueOrKein(const std::string& value) { return value.empty() ? "Kein" : value; }

}  // namespace

CColorOptionsDlg::CColorOptionsDlg(app::DriverContext& context, ui::Window* owner)
    : Dialog(resources::Dialog(resources::kColorOptionsDialog), owner), context_(context) {}

const ui::MessageMap* CColorOptionsDlg::GetMessageMap() const {
  static const ui::MessageMap map = ui::MakeMessageMap<CColorOptionsDlg>({
      {kSetList, ui::Notify::CloseUp, &CColorOptionsDlg::OnSetChosen},
      {kSetList, ui::Notify::TextChanged, &CColorOptionsDlg::OnSetTyped},
      {kSave, ui::Notify::Clicked, &CColorOptionsDlg::OnSave},
      {kDelete, ui::Notify::Clicked, &CColorOptionsDlg::OnDelete},
      {kStandard, ui::Notify::Clicked, &CColorOptionsDlg::OnStandard},
      {kSeparations, ui::Notify::Clicked, &CColorOptionsDlg::OnSeparations},
      {kIccMatching, ui::Notify::Clicked, &CColorOptionsDlg::OnIccMatching},
      {kConfigureIcc, ui::Notify::Clicked, &CColorOptionsDlg::OnConfigureIcc},
      {kCrdMatching, ui::Notify::Clicked, &CColorOptionsDlg::OnCrdMatching},
      {kConfigureCrd, ui::Notify::Clicked, &CColorOptionsDlg::OnConfigureCrd},
      {kHelp, ui::Notify::Clicked, &CColorOptionsDlg::OnHelpButton},
  });
  return &map;
}

// These helpers mirror DriverWindow's, except that Enable quietly skips a missing control instead
// of stopping the program.
int CColorOptionsDlg::Field(const char* name) const { return static_cast<int>(context_.record.GetInt(name)); }
void CColorOptionsDlg::SetField(const char* name, int value) { context_.record.SetInt(name, value); }
void CColorOptionsDlg::Enable(int id, bool enable) {
  if (ui::Control* c = GetDlgItem(id)) c->EnableWindow(enable);
}

bool CColorOptionsDlg::OnInitDialog() {
  app::RegisterHelpIds(*this, kHelpIds);
  // The list is filled before the refresh so that UpdateDeleteButton, called inside the refresh,
  // can find the current item.
  features::FillColorSetList(*GetDlgItem(kSetList), context_.record, context_.database);
  RefreshFromColorSet();
  // The snapshot is taken after the refresh, so loading a set at start is not taken as a change
  // made by hand.
  snapshot_ = features::PackColorSetRecord(context_.record);
  return Dialog::OnInitDialog();
}

void CColorOptionsDlg::RefreshFromColorSet() {
  const int code = Field("colorSetCode");
  // A nonzero code means a predefined set: its PPD settings overwrite the record. Code 0 means the
  // stored set named by colorSetName is loaded from the registry.
  if (code != 0) features::ApplyPredefinedColorSet(context_.record, context_.database);
  // When a stored set cannot be loaded, the boxes and summary keep what they showed, and only the
  // separations box below is updated.
  if (code != 0 || features::LoadColorSet(context_.record)) {
    CheckDlgButton(kSeparations, Field("colorSeparations") ? 1 : 0);
    CheckDlgButton(kIccMatching, Field("iccMatching") ? 1 : 0);
    CheckDlgButton(kCrdMatching, Field("crdMatching") ? 1 : 0);
    UpdateColorSummary();
    UpdateDeleteButton();
  }
  // This runs whether or not the set loaded: for grey codes the separations box is disabled.
  Enable(kSeparations, !features::IsGreyColorSetCode(code));
}

void CColorOptionsDlg::UpdateColorSummary() {
  const bool icc = IsDlgButtonChecked(kIccMatching) == 1;
  const bool crd = IsDlgButtonChecked(kCrdMatching) == 1;
  Enable(kConfigureIcc, icc);
  for (int id = 1281; id <= 1283; ++id) Enable(id, icc);
  Enable(kConfigureCrd, crd);
  for (int id = 1285; id <= 1289; ++id) Enable(id, crd);

  const SettingsRecord& r = context_.record;
  const ppd::PpdDatabase* db = context_.database;
  // A PPD choice's translation, or the first characters of a stored
  // profile's name when the field holds the stored-profile code.
  auto value = [&](const char* field, std::int32_t storedCode, const char* keyword, const CodeTable& table) {
    const int code = Field(field);
    // For example, when rgbSource holds kStoredRgbSource, the line shows the stored profile's name
    // cut to 18 characters. A storedCode of 0, used for the CRD dictionaries, turns this branch
    // off.
    if (storedCode != 0 && code == storedCode)
      return ValueOrKein(r.GetText(features::ProfileNameField(storedCode)).substr(0, kSummaryNameChars));
    const char* text = app::FindOptionByCode(db, keyword, table, code);
    return ValueOrKein(text ? text : "");
  };
  // A bool indexes this array directly, so false picks the first entry and true the second.
  const char* onOff[] = {"Deaktiviert", "Aktiviert"};
  SetDlgItemText(1280, std::string("ICC-Farbanpassung:") + onOff[icc]);
  SetDlgItemText(1281, "RGB Quelle: " + value("rgbSource", features::kStoredRgbSource, "RGBSource", model::RgbSourceTable));
  SetDlgItemText(1282, "Simulation: " + value("colorSimulation", features::kStoredSimulation, "ColorSimul",
                                               model::ColorSimulationTable));
  SetDlgItemText(1283, "Ziel: " + value("destinationProfile", features::kStoredDestination, "DestinationProfile",
                                         model::DestinationProfileTable));
  SetDlgItemText(1284, std::string("CRD-Farbanpassung: ") + onOff[crd]);
  SetDlgItemText(1285, "Standard-CRD: " + value("crdDefault", 0, "ColorRenderDict", model::ColorRenderDictTable));
  SetDlgItemText(1286, "Bild-CRD: " + value("crdImages", 0, "ColorRenderDict", model::ColorRenderDictTable));
  SetDlgItemText(1287, "Text-CRD: " + value("crdText", 0, "ColorRenderDict", model::ColorRenderDictTable));
  SetDlgItemText(1288, "Grafik-CRD: " + value("crdGraphics", 0, "ColorRenderDict", model::ColorRenderDictTable));
  SetDlgItemText(1289, "Farbabstand: " + value("crdColorSpace", features::kStoredColorSpace, "CRDColSpc",
                                                model::CrdColorSpaceTable));
}

int CColorOptionsDlg::SelectTypedItem() {
  ui::Control& list = *GetDlgItem(kSetList);
  int index = list.GetCurSel();
  // With no selection, a typed text that matches an item exactly, apart from case, selects that
  // item as a side effect. Otherwise -1 is returned and nothing is selected.
  if (index < 0) {
    std::string typed = list.GetWindowText();
    index = list.FindStringExact(-1, typed);
    if (index >= 0) list.SetCurSel(index);
  }
  return index;
}

void CColorOptionsDlg::UpdateDeleteButton() {
  int index = SelectTypedItem();
  bool predefined = index >= 0 && features::IsPredefinedColorSetCode(
                                      static_cast<std::int32_t>(GetDlgItem(kSetList)->GetItemData(index)));
  // Only a predefined set locks the button; a typed name that matches no item leaves it enabled.
  Enable(kDelete, !predefined);
}

void CColorOptionsDlg::OnSetTyped() {
  // Typing a name ends the choice of the item shown before. The typed text
  // stays typed text, even when it matches an item: Save takes it as the
  // name, OK stores no set's code for it.
  ui::Control& list = *GetDlgItem(kSetList);
  if (list.GetCurSel() < 0) return;
  const std::string typed = list.GetWindowText();
  // Once the selection is cleared, any further TextChanged stops at the first check, so rewriting
  // the text does not repeat this work.
  list.SetCurSel(-1);
  list.SetWindowText(typed);
}

void CColorOptionsDlg::OnSetChosen() {
  ui::Control& list = *GetDlgItem(kSetList);
  int index = list.GetCurSel();
  if (index >= 0) context_.record.SetText("colorSetName", list.GetItemText(index));
  // A close-up with no item, which yields -1, leaves colorSetName as it was and stores -1 as the
  // code.
  const int code = index >= 0 ? static_cast<int>(list.GetItemData(index)) : -1;
  SetField("colorSetCode", code);
  // A grey set turns separations off. Any other set turns separations on and turns negativeImage
  // off.
  if (features::IsGreyColorSetCode(code)) {
    SetField("colorSeparations", 0);
  } else {
    SetField("colorSeparations", 1);
    SetField("negativeImage", 0);
  }
  RefreshFromColorSet();
  // The newly chosen set becomes the baseline, so OK stores a user set only if something is
  // changed after this.
  snapshot_ = features::PackColorSetRecord(context_.record);
}

void CColorOptionsDlg::WriteSet(const std::string& name) {
  // The set is packed once to store it and once for the snapshot, so the stored set and the
  // baseline are the same bytes.
  features::StoreColorSet(context_.record, name, features::PackColorSetRecord(context_.record));
  snapshot_ = features::PackColorSetRecord(context_.record);
  UpdateDeleteButton();  // the saved set is chosen now: it can be deleted
}

void CColorOptionsDlg::OnSave() {
  ui::Control& list = *GetDlgItem(kSetList);
  // The name is the chosen item's text, or the text as typed; an item that
  // matches the typed text (in any case) is chosen for the checks below.
  std::string name = list.GetCurSel() >= 0 ? list.GetItemText(list.GetCurSel()) : list.GetWindowText();
  const int index = SelectTypedItem();
  // This check comes before the name checks, so typing a predefined set's name, in any case, is
  // refused even though it is not empty.
  if (index >= 0 && features::IsPredefinedColorSetCode(static_cast<std::int32_t>(list.GetItemData(index)))) {
    ui::MessageBox(this, "\xDC" "berschreiben von vordefinierten Chromaset-Namen nicht m\xF6glich.",
                   kInvalidNameTitle, ui::mb::kOk | ui::mb::kIconExclamation);
    return;
  }
  // Refused names change nothing, not even colorSetName.
  if (name.empty()) {
    ui::MessageBox(this, "Namen f\xFCr Farbprofile mit Leerzeichen k\xF6nnen nicht gespeichert werden.",
                   kInvalidNameTitle, ui::mb::kOk | ui::mb::kIconExclamation);
    return;
  }
  if (name[0] == '\\') {
    ui::MessageBox(this,
                   "Farbprofilenamen, die mit einem Backslash (\\) beginnen, k\xF6nnen nicht gespeichert werden.",
                   kInvalidNameTitle, ui::mb::kOk | ui::mb::kIconExclamation);
    return;
  }
  // A 40-character name is stored as its first 31 characters, and the search below looks for that
  // cut name.
  if (name.size() > kSetNameChars) name.resize(kSetNameChars);
  context_.record.SetText("colorSetName", name);

  int existing = list.FindStringExact(-1, name);
  // A new name is inserted, selected and written without asking.
  if (existing < 0) {
    list.SetCurSel(features::InsertStoredName(list, name, 0));
    WriteSet(name);
    return;
  }
  list.SetCurSel(existing);
  // The user set is overwritten silently, as OK does. Any other existing set needs a Yes.
  if (name != features::kUserColorSetName) {
    char question[128];
    // Names are at most 31 characters here, so the question fits in the 128-byte buffer.
    std::snprintf(question, sizeof question, "\"%s\" existiert bereits. \xDC" "berschreiben?", name.c_str());
    if (ui::MessageBox(this, question, "Farbprofil \xFC" "berschreiben?", ui::mb::kYesNo | ui::mb::kIconQuestion) !=
        ui::kIdYes)
      return;
  }
  WriteSet(name);
}

void CColorOptionsDlg::OnDelete() {
  ui::Control& list = *GetDlgItem(kSetList);
  std::string name = context_.record.GetText("colorSetName");
  // The list item is removed only when the registry value was really deleted. A failed delete
  // still falls through to the reset below.
  if (features::DeleteColorSet(context_.record, name)) {
    int index = features::FindExact(list, name);
    if (index >= 0) list.DeleteString(index);
  }
  // The record is reset to the name of code 1 and to item 0. OnSetChosen then takes item 0's text
  // and code, as if the user had chosen it.
  context_.record.SetText("colorSetName", CodeTable::NameOf(model::CustomColorTable, 1));
  list.SetCurSel(0);
  OnSetChosen();
}

void CColorOptionsDlg::OnStandard() {
  ui::Control& list = *GetDlgItem(kSetList);
  list.SetCurSel(0);
  context_.record.SetText("colorSetName", list.GetItemText(0));
  // Code 1 is set directly, not read from item 0's data, so the refresh always applies that
  // predefined set.
  SetField("colorSetCode", 1);
  RefreshFromColorSet();
  snapshot_ = features::PackColorSetRecord(context_.record);
}

// The record follows the box at once, so a change made by hand shows up in OK's comparison with
// the snapshot.
void CColorOptionsDlg::OnSeparations() { SetField("colorSeparations", IsDlgButtonChecked(kSeparations) == 1); }

void CColorOptionsDlg::OnIccMatching() {
  const bool checked = IsDlgButtonChecked(kIccMatching) == 1;
  SetField("iccMatching", checked);
  // ICC and CRD matching exclude each other: checking one clears the other in both the box and the
  // record. Unchecking leaves the other alone.
  if (checked) {
    CheckDlgButton(kCrdMatching, 0);
    SetField("crdMatching", 0);
  }
  UpdateColorSummary();
}

void CColorOptionsDlg::OnCrdMatching() {
  const bool checked = IsDlgButtonChecked(kCrdMatching) == 1;
  SetField("crdMatching", checked);
  if (checked) {
    CheckDlgButton(kIccMatching, 0);
    SetField("iccMatching", 0);
  }
  UpdateColorSummary();
}

void CColorOptionsDlg::OnConfigureIcc() {
  CIccDlg dialog(context_, this);
  // The sub-dialog edits the shared record itself, so only the summary needs redrawing after OK.
  // After Cancel it is left as it was.
  if (dialog.DoModal() == ui::kIdOk) UpdateColorSummary();
}

void CColorOptionsDlg::OnConfigureCrd() {
  CCrdDlg dialog(context_, this);
  if (dialog.DoModal() == ui::kIdOk) UpdateColorSummary();
}

void CColorOptionsDlg::OnHelpButton() {
  // 112 is this dialog's own resource id, the topic that DriverWindow::ShowDialogHelp would also
  // open.
  app::OpenHelpTopic(112);
}

void CColorOptionsDlg::OnOK() {
  ui::Control& list = *GetDlgItem(kSetList);
  // The comparison is made before the writes below, so the check-box fields, colorSetCode and
  // colorModel set here never decide it on their own.
  const bool unchanged = features::ColorSetUnchanged(snapshot_, features::PackColorSetRecord(context_.record));
  SetField("colorSeparations", IsDlgButtonChecked(kSeparations) == 1);
  SetField("iccMatching", IsDlgButtonChecked(kIccMatching) == 1);
  SetField("crdMatching", IsDlgButtonChecked(kCrdMatching) == 1);
  const int index = list.GetCurSel();
  const int code = index >= 0 ? static_cast<int>(list.GetItemData(index)) : -1;
  SetField("colorSetCode", code);
  // For code 0, the stored set named by the selected item's text decides whether the set is grey.
  // With no selection (code -1), the set is not grey.
  if (features::IsGreyColorSet(context_.record, code, index >= 0 ? list.GetItemText(index) : std::string())) {
    // Grey sets use colorModel 1 and no separations; every other set uses colorModel 0.
    SetField("colorModel", 1);
    SetField("colorSeparations", 0);
  } else {
    SetField("colorModel", 0);
  }
  // For example, choosing a set and then checking CRD matching changes the crdMatching word. The
  // settings are then stored as the user set and selected, with code 0.
  if (!unchanged) {
    int user = list.FindStringExact(-1, features::kUserColorSetName);
    if (user < 0) user = features::InsertStoredName(list, features::kUserColorSetName, 0);
    list.SetCurSel(user);
    context_.record.SetText("colorSetName", features::kUserColorSetName);
    SetField("colorSetCode", 0);
    features::StoreColorSet(context_.record, features::kUserColorSetName,
                            features::PackColorSetRecord(context_.record));
  }
  EndDialog(ui::kIdOk);
}
