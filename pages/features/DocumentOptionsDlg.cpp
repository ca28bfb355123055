/*
 * Edits the document options held in the shared record. OnInitDialog copies fields into the
 * controls, limits input lengths, and forces proof-then-print off when the record shows no
 * optional disk. Clicks on radio buttons and check boxes write their field immediately. Edits in
 * the copies and scaling boxes are range-checked while typing, but only after initialisation. OK
 * re-reads the check boxes, then checks copies and then scaling, and stops at the first bad value
 * with the dialog still open. Only when both numbers pass are they and the two texts written.
 */
#include "pages/features/DocumentOptionsDlg.h"

#include <string>

#include "app/DialogOps.h"
#include "app/HelpIds.h"
#include "resources/Dialogs.h"
#include "resources/ids/DocumentOptions.h"

namespace {

namespace ui = platform::ui;

using namespace resources::ids::document_options;

// Limits the file name and address boxes to 63 characters to match the record's text fields.
constexpr int kTextLimit = 63;    // file name and address: the record's text fields
// Three digits are enough for the largest copies value (999) and scaling value (400).
constexpr int kNumberLimit = 3;   // copies and scaling
constexpr int kMinCopies = 1, kMaxCopies = 999;
constexpr int kMinScaling = 25, kMaxScaling = 400;

constexpr app::HelpId kHelpIds[] = {kDialog,      kCollated,      kUncollated,    kCopies,        kCopiesSpin,
                                    kScaling,     kProofAndPrint, kProofFileName, kKeepUntilDate, kKeepUntilTime,
                                    kEmailNotify, kEmailAddress,  kHelp};

// Both bounds count as inside: InRange(25, 25, 400) is true.
bool InRange(std::int64_t value, int low, int high) { return value >= low && value <= high; }

}  // namespace

CDocumentOptionsDlg::CDocumentOptionsDlg(app::DriverContext& context, ui::Window* owner)
    : pages::DriverDialog({kDialog, kHelpIds, kHelp}, context, owner) {}

const ui::MessageMap* CDocumentOptionsDlg::GetMessageMap() const {
  static const ui::MessageMap map = ui::MakeMessageMap<CDocumentOptionsDlg>({
      {kCollated, ui::Notify::Clicked, &CDocumentOptionsDlg::OnCollated},
      {kUncollated, ui::Notify::Clicked, &CDocumentOptionsDlg::OnUncollated},
      {kProofAndPrint, ui::Notify::Clicked, &CDocumentOptionsDlg::OnProofAndPrint},
      {kEmailNotify, ui::Notify::Clicked, &CDocumentOptionsDlg::OnEmailNotify},
      {kCopies, ui::Notify::TextChanged, &CDocumentOptionsDlg::OnCopiesChanged},
      {kScaling, ui::Notify::TextChanged, &CDocumentOptionsDlg::OnScalingChanged},
  });
  return &map;
}

bool CDocumentOptionsDlg::OnInitDialog() {
  SetDlgItemText(kEmailAddress, context_.record.GetText("emailAddress"));
  SetDlgItemText(kProofFileName, context_.record.GetText("proofFileName"));
  Item(kEmailAddress).LimitText(kTextLimit);
  Item(kProofFileName).LimitText(kTextLimit);
  Item(kCopies).LimitText(kNumberLimit);
  Item(kScaling).LimitText(kNumberLimit);

  // These writes may raise TextChanged. initialised_ is still false at this point, so the handlers
  // return without judging the values.
  SetDlgItemInt(kCopies, Field("copies"));
  SetDlgItemInt(kScaling, Field("scaling"));
  CheckDlgButton(kProofAndPrint, Field("proofAndPrint") ? 1 : 0);
  CheckDlgButton(kEmailNotify, Field("emailNotify") ? 1 : 0);
  // The record is cleared too, not only the box, so proof-then-print cannot stay on without the
  // disk.
  if (Field("optionalDisk") == 0) {  // proofs are kept on the printer's disk
    SetField("proofAndPrint", 0);
    CheckDlgButton(kProofAndPrint, 0);
    Enable(kProofAndPrint, false);
  }
  // This is called after the forced clear, so without the disk the proof file name and date boxes
  // start disabled.
  EnableProofControls(Field("proofAndPrint") != 0);
  Enable(kEmailAddress, Field("emailNotify") != 0);
  // Only collate == 1 selects Collated; every other value shows Uncollated.
  CheckRadioButton(kCollated, kUncollated, Field("collate") == 1 ? kCollated : kUncollated);

  // The spin range matches the copies bounds, so the arrows cannot step past 1 or 999.
  ui::Control* spin = GetDlgItem(kCopiesSpin);
  spin->SetRange(kMinCopies, kMaxCopies);
  spin->SetStep(1);
  // This is set last, so typing checks start only once every field has been filled.
  initialised_ = true;
  return pages::DriverDialog::OnInitDialog();
}

void CDocumentOptionsDlg::EnableProofControls(bool enable) {
  for (int id : {kProofFileName, kKeepUntilDate, kKeepUntilTime}) Enable(id, enable);
}

void CDocumentOptionsDlg::OnCollated() { SetField("collate", 1); }

void CDocumentOptionsDlg::OnUncollated() { SetField("collate", 0); }

void CDocumentOptionsDlg::OnProofAndPrint() {
  SetField("proofAndPrint", Checked(kProofAndPrint));
  EnableProofControls(Checked(kProofAndPrint));
}

void CDocumentOptionsDlg::OnEmailNotify() {
  SetField("emailNotify", Checked(kEmailNotify));
  Enable(kEmailAddress, Checked(kEmailNotify));
}

// While typing, a number is judged only once it has more characters than a
// valid number may start with ("0" may still become "025", "2" may become
// "250"): two for copies, three for scaling. OK judges every number.
void CDocumentOptionsDlg::OnCopiesChanged() {
  if (!initialised_) return;
  const std::string text = GetDlgItemText(kCopies);
  // For example, "5" is not judged, "50" passes, and "00" gives 0 and shows the 1 to 999 message.
  if (text.size() > 1 && !InRange(pages::TypedNumber(text), kMinCopies, kMaxCopies))
    ShowRangeMessage(kMinCopies, kMaxCopies, kCopies);
}

void CDocumentOptionsDlg::OnScalingChanged() {
  if (!initialised_) return;
  const std::string text = GetDlgItemText(kScaling);
  // For example, "40" is not judged, "400" passes, and "500" or "020" shows the 25 to 400 message
  // and returns focus to the box.
  if (text.size() > 2 && !InRange(pages::TypedNumber(text), kMinScaling, kMaxScaling))
    ShowRangeMessage(kMinScaling, kMaxScaling, kScaling);
}

void CDocumentOptionsDlg::OnOK() {
  // The check boxes are written before validation, so they stay written even if a number below is
  // refused.
  SetField("proofAndPrint", Checked(kProofAndPrint));
  SetField("emailNotify", Checked(kEmailNotify));

  const std::string copies = GetDlgItemText(kCopies);
  // A text failing ValidateDigits or lying outside 1 to 999 shows the message and returns. The
  // dialog stays open and nothing else is stored.
  if (!app::ValidateDigits(copies, 1) || !InRange(pages::TypedNumber(copies), kMinCopies, kMaxCopies)) {
    ShowRangeMessage(kMinCopies, kMaxCopies, kCopies);
    return;
  }
  SetField("copies", static_cast<int>(pages::TypedNumber(copies)));

  const std::string scaling = GetDlgItemText(kScaling);
  // If scaling fails here, copies has already been written to the record.
  if (!app::ValidateDigits(scaling, 1) || !InRange(pages::TypedNumber(scaling), kMinScaling, kMaxScaling)) {
    ShowRangeMessage(kMinScaling, kMaxScaling, kScaling);
    return;
  }
  SetField("scaling", static_cast<int>(pages::TypedNumber(scaling)));

  // The texts are written only after both numbers pass.
  context_.record.SetText("proofFileName", GetDlgItemText(kProofFileName));
  context_.record.SetText("emailAddress", GetDlgItemText(kEmailAddress));
  EndDialog(ui::kIdOk);
}
