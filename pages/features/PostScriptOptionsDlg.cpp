/*
 * Edits the job's PostScript settings. The time-out and header path are read into members by the
 * constructor, and the boxes and lists are loaded from record fields in OnInitDialog. The header
 * box writes useExternalHeader at once and enables the path edit and Browse; Browse writes a
 * chosen path to the record at once. The time-out is checked on every edit after initialisation
 * and again on OK, which keeps the dialog open on a bad time-out or a path too long for the
 * record.
 */
#include "pages/features/PostScriptOptionsDlg.h"

#include <cstdio>

#include "app/BrowseForFile.h"
#include "app/DialogOps.h"
#include "app/HelpIds.h"
#include "app/OptionCombo.h"
#include "platform/ui/Ui.h"
#include "resources/Dialogs.h"

namespace {

namespace ui = platform::ui;

constexpr int kDsc = 1320;
constexpr int kAppPostScript = 1321;
constexpr int kPsErrors = 1322;
constexpr int kUseHeader = 1324;
constexpr int kHeaderPath = 1325;
constexpr int kBrowse = 1326;
constexpr int kEodMode = 1327;
constexpr int kEodPosition = 1328;
constexpr int kTimeout = 1329;
constexpr int kHelp = 1330;

// The edit takes 256 characters, more than kMaxHeaderPath, so the length limit is enforced by
// HeaderPathFits, not by the control.
constexpr int kHeaderEditLimit = 256;
constexpr int kMinTimeout = 0;
constexpr int kMaxTimeout = 3000;

constexpr app::HelpId kHelpIds[] = {113, 1320, 1321, 1322, 1324, 1325, 1326, 1327, 1328, 1329, 1330};

// Both ends are inclusive: 0 and 3000 pass, while -1 and 3001 fail.
bool TimeoutInRange(std::int64_t value) { return value >= kMinTimeout && value <= kMaxTimeout; }

}  // namespace

CPostScriptOptionsDlg::CPostScriptOptionsDlg(app::DriverContext& context, ui::Window* owner)
    : FeatureDialog(resources::kPostScriptDialog, context, owner),
      timeout_(static_cast<int>(context.record.GetInt("jobTimeout"))),
      headerPath_(context.record.GetText("externalHeaderPath")) {}

const ui::MessageMap* CPostScriptOptionsDlg::GetMessageMap() const {
  static const ui::MessageMap map = ui::MakeMessageMap<CPostScriptOptionsDlg>({
      {kUseHeader, ui::Notify::Clicked, &CPostScriptOptionsDlg::OnUseHeader},
      {kBrowse, ui::Notify::Clicked, &CPostScriptOptionsDlg::OnBrowse},
      {kTimeout, ui::Notify::TextChanged, &CPostScriptOptionsDlg::OnTimeoutChanged},
      {kHelp, ui::Notify::Clicked, &CPostScriptOptionsDlg::ShowDialogHelp},
  });
  return &map;
}

bool CPostScriptOptionsDlg::OnInitDialog() {
  SetDlgItemInt(kTimeout, timeout_);
  SetDlgItemText(kHeaderPath, headerPath_);
  GetDlgItem(kHeaderPath)->LimitText(kHeaderEditLimit);
  app::RegisterHelpIds(*this, kHelpIds);

  // These two boxes cannot be changed, yet OnOK still writes their state.
  Enable(kDsc, false);
  Enable(kAppPostScript, false);
  CheckDlgButton(kPsErrors, Field("printPsErrors") ? 1 : 0);
  CheckDlgButton(kUseHeader, Field("useExternalHeader") ? 1 : 0);
  app::OptionCombo(*GetDlgItem(kEodMode))
      .FillFromFeature(context_.database, "EndOfDocType", model::EodModeTable, Field("eodMode"));
  app::OptionCombo(*GetDlgItem(kEodPosition)).FillFromTable(model::EodPositionTable, Field("eodPosition"));

  // Writes the box's state back at once, as a click would, and matches the path controls to it.
  SetField("useExternalHeader", Checked(kUseHeader));
  Enable(kHeaderPath, Checked(kUseHeader));
  Enable(kBrowse, Checked(kUseHeader));
  // Set last, so that any text-changed notification raised while the controls are filled is
  // ignored by OnTimeoutChanged.
  initialised_ = true;
  return Dialog::OnInitDialog();
}

void CPostScriptOptionsDlg::OnUseHeader() {
  SetField("useExternalHeader", Checked(kUseHeader));
  Enable(kHeaderPath, Checked(kUseHeader));
  Enable(kBrowse, Checked(kUseHeader));
}

bool CPostScriptOptionsDlg::HeaderPathFits(const std::string& path, int focusId) {
  // With kMaxHeaderPath at 63, a 63-character path passes and a 64-character one brings up the
  // message.
  if (static_cast<int>(path.size()) <= kMaxHeaderPath) return true;
  // snprintf cuts the message to the 160-byte buffer.
  char text[160];
  std::snprintf(text, sizeof text,
                "Der Pfad der Kopfzeilendatei ist zu lang: h\xF6" "chstens %d Zeichen sind m\xF6glich.",
                kMaxHeaderPath);
  ui::MessageBox(this, text, app::ProgramTitle(), ui::mb::kOk | ui::mb::kIconExclamation | ui::mb::kTaskModal);
  // Focus returns to the control the path came from, so the user can correct it there.
  GotoDlgCtrl(focusId);
  return false;
}

void CPostScriptOptionsDlg::OnBrowse() {
  GotoDlgCtrl(kBrowse);
  // Any existing file: no filter, no default extension.
  const std::string path = app::BrowseForFile("", "", false, this);
  // A cancelled browse (an empty path) or a path that is too long leaves the record, the member
  // and the edit unchanged.
  if (path.empty() || !HeaderPathFits(path, kBrowse)) return;
  context_.record.SetText("externalHeaderPath", path);
  headerPath_ = path;
  SetDlgItemText(kHeaderPath, path);
}

void CPostScriptOptionsDlg::OnTimeoutChanged() {
  if (!initialised_) return;
  // Not while the user is on the way out through Cancel, nor while no
  // control holds the focus (a message box is open).
  ui::Window* focus = ui::GetFocus();
  if (!focus) return;
  const int focusId = focus->GetDlgCtrlID();
  if (focusId == ui::kIdCancel || focusId == ui::kNoId || focusId == 0) return;
  const std::string text = GetDlgItemText(kTimeout);
  // An empty edit counts as out of range, so deleting every digit warns at once.
  if (text.empty() || !TimeoutInRange(pages::TypedNumber(text)))
    ShowRangeMessage(kMinTimeout, kMaxTimeout, kTimeout);
}

void CPostScriptOptionsDlg::OnOK() {
  // The boxes and lists are written before the time-out is checked; a
  // refused time-out keeps them written.
  SetField("dscEnabled", Checked(kDsc));
  SetField("allowAppPostScript", Checked(kAppPostScript));
  SetField("printPsErrors", Checked(kPsErrors));
  SetField("useExternalHeader", Checked(kUseHeader));
  SetField("eodMode", app::OptionCombo(*GetDlgItem(kEodMode)).SelectedCode());
  SetField("eodPosition", app::OptionCombo(*GetDlgItem(kEodPosition)).SelectedCode());

  const std::string text = GetDlgItemText(kTimeout);
  // On OK the text must also pass ValidateDigits. A refused value keeps the dialog open.
  if (!app::ValidateDigits(text, 1) || !TimeoutInRange(pages::TypedNumber(text))) {
    ShowRangeMessage(kMinTimeout, kMaxTimeout, kTimeout);
    return;
  }
  // Only a path in use or one the user typed must fit; one the driver sent
  // (it may fill the field without a terminating zero) is cut when stored.
  const std::string path = GetDlgItemText(kHeaderPath);
  // For example, with the box unchecked and the path as it was on opening, a long path passes;
  // with the box checked, any path over 63 characters stops OK.
  if ((Checked(kUseHeader) || path != headerPath_) && !HeaderPathFits(path, kHeaderPath)) return;
  // timeout_ and headerPath_ change only after every check passes.
  timeout_ = static_cast<int>(pages::TypedNumber(text));
  headerPath_ = path;
  SetField("jobTimeout", timeout_);
  context_.record.SetText("externalHeaderPath", headerPath_);
  EndDialog(ui::kIdOk);
}
