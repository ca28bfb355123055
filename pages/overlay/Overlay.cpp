/*
 * Runs the Overlay property page: five overlay rows (check box, 8.3 file name, storage device),
 * the complex row's first page and cycle length, and the watermark choice with add, edit and
 * delete. FillPage loads every control from the record on each activation, while filling_ keeps
 * the number handlers quiet. Click, close-up and kill-focus handlers write the record as the user
 * goes. Leaving the page checks the fields in a fixed order and refuses to leave on a bad name or
 * number. The flags refocusing_, inRangeMessage_ and the message-shown flags stop one message or
 * focus change from setting off another check.
 */
#include "pages/overlay/Overlay.h"

#include <string>

#include "model/CodeTables.h"
#include "app/DialogOps.h"
#include "app/HelpIds.h"
#include "app/OptionCombo.h"
#include "app/WatermarkList.h"
#include "model/WatermarkProfile.h"
#include "pages/overlay/WatermarkDlg.h"
#include "platform/ui/Ui.h"
#include "resources/Dialogs.h"

namespace {

namespace ui = platform::ui;
using model::CodeTable;
using app::OptionCombo;

// One overlay row of dialog 106: check box, file-name edit, device list and
// the record's OverlayRow it edits.
struct OverlayControls {
  int box;
  int edit;
  int list;
  const char* field;  // "overlayAllPages" ...
  // Builds the dotted record key of a member of this row; for example, overlayFirstPage with
  // "device" gives "overlayFirstPage.device".
  std::string Field(const char* member) const { return std::string(field) + "." + member; }
};

// In page order.
constexpr OverlayControls kRows[] = {
    {1060, 1061, 1062, "overlayAllPages"},  {1063, 1064, 1065, "overlayFirstPage"},
    {1066, 1067, 1068, "overlayEvenPages"}, {1069, 1070, 1071, "overlayOddPages"},
    {1072, 1073, 1074, "overlayComplex"},
};
// Indexes into kRows; they must match its order.
constexpr int kAllPagesRow = 0, kFirstPageRow = 1, kEvenPagesRow = 2, kOddPagesRow = 3, kComplexRow = 4;

// Other controls of dialog 106.
constexpr int kComplexBox = 1072;
constexpr int kFirst = 1075;
constexpr int kFirstSpin = 1076;
constexpr int kCycle = 1077;
constexpr int kCycleSpin = 1078;
constexpr int kWatermarkList = 1079;
constexpr int kFirstPageOnly = 1080;
constexpr int kEdit = 1081;
constexpr int kAdd = 1082;
constexpr int kDelete = 1083;
constexpr int kDownloadManager = 1084;

// The spin ranges and every check of overlayFirst and overlayCycle use 1 to 99 inclusive.
constexpr int kLowest = 1;  // overlayFirst and overlayCycle
constexpr int kHighest = 99;
// An 8.3 name has at most 12 characters: 8, the dot and 3.
constexpr int kFileNameLimit = 12;

// The dialog number followed by the ids of its 25 controls.
constexpr app::HelpId kHelpIds[] = {106,  1079, 1080, 1081, 1082, 1083, 1060, 1061, 1062, 1063, 1064, 1065, 1069,
                                    1070, 1071, 1066, 1067, 1068, 1072, 1073, 1074, 1075, 1076, 1077, 1078, 1084};

constexpr const char* kFileNameMessage =
    "Der Name der Overlay-Datei muss der Namenskonvention f\xFCr DOS gen\xFCgen (8.3).\n Bitte erneut eingeben... ";

// The watermarkCode given to any watermark name outside the predefined text table.
constexpr std::int32_t kStoredProfile = 8;  // watermarkCode of a stored profile
// A name picked from the list is cut to this length before it is stored.
constexpr std::size_t kNameLimit = 31;      // characters of watermarkName

// Losing the focus to a window without an id, to the sheet's OK or Cancel
// button or to its tabs checks nothing: the sheet's own leave check follows
// (one message, not two).
bool LeavesToSheet(int otherId) {
  return otherId == 0 || otherId == 1 || otherId == 2 || otherId == ui::kSheetTabId;
}

// The name of code 1 in the watermark text table; the page falls back to it whenever a watermark
// goes away or none is set.
const char* KeinText() { return CodeTable::NameOf(model::WatermarkTextTable, 1); }

// Maps any of a row's three control ids to its row, so one handler serves all five rows; returns
// null for other ids.
const OverlayControls* RowOfControl(int id) {
  for (const OverlayControls& row : kRows)
    if (row.box == id || row.edit == id || row.list == id) return &row;
  return nullptr;
}

}  // namespace

COverlay::COverlay(app::DriverContext& context)
    : PropertyPage(resources::Dialog(resources::kOverlayPage)), context_(context), record_(context.record) {}

const ui::MessageMap* COverlay::GetMessageMap() const {
  static const ui::MessageMap map = ui::MakeMessageMap<COverlay>({
      {1060, ui::Notify::Clicked, &COverlay::OnRowClicked},
      {1063, ui::Notify::Clicked, &COverlay::OnRowClicked},
      {1066, ui::Notify::Clicked, &COverlay::OnRowClicked},
      {1069, ui::Notify::Clicked, &COverlay::OnRowClicked},
      {1072, ui::Notify::Clicked, &COverlay::OnRowClicked},
      {1062, ui::Notify::CloseUp, &COverlay::OnDeviceClosed},
      {1065, ui::Notify::CloseUp, &COverlay::OnDeviceClosed},
      {1068, ui::Notify::CloseUp, &COverlay::OnDeviceClosed},
      {1071, ui::Notify::CloseUp, &COverlay::OnDeviceClosed},
      {1074, ui::Notify::CloseUp, &COverlay::OnDeviceClosed},
      {1061, ui::Notify::KillFocus, &COverlay::OnFileKillFocus},
      {1064, ui::Notify::KillFocus, &COverlay::OnFileKillFocus},
      {1067, ui::Notify::KillFocus, &COverlay::OnFileKillFocus},
      {1070, ui::Notify::KillFocus, &COverlay::OnFileKillFocus},
      {1073, ui::Notify::KillFocus, &COverlay::OnFileKillFocus},
      {kFirst, ui::Notify::TextChanged, &COverlay::OnNumberChanged},
      {kCycle, ui::Notify::TextChanged, &COverlay::OnNumberChanged},
      {kFirst, ui::Notify::KillFocus, &COverlay::OnNumberKillFocus},
      {kCycle, ui::Notify::KillFocus, &COverlay::OnNumberKillFocus},
      {kWatermarkList, ui::Notify::SelChange, &COverlay::OnWatermarkChosen},
      {kWatermarkList, ui::Notify::CloseUp, &COverlay::OnWatermarkChosen},
      {kFirstPageOnly, ui::Notify::Clicked, &COverlay::OnFirstPageOnly},
      {kEdit, ui::Notify::Clicked, &COverlay::OnEdit},
      {kAdd, ui::Notify::Clicked, &COverlay::OnAdd},
      {kDelete, ui::Notify::Clicked, &COverlay::OnDelete},
      {kDownloadManager, ui::Notify::Clicked, &COverlay::OnDownloadManager},
  });
  return &map;
}

void COverlay::Enable(int id, bool enable) {
  if (ui::Control* c = GetDlgItem(id)) c->EnableWindow(enable);
}

// Rows can be used only when the record reports the optional disk; FillPage disables all of them
// otherwise.
bool COverlay::Disk() const { return record_.GetInt("optionalDisk") != 0; }

// Returns a reference so a handler can set or clear the flag of its own edit: kFirst has its own
// flag, and any other id uses the cycle flag.
bool& COverlay::MessageShown(int numberEdit) { return numberEdit == kFirst ? firstMessageShown_ : cycleMessageShown_; }

bool COverlay::OnInitDialog() {
  // The controls are filled when the page becomes active, which follows.
  app::RegisterHelpIds(*this, kHelpIds);
  return PropertyPage::OnInitDialog();
}

bool COverlay::OnSetActive() {
  // The controls are refilled on every activation, so changes made on other pages show up here.
  FillPage();
  return PropertyPage::OnSetActive();
}

void COverlay::FillPage() {
  filling_ = true;  // the numbers written here are not typed by the user
  for (const OverlayControls& row : kRows) {
    // Each device list is refilled, with the row's stored device code preselected.
    if (ui::Control* list = GetDlgItem(row.list)) {
      list->ResetContent();
      OptionCombo(*list).FillFromTable(model::StorageDeviceTable,
                                       static_cast<std::int32_t>(record_.GetInt(row.Field("device"))));
    }
  }
  for (const OverlayControls& row : kRows) {
    CheckDlgButton(row.box, record_.GetInt(row.Field("enabled")) ? 1 : 0);
    SetDlgItemText(row.edit, record_.GetText(row.Field("overlayFile")));
    // The 12-character limit keeps typed names within the 8.3 length.
    if (ui::Control* edit = GetDlgItem(row.edit)) edit->LimitText(kFileNameLimit);
  }
  // Setting these numbers fires TextChanged, which OnNumberChanged ignores while filling_ is set.
  SetDlgItemInt(kCycle, static_cast<int>(record_.GetInt("overlayCycle")));
  SetDlgItemInt(kFirst, static_cast<int>(record_.GetInt("overlayFirst")));

  const bool disk = Disk();
  for (const OverlayControls& row : kRows) {
    // A row's name and device can be edited only with the disk present and the row enabled; the
    // box itself needs only the disk.
    const bool used = disk && record_.GetInt(row.Field("enabled")) != 0;
    Enable(row.box, disk);
    Enable(row.edit, used);
    Enable(row.list, used);
  }
  // The number fields follow the complex row alone.
  const bool complex = disk && record_.GetInt(kRows[kComplexRow].Field("enabled")) != 0;
  for (int id : {kFirst, kFirstSpin, kCycle, kCycleSpin}) Enable(id, complex);

  FillWatermarkGroup();

  for (int id : {kFirstSpin, kCycleSpin}) {
    if (ui::Control* spin = GetDlgItem(id)) {
      // The spins move from 1 to 99 in steps of 1.
      spin->SetRange(kLowest, kHighest);
      spin->SetStep(1);
    }
  }
  filling_ = false;
}

// ---- Overlay rows ----------------------------------------------------------

void COverlay::OnRowClicked(const ui::Notification& notification) {
  const OverlayControls* row = RowOfControl(notification.id);
  if (!row) return;
  const bool ticked = IsDlgButtonChecked(row->box) != 0;
  record_.SetInt(row->Field("enabled"), ticked ? 1 : 0);
  Enable(row->edit, ticked);
  Enable(row->list, ticked);
  // Only the complex row's box also switches the number fields.
  if (row->box == kComplexBox)
    for (int id : {kFirst, kFirstSpin, kCycle, kCycleSpin}) Enable(id, ticked);
}

void COverlay::OnDeviceClosed(const ui::Notification& notification) {
  const OverlayControls* row = RowOfControl(notification.id);
  if (!row) return;
  const std::int32_t code = OptionCombo(*GetDlgItem(row->list)).SelectedCode();
  // A negative code means the list has no choice, and the record is left alone.
  if (code >= 0) record_.SetInt(row->Field("device"), code);
}

void COverlay::ShowFileNameMessage(int edit) {
  ui::MessageBox(this, kFileNameMessage, app::ProgramTitle(), ui::mb::kOk | ui::mb::kTaskModal);
  // After the message closes, the focus goes back to the wrong edit.
  FocusBack(edit);
}

void COverlay::FocusBack(int id) {
  // The field that loses the focus now is not checked: two wrong fields
  // would otherwise pull the focus back and forth for ever.
  refocusing_ = true;
  // Moving the focus makes the field that has it now lose it, and that field's kill-focus handler
  // sees refocusing_ set and returns at once.
  GotoDlgCtrl(id);
  refocusing_ = false;
}

void COverlay::OnFileKillFocus(const ui::Notification& notification) {
  // Checks nothing during a refocus or when the focus goes to the sheet.
  if (refocusing_ || LeavesToSheet(notification.otherId)) return;
  const OverlayControls* row = RowOfControl(notification.id);
  if (!row) return;
  const std::string text = GetDlgItemText(row->edit);
  // A valid name is stored at once. When LeaveRow has just shown the message (fileMessageShown_
  // set), the handler only puts the focus back instead of showing it a second time. The flag is
  // cleared in every case.
  if (app::IsDosFileName(text)) {
    record_.SetText(row->Field("overlayFile"), text);
  } else if (!fileMessageShown_) {
    ShowFileNameMessage(row->edit);
  } else {
    FocusBack(row->edit);
  }
  fileMessageShown_ = false;
}

// ---- First page and cycle length -----------------------------------------

void COverlay::OnNumberChanged(const ui::Notification& notification) {
  if (filling_) return;
  const int edit = notification.id;
  bool ok = false;
  // The value is read unsigned, so a minus sign or any non-digit text leaves ok false; "0" and
  // "100" are read but fail the 1 to 99 check.
  const int value = GetDlgItemInt(edit, &ok, false);
  if (ok && value >= kLowest && value <= kHighest) {
    record_.SetInt(edit == kFirst ? "overlayFirst" : "overlayCycle", value);
    return;
  }
  if (inRangeMessage_) return;  // the message's own focus changes
  // When LeaveNumber has already shown the message for this edit, the flag is cleared instead of
  // showing it again.
  bool& shown = MessageShown(edit);
  if (shown) {
    shown = false;
  } else {
    // inRangeMessage_ makes handlers fired while the message box is open return early.
    inRangeMessage_ = true;
    app::ShowRangeMessage(kLowest, kHighest);
    inRangeMessage_ = false;
  }
  // The focus goes back to the wrong field whether or not the message was shown.
  FocusBack(edit);
}

void COverlay::OnNumberKillFocus(const ui::Notification& notification) {
  if (refocusing_ || LeavesToSheet(notification.otherId)) return;
  const int edit = notification.id;
  bool ok = false;
  const int value = GetDlgItemInt(edit, &ok, false);
  bool& shown = MessageShown(edit);
  // A valid value is stored and clears the flag, so a later error shows its message again.
  if (ok && value >= kLowest && value <= kHighest) {
    record_.SetInt(edit == kFirst ? "overlayFirst" : "overlayCycle", value);
    shown = false;
  } else {
    // The message is shown only if LeaveNumber has not just shown it, and the flag is cleared
    // either way.
    if (!shown) app::ShowRangeMessage(kLowest, kHighest);
    shown = false;
    FocusBack(edit);
    return;
  }
  // A ticked complex row without a file name is no complex overlay.
  const OverlayControls& complex = kRows[kComplexRow];
  const bool ticked = IsDlgButtonChecked(complex.box) != 0;
  // The complex box's state is written again. When the box is ticked but the name is empty, the
  // row is reset: disabled, device 0, and both numbers 1.
  record_.SetInt(complex.Field("enabled"), ticked ? 1 : 0);
  if (ticked && GetDlgItemText(complex.edit).empty()) {
    record_.SetInt(complex.Field("enabled"), 0);
    record_.SetInt(complex.Field("device"), 0);
    record_.SetInt("overlayFirst", 1);
    record_.SetInt("overlayCycle", 1);
  }
}

// ---- Leaving the page ------------------------------------------------------

bool COverlay::LeaveRow(int index) {
  const OverlayControls& row = kRows[index];
  const bool ticked = IsDlgButtonChecked(row.box) != 0;
  record_.SetInt(row.Field("enabled"), ticked ? 1 : 0);
  if (!ticked) return true;  // an unused row keeps its name and device
  const std::string text = GetDlgItemText(row.edit);
  // A false return keeps the page open with the focus on this row's edit.
  if (!app::IsDosFileName(text)) {
    // A row the user cannot edit (no printer disk) must not hold the page:
    // its name stays as it came.
    const ui::Control* edit = GetDlgItem(row.edit);
    if (edit && !edit->IsWindowEnabled()) return true;
    // Lets the kill-focus handler that follows put the focus back without showing the message a
    // second time.
    fileMessageShown_ = true;
    ShowFileNameMessage(row.edit);
    return false;
  }
  record_.SetText(row.Field("overlayFile"), text);
  // A ticked row with an empty name is reset as if unticked: disabled, device 0, and for the
  // complex row both numbers back to 1.
  if (text.empty()) {
    record_.SetInt(row.Field("enabled"), 0);
    record_.SetInt(row.Field("device"), 0);
    if (index == kComplexRow) {
      record_.SetInt("overlayFirst", 1);
      record_.SetInt("overlayCycle", 1);
    }
  }
  return true;
}

// Like LeaveRow, returns false to keep the page open; a valid value is stored and clears the
// edit's flag.
bool COverlay::LeaveNumber(int edit) {
  bool ok = false;
  const int value = GetDlgItemInt(edit, &ok, false);
  bool& shown = MessageShown(edit);
  if (ok && value >= kLowest && value <= kHighest) {
    shown = false;
    record_.SetInt(edit == kFirst ? "overlayFirst" : "overlayCycle", value);
    return true;
  }
  // Disabled numbers (no complex overlay, or no disk) cannot be mended by the
  // user: they stay as they came.
  const ui::Control* control = GetDlgItem(edit);
  if (control && !control->IsWindowEnabled()) return true;
  // The flag makes the next kill-focus or text-change check skip its own message.
  shown = true;
  app::ShowRangeMessage(kLowest, kHighest);
  FocusBack(edit);
  return false;
}

bool COverlay::OnKillActive() {
  // The order is all pages, first page, odd, then even. The first failure stops the leave with the
  // focus on that field, so later fields are neither checked nor written.
  for (int index : {kAllPagesRow, kFirstPageRow, kOddPagesRow, kEvenPagesRow})
    if (!LeaveRow(index)) return false;
  if (!LeaveNumber(kFirst) || !LeaveNumber(kCycle)) return false;
  // The complex row comes after the numbers: when its name is empty it resets both numbers to 1
  // after LeaveNumber has stored them.
  if (!LeaveRow(kComplexRow)) return false;
  return PropertyPage::OnKillActive();
}

// ---- Watermark -------------------------------------------------------------

void COverlay::SelectWatermarkByName() {
  ui::Control& list = *GetDlgItem(kWatermarkList);
  // When the record's name is not in the list, the no-watermark item is selected instead.
  const int item = list.FindStringExact(-1, record_.GetText("watermarkName"));
  if (item != ui::kListError)
    list.SetCurSel(item);
  else
    list.SetCurSel(list.FindString(-1, KeinText()));
}

void COverlay::FillWatermarkGroup() {
  ui::Control& list = *GetDlgItem(kWatermarkList);
  // An empty name becomes the no-watermark text before the list is filled and searched.
  if (record_.GetText("watermarkName").empty()) record_.SetText("watermarkName", KeinText());
  app::FillWatermarkList(list, record_);
  const int item = list.FindStringExact(-1, record_.GetText("watermarkName"));
  if (item != ui::kListError) {
    list.SetCurSel(item);
  } else {
    // Its profile went away elsewhere; watermarkCode stays as it was.
    list.SetCurSel(list.FindStringExact(-1, KeinText()));
    record_.SetText("watermarkName", KeinText());
  }
  CheckDlgButton(kFirstPageOnly, record_.GetInt("watermarkFirstPageOnly") ? 1 : 0);
  // SyncWatermark then loads the chosen profile and sets the buttons.
  SyncWatermark();
}

void COverlay::SyncWatermark() {
  ui::Control& list = *GetDlgItem(kWatermarkList);
  std::int32_t code = static_cast<std::int32_t>(record_.GetInt("watermarkCode"));
  // A code of -1 becomes the no-watermark choice with code 1.
  if (code == -1) {
    record_.SetText("watermarkName", KeinText());
    list.SetCurSel(list.FindStringExact(-1, KeinText()));
    record_.SetInt("watermarkCode", 1);
  } else {
    // A predefined text without a stored profile prints its own name.
    if (!model::LoadWatermarkProfile(record_, context_.watermarkEditMode))
      record_.SetText("watermarkText", record_.GetText("watermarkName"));
    // Stored profiles all share code 8, so they are found by name; predefined texts are selected
    // by their code.
    if (code == kStoredProfile)
      list.SetCurSel(list.FindStringExact(-1, record_.GetText("watermarkName")));
    else
      OptionCombo(list).SelectCode(code);
  }
  const std::string name = record_.GetText("watermarkName");
  const bool kein = name == KeinText();
  const bool predefined = model::IsPredefinedWatermark(name);
  // Edit is off for the no-watermark entry, Delete is off for any predefined text, and Add is
  // always on.
  Enable(kEdit, !kein);
  Enable(kDelete, !predefined);
  Enable(kAdd, true);
}

void COverlay::OnWatermarkChosen() {
  ui::Control& list = *GetDlgItem(kWatermarkList);
  const int item = list.GetCurSel();
  if (item < 0) return;
  std::string name = list.GetItemText(item);
  // For example, a 40-character item name is stored as its first 31 characters.
  if (name.size() > kNameLimit) name.resize(kNameLimit);
  record_.SetText("watermarkName", name);
  // CodeOf gives 0 for a name outside the predefined table, which then counts as a stored profile,
  // code 8.
  const std::int32_t code = CodeTable::CodeOf(model::WatermarkTextTable, name.c_str());
  record_.SetInt("watermarkCode", code != 0 ? code : kStoredProfile);
  SyncWatermark();
}

void COverlay::OnFirstPageOnly() {
  record_.SetInt("watermarkFirstPageOnly", IsDlgButtonChecked(kFirstPageOnly) ? 1 : 0);
}

bool COverlay::RunEditor(int mode) {
  // The mode stays in the context, where LoadWatermarkProfile later reads it: OnAdd passes 1 and
  // OnEdit passes 2.
  context_.watermarkEditMode = mode;
  // The current profile is taken first so that a cancelled editor can restore it.
  const model::WatermarkProfile kept = model::TakeWatermarkProfile(record_);
  if (mode == 1) {
    // Adding starts from the new-watermark name and the default settings.
    record_.SetText("watermarkName", model::kNewWatermarkText);
    model::SetWatermarkDefaults(record_, mode);
  }
  CWatermarkDlg editor(context_, this);
  const bool saved = editor.DoModal() == ui::kIdOk;
  if (saved)
    app::FillWatermarkList(*GetDlgItem(kWatermarkList), record_);
  else
    model::ApplyWatermarkProfile(record_, kept);
  return saved;
}

void COverlay::OnAdd() {
  if (RunEditor(1)) {
    // The editor refuses predefined names when adding; should one come back,
    // the list's choice names its code.
    const std::string name = record_.GetText("watermarkName");
    std::int32_t code = kStoredProfile;
    if (model::IsPredefinedWatermark(name)) code = OptionCombo(*GetDlgItem(kWatermarkList)).SelectedCode();
    record_.SetInt("watermarkCode", code);
  }
  // Runs whether or not the editor saved: the record's name is selected again and the buttons are
  // refreshed.
  SelectWatermarkByName();
  SyncWatermark();
}

void COverlay::OnEdit() {
  // A cancelled edit has already restored the old profile, so the reselection below shows it
  // unchanged.
  RunEditor(2);
  SelectWatermarkByName();
  SyncWatermark();
}

void COverlay::OnDelete() {
  ui::Control& list = *GetDlgItem(kWatermarkList);
  // The list item is removed only when the stored profile was deleted; in either case the choice
  // falls back to the no-watermark entry with code 1.
  if (model::DeleteWatermarkProfile(record_)) {
    const int item = list.FindStringExact(-1, record_.GetText("watermarkName"));
    if (item != ui::kListError) list.DeleteString(item);
  }
  record_.SetText("watermarkName", KeinText());
  record_.SetInt("watermarkCode", 1);
  // SyncWatermark then selects the item by code 1 and resets the buttons.
  list.SetCurSel(0);
  SyncWatermark();
}

void COverlay::OnDownloadManager() { app::LaunchDownloadManager(" 1"); }
