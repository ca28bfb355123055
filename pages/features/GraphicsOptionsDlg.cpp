#include "pages/features/GraphicsOptionsDlg.h"


#include "app/HelpIds.h"
#include "app/OptionCombo.h"
#include "model/PpdOptions.h"
#include "pages/features/HalftoneDlg.h"
#include "resources/Dialogs.h"
#include "resources/ids/GraphicsOptions.h"

namespace {

namespace ui = platform::ui;

using namespace resources::ids::graphics_options;

// 1263 is listed although the dialog has no such control.
constexpr app::HelpId kHelpIds[] = {kDialog,     kDefaultHalftone, kHalftoneButton,  kPrintQuality, 1263,
                                    kTonerSaver, kNegative,        kMirror,          kRotate0,      kRotate90,
                                    kRotate180,  kRotate270,       kStandardMargins, kNoMargins,    kHelp};

bool IsGreySet(int code) { return code == 3 || code == 6; }

}  // namespace

CGraphicsOptionsDlg::CGraphicsOptionsDlg(app::DriverContext& context, ui::Window* owner)
    : pages::DriverDialog({kDialog, kHelpIds, kHelp}, context, owner) {}

const ui::MessageMap* CGraphicsOptionsDlg::GetMessageMap() const {
  static const ui::MessageMap map = ui::MakeMessageMap<CGraphicsOptionsDlg>({
      ui::MessageMapRow<CGraphicsOptionsDlg>::Range(kRotate0, kRotate270, ui::Notify::Clicked,
                                                    &CGraphicsOptionsDlg::OnRotation),
      {kStandardMargins, ui::Notify::Clicked, &CGraphicsOptionsDlg::OnStandardMargins},
      {kNoMargins, ui::Notify::Clicked, &CGraphicsOptionsDlg::OnNoMargins},
      {kHalftoneButton, ui::Notify::Clicked, &CGraphicsOptionsDlg::OnHalftone},
  });
  return &map;
}

bool CGraphicsOptionsDlg::OnInitDialog() {
  const ppd::PpdDatabase* db = context_.database;
  CheckRadioButton(kRotate0, kRotate270, kRotate0);
  CheckRadioButton(kStandardMargins, kNoMargins, kStandardMargins);

  app::OptionCombo(Item(kDefaultHalftone))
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
    app::OptionCombo(Item(kPrintQuality))
        .FillFromFeature(db, "PrintQuality", model::PrintQualityTable, Field("printQuality"));
  } else {
    Enable(kPrintQuality, false);
  }

  rotation_ = Field("rotation");
  margins_ = Field("printableAreaMargins");
  if (rotation_ >= 0 && rotation_ <= 3) CheckRadioButton(kRotate0, kRotate270, kRotate0 + rotation_);
  CheckRadioButton(kStandardMargins, kNoMargins, margins_ == 1 ? kStandardMargins : kNoMargins);

  InitTonerSaver();
  return pages::DriverDialog::OnInitDialog();
}

void CGraphicsOptionsDlg::InitTonerSaver() {
  const ppd::PpdDatabase* db = context_.database;
  if (!app::HasFeature(db, "MiserMode")) {
    Enable(kTonerSaver, false);
    return;
  }
  // The translation of the current resolution's option.
  const model::OptionLookup resolution = model::LookUpOption(
      db, "Resolution", model::CodeTable::NameOf(model::ResolutionTable, Field("resolutionCode")));
  if (resolution.result == model::OptionLookup::kUnnamedOption) {
    // The current option cannot be named, so its constraints cannot be
    // looked up: the box shows the record's setting, so that OK keeps it.
    Enable(kTonerSaver, true);
    CheckDlgButton(kTonerSaver, Field("tonerSaver") ? 1 : 0);
    return;
  }
  const char* resolutionText = resolution.result == model::OptionLookup::kFound ? resolution.translation : nullptr;
  // The toner saver cannot be combined with the current resolution when a
  // constraint against that resolution names MiserMode. Without a named
  // resolution (no Resolution feature, or the record's resolution is not
  // offered) nothing is found and the box shows the record's setting.
  if (model::ConstraintNames(db, "Resolution", resolutionText, "MiserMode")) {
    SetField("tonerSaver", 0);
    Enable(kTonerSaver, false);
  } else {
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
  SetField("defaultHalftone", app::OptionCombo(Item(kDefaultHalftone)).SelectedCode());
  SetField("printQuality", app::OptionCombo(Item(kPrintQuality)).SelectedCode());
  SetField("graphicsReservedFlag", 0);  // tied to a control the dialog does not have
  SetField("tonerSaver", Checked(kTonerSaver));
  SetField("negativeImage", Checked(kNegative));
  SetField("mirrorImage", Checked(kMirror));
  SetField("rotation", rotation_);
  SetField("printableAreaMargins", margins_);
  EndDialog(ui::kIdOk);
}
