/*
 * Property page for resolution and colour set. Each activation calls FillPage, which rebuilds the
 * resolution list (minus resolutions the PPD constrains against the current toner-saver state)
 * and, on colour devices, the colour-set list. Closing a list writes its choice into the shared
 * record. For colour sets, a stored set is reloaded and colorModel is derived. The buttons open
 * modal dialogs on the same context. After OK in the graphics dialog the whole page is refilled;
 * after OK in the colour dialog only the set list is refilled.
 */
#include "pages/features/Features.h"

#include <cstring>

#include "app/HelpIds.h"
#include "app/OptionCombo.h"
#include "pages/features/ColorOptionsDlg.h"
#include "pages/features/ColorSetStore.h"
#include "pages/features/DocumentOptionsDlg.h"
#include "pages/features/GraphicsOptionsDlg.h"
#include "pages/features/PostScriptOptionsDlg.h"
#include "resources/Dialogs.h"

namespace {

namespace ui = platform::ui;

constexpr int kResolution = 1040;
constexpr int kGraphicsOptions = 1041;
constexpr int kColorSet = 1042;
constexpr int kColorOptions = 1043;
constexpr int kPostScriptOptions = 1046;
constexpr int kDocumentOptions = 1047;
constexpr int kColorSetGroup = 1048;

constexpr app::HelpId kHelpIds[] = {105, 1040, 1041, 1042, 1043, 1046, 1047};

// colorSetName holds at most 31 characters.
constexpr int kColorSetNameLength = 31;  // colorSetName holds 31 characters

}  // namespace

CFeatures::CFeatures(app::DriverContext& context)
    : PropertyPage(resources::Dialog(resources::kFeaturesPage)), context_(context) {}

const ui::MessageMap* CFeatures::GetMessageMap() const {
  static const ui::MessageMap map = ui::MakeMessageMap<CFeatures>({
      {kResolution, ui::Notify::CloseUp, &CFeatures::OnResolutionClosed},
      {kColorSet, ui::Notify::CloseUp, &CFeatures::OnColorSetClosed},
      {kGraphicsOptions, ui::Notify::Clicked, &CFeatures::OnGraphicsOptions},
      {kColorOptions, ui::Notify::Clicked, &CFeatures::OnColorOptions},
      {kPostScriptOptions, ui::Notify::Clicked, &CFeatures::OnPostScriptOptions},
      {kDocumentOptions, ui::Notify::Clicked, &CFeatures::OnDocumentOptions},
  });
  return &map;
}

int CFeatures::Field(const char* name) const { return static_cast<int>(context_.record.GetInt(name)); }

void CFeatures::SetField(const char* name, int value) { context_.record.SetInt(name, value); }

std::string CFeatures::TonerSaverOptionText(const ppd::PpdDatabase* database, bool on) {
  const char* keyword = on ? "True" : "False";
  const ppd::PpdOption* option = nullptr;
  // The first MiserMode option whose keyword matches exactly wins. Options with no keyword or no
  // translation are skipped.
  if (database && database->FindOptions("MiserMode", &option)) {
    for (; option; option = database->NextOption(option)) {
      const char* optionKeyword = database->Text(option->keyword);
      const char* translation = database->Text(option->translation);
      if (optionKeyword && translation && std::strcmp(optionKeyword, keyword) == 0) return translation;
    }
  }
  // If the database is null or nothing matches, the plain keyword is returned, for example "True".
  return keyword;
}

bool CFeatures::OnInitDialog() {
  app::RegisterHelpIds(*this, kHelpIds);
  return PropertyPage::OnInitDialog();
}

bool CFeatures::OnSetActive() {
  // FillPage runs on every activation, so the lists reflect the record as other pages or dialogs
  // left it.
  FillPage();
  return PropertyPage::OnSetActive();
}

void CFeatures::FillPage() {
  const ppd::PpdDatabase* db = context_.database;
  ui::Control& resolution = *GetDlgItem(kResolution);
  // The list is emptied first so that a refill does not duplicate items.
  resolution.ResetContent();
  app::OptionCombo(resolution).FillFromFeature(db, "Resolution", model::ResolutionTable, Field("resolutionCode"));
  // The resolutions the PPD forbids together with the current toner-saver
  // state leave the list.
  app::RemoveConstrainedChoices(db, "MiserMode", TonerSaverOptionText(db, Field("tonerSaver") != 0).c_str(),
                                resolution, "Resolution");

  if (Field("colorDevice") != 0) {
    features::FillColorSetList(*GetDlgItem(kColorSet), context_.record, db);
    // A stored set is reloaded, so that the record carries its settings.
    if (Field("colorSetCode") == 0) features::LoadColorSet(context_.record);
  } else {
    // On a monochrome device the group box, the set list and the colour options button are hidden
    // and disabled. Any missing control is skipped.
    for (int id : {kColorSetGroup, kColorSet, kColorOptions}) {
      if (ui::Control* c = GetDlgItem(id)) {
        c->ShowWindow(false);
        c->EnableWindow(false);
      }
    }
  }
}

void CFeatures::OnResolutionClosed() {
  const int code = app::OptionCombo(*GetDlgItem(kResolution)).SelectedCode();
  SetField("resolutionCode", code);
  // The dots-per-inch field is derived from the chosen code, so the two fields always change
  // together.
  SetField("resolutionDpi", static_cast<int>(SettingsRecord::DpiForCode(code)));
}

void CFeatures::OnColorSetClosed() {
  ui::Control& list = *GetDlgItem(kColorSet);
  const int selected = list.GetCurSel();
  // The stored name is cut to 31 characters, while the full item text is kept for the grey lookup
  // below.
  if (selected >= 0) context_.record.SetText("colorSetName", list.GetItemText(selected).substr(0, kColorSetNameLength));
  // Predefined items carry their table code, and stored sets carry 0.
  const int code = app::OptionCombo(list).SelectedCode();
  SetField("colorSetCode", code);
  // A stored set brings its settings from the registry; one that has gone
  // leaves the record as it was.
  if (code == 0 && !features::LoadColorSet(context_.record)) return;
  // The stored set is looked up by its value name, the item's text.
  const std::string name = selected >= 0 ? list.GetItemText(selected) : std::string();
  // Example: code 3 or 6 is grey and sets colorModel to 1. A stored set (code 0) is grey if it was
  // saved while a grey set was chosen.
  if (features::IsGreyColorSet(context_.record, code, name)) {
    SetField("colorModel", 1);
  } else {
    SetField("colorModel", 0);
    SetField("negativeImage", 0);  // negative output goes with the grey sets only
  }
}

void CFeatures::OnGraphicsOptions() {
  CGraphicsOptionsDlg dialog(context_, this);
  // A changed toner saver changes which resolutions the list offers.
  if (dialog.DoModal() == ui::kIdOk) FillPage();
}

void CFeatures::OnColorOptions() {
  // The dialog reloads a stored set itself before it shows the settings.
  CColorOptionsDlg dialog(context_, this);
  // After OK the list is rebuilt so that its items and selection match the record as the colour
  // dialog left it.
  if (dialog.DoModal() == ui::kIdOk)
    features::FillColorSetList(*GetDlgItem(kColorSet), context_.record, context_.database);
}

void CFeatures::OnPostScriptOptions() {
  CPostScriptOptionsDlg dialog(context_, this);
  // The result is ignored because nothing on this page shows what that dialog edits.
  dialog.DoModal();
}

void CFeatures::OnDocumentOptions() {
  CDocumentOptionsDlg dialog(context_, this);
  // The result is ignored because this dialog writes only fields that the page does not display.
  dialog.DoModal();
}
