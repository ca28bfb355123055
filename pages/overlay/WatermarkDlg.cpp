/*
 * Edits one watermark of the settings record through dialog 115. OnInitDialog registers the help
 * ids and adjusts the colour and intensity controls for the printer type. When editing, it loads
 * the stored profile, and then FillControls writes every control from the record and takes the
 * snapshot that OnStandard restores. The list, check box and radio handlers write the record at
 * once. Typed numbers are only range-checked while typing, and only once initialised_ is set. OnOK
 * checks the name, the text and the five numbers in kNumbers order before saving the profile.
 */
#include "pages/overlay/WatermarkDlg.h"

#include <cstdlib>
#include <string>

#include "model/CodeTables.h"
#include "app/DialogOps.h"
#include "app/HelpIds.h"
#include "app/OptionCombo.h"
#include "platform/gdi/Font.h"
#include "platform/text/Cp1252.h"
#include "platform/ui/Ui.h"
#include "resources/Dialogs.h"

namespace {

namespace ui = platform::ui;
using model::CodeTable;
using app::OptionCombo;

// Control ids of dialog 115.
constexpr int kName = 1360;
constexpr int kText = 1361;
constexpr int kFace = 1362;
constexpr int kStyle = 1363;
constexpr int kSize = 1364;
constexpr int kSizeSpin = 1365;
constexpr int kAngle = 1366;
constexpr int kAngleSpin = 1367;
constexpr int kColor = 1368;
constexpr int kIntensity = 1369;
constexpr int kIntensitySpin = 1370;
constexpr int kBackground = 1371;
constexpr int kOutline = 1372;
constexpr int kCentre = 1373;
constexpr int kRelative = 1374;
constexpr int kOffsetX = 1375;
constexpr int kOffsetXSpin = 1376;
constexpr int kOffsetY = 1377;
constexpr int kOffsetYSpin = 1378;
constexpr int kHelpButton = 1379;
constexpr int kStandard = 1380;
constexpr int kIntensityLabel = 1382;
constexpr int kColorLabel = 1383;
constexpr int kXLabel = 1384;
constexpr int kYLabel = 1385;

// The dialog's own id 115 comes first, then the controls that get context help; OnInitDialog
// registers the table.
constexpr app::HelpId kHelpIds[] = {115,  1360, 1361, 1362, 1363, 1364, 1365, 1366, 1367, 1368, 1369,
                                    1370, 1371, 1372, 1373, 1374, 1375, 1376, 1377, 1378, 1380, 1379};

// Shown by OnOK both for an empty name and for an empty text.
constexpr const char* kSpacesMessage =
    "Namen f\xFCr Wasserzeichen mit Leerzeichen k\xF6nnen nicht gespeichert werden.";
// Shown when the upper-cased name is a predefined watermark and the editor is not in edit mode 2.
constexpr const char* kDuplicateMessage = "Kein Duplizieren der vordefinierten Namen f\xFCr Wasserzeichen m\xF6glich.";
// Shown when the name equals entry 1 of the watermark text table, compared after Upper on both
// sides.
constexpr const char* kKeinMessage = "F\xFCr das Wasserzeichen kann nicht der Name 'Keiner' vergeben werden.";

// A number field: its edit, up-down control, record field and bounds. The
// typing check of the fields marked `singleDigitQuiet` keeps quiet while the
// value written in decimal is one character long (a number being typed).
struct NumberField {
  int edit;
  int spin;
  const char* field;
  int low;       // accepted by the checks
  int high;      // accepted by the checks
  // FillControls gives the up-down control the range low .. spinHigh, while typed values are
  // checked against low .. high.
  int spinHigh;  // the up-down control's upper end
  // Size typed as "3" on its way to "30" gives value 3, which is one character, so no message
  // shows although 3 is below the low of 4; a lone "-" parses to 0 and is also quiet.
  bool singleDigitQuiet;
};

// In the order "Speichern" checks them.
constexpr NumberField kNumbers[] = {
    {kSize, kSizeSpin, "watermarkSize", 4, 350, 350, true},
    {kAngle, kAngleSpin, "watermarkAngle", 0, 360, 359, false},  // 360 typed is accepted
    {kIntensity, kIntensitySpin, "watermarkIntensity", 0, 100, 100, false},
    {kOffsetX, kOffsetXSpin, "watermarkOffsetX", -306, 306, 306, true},
    {kOffsetY, kOffsetYSpin, "watermarkOffsetY", -396, 396, 396, true},
};

// Returns null for an id outside kNumbers, which OnNumberChanged then ignores.
const NumberField* FindNumber(int edit) {
  for (const NumberField& n : kNumbers)
    if (n.edit == edit) return &n;
  return nullptr;
}

// The integer value at the start of a text (0 for none), as the number
// checks read it: an optional sign, then digits; far-off values are clamped.
long TextValue(const std::string& text) { return std::strtol(text.c_str(), nullptr, 10); }

// Each byte is upper-cased as a code page 1252 character, so accented letters also compare without
// regard to case in OnOK.
std::string Upper(const std::string& text) {
  std::string out = text;
  for (char& c : out) c = static_cast<char>(platform::text::ToUpper1252(static_cast<unsigned char>(c)));
  return out;
}

}  // namespace

// record_ refers to context.record, so every write in this dialog lands directly in the shared
// settings.
CWatermarkDlg::CWatermarkDlg(app::DriverContext& context, ui::Window* owner)
    : Dialog(resources::Dialog(resources::kWatermarkDialog), owner), context_(context), record_(context.record) {}

// The map is built once on the first call; all five number edits share OnNumberChanged, which
// finds its field by the notification id.
const ui::MessageMap* CWatermarkDlg::GetMessageMap() const {
  static const ui::MessageMap map = ui::MakeMessageMap<CWatermarkDlg>({
      {kFace, ui::Notify::SelChange, &CWatermarkDlg::OnFaceChanged},
      {kStyle, ui::Notify::SelChange, &CWatermarkDlg::OnStyleChanged},
      {kColor, ui::Notify::SelChange, &CWatermarkDlg::OnColorChanged},
      {kCentre, ui::Notify::Clicked, &CWatermarkDlg::OnCentre},
      {kRelative, ui::Notify::Clicked, &CWatermarkDlg::OnRelative},
      {kBackground, ui::Notify::Clicked, &CWatermarkDlg::OnBackground},
      {kOutline, ui::Notify::Clicked, &CWatermarkDlg::OnOutline},
      {kSize, ui::Notify::TextChanged, &CWatermarkDlg::OnNumberChanged},
      {kAngle, ui::Notify::TextChanged, &CWatermarkDlg::OnNumberChanged},
      {kIntensity, ui::Notify::TextChanged, &CWatermarkDlg::OnNumberChanged},
      {kOffsetX, ui::Notify::TextChanged, &CWatermarkDlg::OnNumberChanged},
      {kOffsetY, ui::Notify::TextChanged, &CWatermarkDlg::OnNumberChanged},
      {kHelpButton, ui::Notify::Clicked, &CWatermarkDlg::OnHelpButton},
      {kStandard, ui::Notify::Clicked, &CWatermarkDlg::OnStandard},
  });
  return &map;
}

// Keeps only the families flagged TrueType, in the order the enumeration returns them.
std::vector<std::string> CWatermarkDlg::TrueTypeFaces() {
  std::vector<std::string> faces;
  for (const platform::gdi::FontFamily& family : platform::gdi::EnumerateFontFamilies())
    if (family.trueType) faces.push_back(family.name);
  return faces;
}

// An id without a control is skipped without error.
void CWatermarkDlg::Enable(int id, bool enable) {
  if (ui::Control* c = GetDlgItem(id)) c->EnableWindow(enable);
}

// Any nonzero colorDevice counts as a colour printer.
bool CWatermarkDlg::ColorPrinter() const { return record_.GetInt("colorDevice") != 0; }

void CWatermarkDlg::EnableOffsets(bool enable) {
  for (int id : {kXLabel, kOffsetX, kOffsetXSpin, kYLabel, kOffsetY, kOffsetYSpin}) Enable(id, enable);
}

void CWatermarkDlg::EnableIntensity(bool enable) {
  for (int id : {kIntensity, kIntensitySpin, kIntensityLabel}) Enable(id, enable);
}

bool CWatermarkDlg::OnInitDialog() {
  app::RegisterHelpIds(*this, kHelpIds);
  // On a colour printer a chosen colour (any code other than 0) disables the intensity, as
  // OnColorChanged does; a monochrome printer hides the colour list and its label and keeps the
  // intensity enabled.
  if (ColorPrinter()) {
    if (record_.GetInt("watermarkColor") != 0) EnableIntensity(false);
  } else {
    // A monochrome printer prints black only, at the chosen intensity.
    for (int id : {kColor, kColorLabel})
      if (ui::Control* c = GetDlgItem(id)) c->ShowWindow(false);
  }
  // The outline box starts disabled, and no code in this dialog enables it again.
  Enable(kOutline, false);
  // In edit mode the stored profile is loaded into the record before the controls read it; in add
  // mode the record's current block is shown as it is.
  if (context_.watermarkEditMode == 2) model::LoadWatermarkProfile(record_, context_.watermarkEditMode);
  FillControls();
  // Set only after FillControls, so the text-change notifications raised by its SetDlgItemInt
  // calls are ignored.
  initialised_ = true;
  return Dialog::OnInitDialog();
}

void CWatermarkDlg::FillControls() {
  // The old flag is restored instead of being set to true, so the call from OnInitDialog leaves it
  // false and the call from OnStandard leaves it true.
  const bool wasInitialised = initialised_;
  initialised_ = false;  // the numbers written here are not the user's typing
  for (const NumberField& n : kNumbers) {
    if (ui::Control* spin = GetDlgItem(n.spin)) {
      spin->SetRange(n.low, n.spinHigh);
      spin->SetStep(1);
    }
  }
  // The name can be typed only while adding; in edit mode the profile keeps its name.
  Enable(kName, context_.watermarkEditMode != 2);
  SetDlgItemText(kName, record_.GetText("watermarkName"));
  SetDlgItemText(kText, record_.GetText("watermarkText"));
  CheckDlgButton(kBackground, record_.GetInt("watermarkBackground") ? 1 : 0);
  const bool relative = record_.GetInt("watermarkPositionMode") == 1;
  // Any position mode other than 1 is shown as centre, with the offsets disabled.
  CheckRadioButton(kCentre, kRelative, relative ? kRelative : kCentre);
  EnableOffsets(relative);
  SetDlgItemInt(kAngle, static_cast<int>(record_.GetInt("watermarkAngle")));
  SetDlgItemInt(kSize, static_cast<int>(record_.GetInt("watermarkSize")));
  SetDlgItemInt(kIntensity, static_cast<int>(record_.GetInt("watermarkIntensity")));
  SetDlgItemInt(kOffsetX, static_cast<int>(record_.GetInt("watermarkOffsetX")));
  SetDlgItemInt(kOffsetY, static_cast<int>(record_.GetInt("watermarkOffsetY")));
  FillFaceList();
  FillStyleAndColorLists();
  // Taken after FillFaceList, which may have replaced an unknown font with the default, so
  // OnStandard brings back the corrected block.
  snapshot_ = model::TakeWatermarkProfile(record_);
  initialised_ = wasInitialised;
}

void CWatermarkDlg::FillFaceList() {
  ui::Control* list = GetDlgItem(kFace);
  if (!list) return;
  list->ResetContent();
  for (const std::string& face : TrueTypeFaces()) list->AddString(face);
  // Searches for an exact match of the record's font from the start of the list (-1).
  int item = list->FindStringExact(-1, record_.GetText("watermarkFont"));
  if (item != ui::kListError) {
    list->SetCurSel(item);
  } else {
    // A font that is not among the TrueType faces is replaced in the record by the default face,
    // which is then selected by prefix search.
    record_.SetText("watermarkFont", model::kDefaultWatermarkFont);
    list->SetCurSel(list->FindString(-1, model::kDefaultWatermarkFont));
  }
}

// Each list is refilled from its code table with the record's code preselected; the colour list is
// filled even when it is hidden on a monochrome printer.
void CWatermarkDlg::FillStyleAndColorLists() {
  if (ui::Control* style = GetDlgItem(kStyle)) {
    style->ResetContent();
    OptionCombo(*style).FillFromTable(model::FontStyleTable, static_cast<std::int32_t>(record_.GetInt("watermarkStyle")));
  }
  if (ui::Control* color = GetDlgItem(kColor)) {
    color->ResetContent();
    OptionCombo(*color).FillFromTable(model::WatermarkColorTable,
                                      static_cast<std::int32_t>(record_.GetInt("watermarkColor")));
  }
}

void CWatermarkDlg::OnFaceChanged() {
  ui::Control& list = *GetDlgItem(kFace);
  const int item = list.GetCurSel();
  // A negative index means nothing is selected, and the record stays unchanged.
  if (item < 0) return;
  record_.SetText("watermarkFont", list.GetItemText(item));
  // Only the low 16 bits of the item data are stored.
  record_.SetInt("watermarkFontData", list.GetItemData(item) & 0xFFFF);
}

void CWatermarkDlg::OnStyleChanged() {
  const std::int32_t code = OptionCombo(*GetDlgItem(kStyle)).SelectedCode();
  // A negative code means no selection and is not written.
  if (code >= 0) record_.SetInt("watermarkStyle", code);
}

void CWatermarkDlg::OnColorChanged() {
  const std::int32_t code = OptionCombo(*GetDlgItem(kColor)).SelectedCode();
  // No selection leaves both the record and the intensity state unchanged; code 0 enables the
  // intensity, and any other code disables it.
  if (code < 0) return;
  record_.SetInt("watermarkColor", code);
  EnableIntensity(code == 0);  // colours print at full strength
}

void CWatermarkDlg::OnCentre() {
  // The offset values stay in the record while they are disabled, and OnOK still checks them.
  record_.SetInt("watermarkPositionMode", 0);
  EnableOffsets(false);
}

void CWatermarkDlg::OnRelative() {
  record_.SetInt("watermarkPositionMode", 1);
  EnableOffsets(true);
}

// Reads the box state after the click instead of toggling, so the record follows the control.
void CWatermarkDlg::OnBackground() { record_.SetInt("watermarkBackground", IsDlgButtonChecked(kBackground) ? 1 : 0); }

void CWatermarkDlg::OnOutline() { record_.SetInt("watermarkOutline", IsDlgButtonChecked(kOutline) ? 1 : 0); }

void CWatermarkDlg::OnNumberChanged(const ui::Notification& notification) {
  // Skips the notifications raised while FillControls writes the numbers.
  if (!initialised_) return;
  const NumberField* n = FindNumber(notification.id);
  if (!n) return;
  const long value = TextValue(GetDlgItemText(n->edit));
  if (n->singleDigitQuiet && std::to_string(value).size() <= 1) return;
  // For example, intensity typed as 150 is above 100, so the range message shows and the focus
  // returns to the edit; the typed text itself stays.
  if (value >= n->low && value <= n->high) return;
  app::ShowRangeMessage(n->low, n->high);
  GotoDlgCtrl(n->edit);
}

void CWatermarkDlg::OnHelpButton() {
  app::OpenHelpTopic(resources::kWatermarkDialog);
}

void CWatermarkDlg::OnOK() {
  const std::string name = GetDlgItemText(kName);
  const std::string upper = Upper(name);
  // Shows the message under the program title, moves the focus to the field and returns, so the
  // dialog stays open; values written before the failure stay in the record.
  auto refuse = [&](const char* message, int focus) {
    ui::MessageBox(this, message, app::ProgramTitle(), ui::mb::kOk);
    GotoDlgCtrl(focus);
  };
  // The name checks run in order: empty, then predefined while adding, then the reserved entry 1
  // of the text table.
  if (upper.empty()) return refuse(kSpacesMessage, kName);
  // In edit mode 2 a predefined name may be kept.
  if (model::IsPredefinedWatermark(upper) && context_.watermarkEditMode != 2) return refuse(kDuplicateMessage, kName);
  if (upper == Upper(CodeTable::NameOf(model::WatermarkTextTable, 1))) return refuse(kKeinMessage, kName);
  record_.SetText("watermarkName", name);  // cut to 31 characters

  const std::string text = GetDlgItemText(kText);
  if (text.empty()) return refuse(kSpacesMessage, kText);
  record_.SetText("watermarkText", text);  // cut to 63 characters

  // A colour prints at full strength: the intensity is not used then, and a
  // value out of range (in a box the user cannot edit) only stays unsaved.
  const bool intensityUsed = !ColorPrinter() || record_.GetInt("watermarkColor") == 0;
  for (const NumberField& n : kNumbers) {
    const std::string digits = GetDlgItemText(n.edit);
    const long value = TextValue(digits);
    if (n.edit == kIntensity && !intensityUsed) {
      // With the intensity unused, only a plain digit string in range is stored; "150" or "-5"
      // leaves the old value without any message.
      const bool number = !digits.empty() && digits.find_first_not_of("0123456789") == std::string::npos;
      if (number && value >= n.low && value <= n.high) record_.SetInt(n.field, value);
      continue;
    }
    // ValidateDigits shows its own message for wrong characters; the range
    // message follows in every failing case.
    if (!app::ValidateDigits(digits, 1) || value < n.low || value > n.high) {
      app::ShowRangeMessage(n.low, n.high);
      if (n.edit == kOffsetX || n.edit == kOffsetY) {
        // In centre mode the offsets are disabled; the failing one must take the focus.
        Enable(n.edit, true);
        Enable(n.spin, true);
      }
      GotoDlgCtrl(n.edit);
      return;
    }
    // Numbers are written one by one, so those before a failing one stay written.
    record_.SetInt(n.field, value);
  }
  // The profile is saved only after every check has passed.
  model::SaveWatermarkProfile(record_);
  EndDialog(ui::kIdOk);
}

void CWatermarkDlg::OnStandard() {
  // A predefined name gets the model defaults for the current edit mode; any other name gets back
  // the snapshot from the last FillControls.
  if (model::IsPredefinedWatermark(record_.GetText("watermarkName")))
    model::SetWatermarkDefaults(record_, context_.watermarkEditMode);
  else
    model::ApplyWatermarkProfile(record_, snapshot_);
  // The intensity follows the colour brought back.
  if (ColorPrinter()) EnableIntensity(record_.GetInt("watermarkColor") == 0);
  // Refreshes the controls and takes a new snapshot, so a second "Standard" brings back the same
  // block.
  FillControls();
}
