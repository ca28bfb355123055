#include "pages/features/GraphicsOptionsDlg.h"

#include <cstring>

#include "app/HelpIds.h"
#include "app/OptionCombo.h"
#include "pages/features/HalftoneDlg.h"
#include "resources/Dialogs.h"

namespace {

namespace ui = platform::ui;

constexpr int kDefaultHalftone = 1260;
constexpr int kHalftoneButton = 1261;
constexpr int kPrintQuality = 1262;
constexpr int kTonerSaver = 1264;
constexpr int kNegative = 1265;
constexpr int kMirror = 1266;
constexpr int kRotate0 = 1267;
constexpr int kRotate270 = 1270;
constexpr int kStandardMargins = 1271;
constexpr int kNoMargins = 1272;
constexpr int kHelp = 1273;

// 1263 is listed although the dialog has no such control.
constexpr app::HelpId kHelpIds[] = {111,  1260, 1261, 1262, 1263, 1264, 1265,
                                    1266, 1267, 1268, 1269, 1270, 1271, 1272, 1273};

bool IsGreySet(int code) { return code == 3 || code == 6; }

}  // namespace

CGraphicsOptionsDlg::CGraphicsOptionsDlg(app::DriverContext& context, ui::Window* owner)
    : FeatureDialog(resources::kGraphicsOptionsDialog, context, owner) {}

const ui::MessageMap* CGraphicsOptionsDlg::GetMessageMap() const {
  static const ui::MessageMap map = ui::MakeMessageMap<CGraphicsOptionsDlg>({
      ui::MessageMapRow<CGraphicsOptionsDlg>::Range(kRotate0, kRotate270, ui::Notify::Clicked,
                                                    &CGraphicsOptionsDlg::OnRotation),
      {kStandardMargins, ui::Notify::Clicked, &CGraphicsOptionsDlg::OnStandardMargins},
      {kNoMargins, ui::Notify::Clicked, &CGraphicsOptionsDlg::OnNoMargins},
      {kHalftoneButton, ui::Notify::Clicked, &CGraphicsOptionsDlg::OnHalftone},
      {kHelp, ui::Notify::Clicked, &CGraphicsOptionsDlg::ShowDialogHelp},
  });
  return &map;
}

bool CGraphicsOptionsDlg::OnInitDialog() {
  const ppd::PpdDatabase* db = context_.database;
  CheckRadioButton(kRotate0, kRotate270, kRotate0);
  CheckRadioButton(kStandardMargins, kNoMargins, kStandardMargins);
  app::RegisterHelpIds(*this, kHelpIds);

  app::OptionCombo(*GetDlgItem(kDefaultHalftone))
      .FillFromFeature(db, "HalftoneType", model::HalftoneTypeTable, Field("defaultHalftone"));

  // Negative output is offered with the grey sets only, or on a monochrome
  // device.
  if (Field("colorDevice") != 0 && !IsGreySet(Field("colorSetCode"))) {
    Enable(kNegative, false);
    CheckDlgButton(kNegative, 0);
    SetField("negativeImage", 0);
  } else {
    CheckDlgButton(kNegative, Field("negativeImage") ? 1 : 0);
  }
  CheckDlgButton(kMirror, Field("mirrorImage") ? 1 : 0);

  if (app::HasFeature(db, "PrintQuality")) {
    Enable(kPrintQuality, true);
    app::OptionCombo(*GetDlgItem(kPrintQuality))
        .FillFromFeature(db, "PrintQuality", model::PrintQualityTable, Field("printQuality"));
  } else {
    Enable(kPrintQuality, false);
  }

  rotation_ = Field("rotation");
  margins_ = Field("printableAreaMargins");
  if (rotation_ >= 0 && rotation_ <= 3) CheckRadioButton(kRotate0, kRotate270, kRotate0 + rotation_);
  CheckRadioButton(kStandardMargins, kNoMargins, margins_ == 1 ? kStandardMargins : kNoMargins);

  InitTonerSaver();
  return Dialog::OnInitDialog();
}

void CGraphicsOptionsDlg::InitTonerSaver() {
  const ppd::PpdDatabase* db = context_.database;
  if (!app::HasFeature(db, "MiserMode")) {
    Enable(kTonerSaver, false);
    return;
  }
  // The translation of the current resolution's option.
  const char* resolutionText = nullptr;
  const ppd::PpdOption* option = nullptr;
  if (db->FindOptions("Resolution", &option)) {
    const char* name = model::CodeTable::NameOf(model::ResolutionTable, Field("resolutionCode"));
    for (; option; option = db->NextOption(option)) {
      const char* keyword = db->Text(option->keyword);
      const char* translation = db->Text(option->translation);
      if (!keyword || !translation) {
        // The current option cannot be named, so its constraints cannot be
        // looked up: the box shows the record's setting, so that OK keeps it.
        Enable(kTonerSaver, true);
        CheckDlgButton(kTonerSaver, Field("tonerSaver") ? 1 : 0);
        return;
      }
      if (name && std::strcmp(keyword, name) == 0) {
        resolutionText = translation;
        break;
      }
    }
  }
  // The toner saver cannot be combined with the current resolution when a
  // constraint against that resolution names MiserMode. Without a named
  // resolution (no Resolution feature, or the record's resolution is not
  // offered) the walk finds nothing and the box shows the record's setting.
  bool forbidden = false;
  int cursor = 0;
  const char* otherKeyword = nullptr;
  const char* otherOption = nullptr;
  while (db->NextConstraint("Resolution", resolutionText, &otherKeyword, &otherOption, &cursor)) {
    if (otherKeyword && std::strcmp(otherKeyword, "MiserMode") == 0) {
      SetField("tonerSaver", 0);
      Enable(kTonerSaver, false);
      forbidden = true;
    }
  }
  if (!forbidden) {
    Enable(kTonerSaver, true);
    CheckDlgButton(kTonerSaver, Field("tonerSaver") ? 1 : 0);
  }
}

void CGraphicsOptionsDlg::OnRotation(const ui::Notification& n) { rotation_ = n.id - kRotate0; }

void CGraphicsOptionsDlg::OnStandardMargins() { margins_ = 1; }

void CGraphicsOptionsDlg::OnNoMargins() { margins_ = 0; }

void CGraphicsOptionsDlg::OnHalftone() {
  CHalftoneDlg dialog(context_, this);
  dialog.DoModal();
}

void CGraphicsOptionsDlg::OnOK() {
  SetField("defaultHalftone", app::OptionCombo(*GetDlgItem(kDefaultHalftone)).SelectedCode());
  SetField("printQuality", app::OptionCombo(*GetDlgItem(kPrintQuality)).SelectedCode());
  SetField("graphicsReservedFlag", 0);  // tied to a control the dialog does not have
  SetField("tonerSaver", Checked(kTonerSaver));
  SetField("negativeImage", Checked(kNegative));
  SetField("mirrorImage", Checked(kMirror));
  SetField("rotation", rotation_);
  SetField("printableAreaMargins", margins_);
  EndDialog(ui::kIdOk);
}
