/*
 * Edits a custom paper width and height in inches, millimetres or points, plus the feed edge. The
 * record holds the sizes in millimetres and the limits as integers. ComputeLimits converts the
 * limits into the current unit, and ShowCustomSize writes the sizes and the "(low,high)" texts.
 * CheckCustomValue tests one typed value against the limits and, on OK, against the other
 * dimension and the feed edge, then stores it back in millimetres. A unit change validates without
 * the cross check and then redraws in the new unit.
 */
#include "pages/paper/CustomPaperDlg.h"

#include <cstdio>
#include <string>

#include "model/CodeTables.h"
#include "app/DialogOps.h"
#include "app/HelpIds.h"
#include "app/OptionCombo.h"
#include "pages/paper/CustomSize.h"
#include "platform/ui/Ui.h"
#include "resources/Dialogs.h"

namespace {

namespace ui = platform::ui;

// Control ids of dialog 192.
constexpr int kCustomHelp = 1503;
constexpr int kFeedEdge = 1504;
constexpr int kWidth = 1506;
constexpr int kHeight = 1507;
constexpr int kWidthRange = 1508;
constexpr int kHeightRange = 1509;
constexpr int kInch = 1510;
constexpr int kPoint = 1512;

// The dialog id 192 comes first, then the controls that get context help.
constexpr app::HelpId kCustomHelpIds[] = {192, 1503, 1504, 1505, 1506, 1507, 1508, 1509, 1510, 1511, 1512, 1513, 1514};

constexpr int kLongEdgeFirst = 8;  // feedDirection: the long edge enters first
constexpr int kDecimalDigits = 2;  // ValidateDigits mode: digits with one point

// A printf format; RangeMessage fills both bounds with two decimals.
constexpr const char* kRangeMessage = "Der Wert ist au\xDF" "erhalb des Bereichs zwischen %.2f und %.2f";

// "(low,high)" as the range texts beside the edits show it.
std::string RangeText(float low, float high) {
  std::string text(1, '(');
  text += paper::FormatCustomNumber(low);
  text += ',';
  text += paper::FormatCustomNumber(high);
  text += ')';
  return text;
}

}  // namespace

CCustomPaperDlg::CCustomPaperDlg(app::DriverContext& context, ui::Window* owner)
    : Dialog(resources::Dialog(resources::kCustomPaperDialog), owner), context_(context) {}

const ui::MessageMap* CCustomPaperDlg::GetMessageMap() const {
  static const ui::MessageMap map = ui::MakeMessageMap<CCustomPaperDlg>({
      {kInch, ui::Notify::Clicked, &CCustomPaperDlg::OnInch},
      {kInch + 1, ui::Notify::Clicked, &CCustomPaperDlg::OnMillimetre},
      {kPoint, ui::Notify::Clicked, &CCustomPaperDlg::OnPoint},
      {kFeedEdge, ui::Notify::SelChange, &CCustomPaperDlg::OnFeedEdgeChanged},
      {kCustomHelp, ui::Notify::Clicked, &CCustomPaperDlg::OnHelpButton},
  });
  return &map;
}

int CCustomPaperDlg::Unit() const {
  const int unit = static_cast<int>(context_.record.GetInt("customUnit"));
  // A unit the record should not hold is shown and computed as millimetres.
  return unit >= paper::kUnitInch && unit <= paper::kUnitPoint ? unit : paper::kUnitMillimetre;
}

float CCustomPaperDlg::ToMillimetres(float value) const { return paper::ToMillimetres(value, Unit()); }

bool CCustomPaperDlg::OnInitDialog() {
  app::RegisterHelpIds(*this, kCustomHelpIds);
  ShowCustomSize();
  app::OptionCombo(*GetDlgItem(kFeedEdge)).FillFromTable(model::FeedEdgeTable, context_.record.FeedDirection());
  // Cleared after the controls are filled, so unit clicks are handled from here on.
  switchingUnit_ = false;
  return Dialog::OnInitDialog();
}

void CCustomPaperDlg::ComputeLimits() {
  const SettingsRecord& r = context_.record;
  const int unit = Unit();
  minWidth_ = paper::LimitInUnit(static_cast<int>(r.GetInt("customMinWidth")), unit);
  maxWidth_ = paper::LimitInUnit(static_cast<int>(r.GetInt("customMaxWidth")), unit);
  minHeight_ = paper::LimitInUnit(static_cast<int>(r.GetInt("customMinHeight")), unit);
  maxHeight_ = paper::LimitInUnit(static_cast<int>(r.GetInt("customMaxHeight")), unit);
}

void CCustomPaperDlg::ShowCustomSize() {
  ComputeLimits();
  const int unit = Unit();
  const float width = paper::SizeInUnit(context_.record.GetFloat("customWidth"), unit);
  const float height = paper::SizeInUnit(context_.record.GetFloat("customHeight"), unit);
  SetDlgItemText(kWidth, paper::FormatCustomNumber(width));
  SetDlgItemText(kHeight, paper::FormatCustomNumber(height));
  SetDlgItemText(kWidthRange, RangeText(minWidth_, maxWidth_));
  SetDlgItemText(kHeightRange, RangeText(minHeight_, maxHeight_));
  CheckRadioButton(kInch, kPoint, kInch + unit);
}

void CCustomPaperDlg::RangeMessage(float low, float high) {
  char text[160];
  std::snprintf(text, sizeof text, kRangeMessage, static_cast<double>(low), static_cast<double>(high));
  ui::MessageBox(this, text, app::ProgramTitle(), ui::mb::kOk | ui::mb::kTaskModal);
}

bool CCustomPaperDlg::CheckCustomValue(float value, bool isWidth, bool crossCheck) {
  ComputeLimits();
  // Compared as shown: the limits beside the edits and the typed numbers
  // have two decimals, the floats behind them a little more or less.
  const auto shown = paper::ShownCustomNumber;
  if (crossCheck) {
    // The cross checks run only on OK. If the long edge is not first, a width of 210 and a height
    // of 200 fail, because 200 is below 210; the message shows 210 to the height maximum, and the
    // height gets the focus.
    const bool longEdgeFirst = context_.record.FeedDirection() == kLongEdgeFirst;
    if (longEdgeFirst && isWidth) {
      if (shown(value) < shown(minHeight_)) {
        RangeMessage(minHeight_, maxWidth_);
        GotoDlgCtrl(kWidth);
        return false;
      }
    } else if (!isWidth) {
      const float width = paper::ParseCustomNumber(GetDlgItemText(kWidth));
      if (longEdgeFirst && shown(value) > shown(width)) {
        RangeMessage(minHeight_, width);
        GotoDlgCtrl(kHeight);
        return false;
      }
      if (!longEdgeFirst && shown(value) < shown(width)) {
        RangeMessage(width, maxHeight_);
        GotoDlgCtrl(kHeight);
        return false;
      }
    }
  }
  const float low = isWidth ? minWidth_ : minHeight_;
  const float high = isWidth ? maxWidth_ : maxHeight_;
  // A plain range check follows the cross check. On success the value is stored at once in
  // millimetres, so the width can be written even if the height then fails.
  if (shown(value) < shown(low) || shown(value) > shown(high)) {
    RangeMessage(low, high);
    return false;
  }
  context_.record.SetFloat(isWidth ? "customWidth" : "customHeight", ToMillimetres(value));
  return true;
}

bool CCustomPaperDlg::ValidateCustomSize(bool crossCheck) {
  // Width is checked before height, and the first failure in format or value takes the focus and
  // stops the loop.
  for (int id : {kWidth, kHeight}) {
    const std::string text = GetDlgItemText(id);
    if (!app::ValidateDigits(text, kDecimalDigits) ||
        !CheckCustomValue(paper::ParseCustomNumber(text), id == kWidth, crossCheck)) {
      GotoDlgCtrl(id);
      return false;
    }
  }
  return true;
}

void CCustomPaperDlg::OnOK() {
  if (!ValidateCustomSize(true)) return;
  // Runs only after both values have been stored.
  paper::WriteCustomSizes(context_.record);
  EndDialog(ui::kIdOk);
}

void CCustomPaperDlg::OnInch() { OnUnit(paper::kUnitInch); }
void CCustomPaperDlg::OnMillimetre() { OnUnit(paper::kUnitMillimetre); }
void CCustomPaperDlg::OnPoint() { OnUnit(paper::kUnitPoint); }

void CCustomPaperDlg::OnUnit(int unit) {
  // Setting a button back, or a message box taking and returning the focus,
  // may report another click while this one is handled.
  if (switchingUnit_) return;
  switchingUnit_ = true;
  const int oldUnit = Unit();
  // Values typed in the old unit are checked and stored in millimetres before the unit changes, so
  // the redraw converts them; on failure the old unit's button is checked again.
  if (ValidateCustomSize(false)) {
    context_.record.SetInt("customUnit", unit);
    ShowCustomSize();
  } else {
    CheckRadioButton(kInch, kPoint, kInch + oldUnit);
  }
  switchingUnit_ = false;
}

void CCustomPaperDlg::OnFeedEdgeChanged() {
  const std::int32_t code = app::OptionCombo(*GetDlgItem(kFeedEdge)).SelectedCode();
  // A negative code means no selection; any other code is stored as a 16-bit feed direction.
  if (code >= 0) context_.record.SetFeedDirection(static_cast<std::uint16_t>(code));
}

void CCustomPaperDlg::OnHelpButton() {
  app::OpenHelpTopic(resources::kCustomPaperDialog);
}
