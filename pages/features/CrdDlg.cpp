/*
 * Lets the user choose colour rendering dictionaries for the job, images, text and graphics, plus
 * a colour space. OnInitDialog fills four lists from the PPD's ColorRenderDict feature. It fills
 * the colour-space list from CRDColSpc and then appends the stored colour-space profiles. Picking
 * a colour space or loading a .csa file writes crdColorSpace and csaProfileName into the shared
 * record at once, so Cancel does not take those back. OK writes the five codes from the lists'
 * selections. The Load button works only for the models listed below.
 */
#include "pages/features/CrdDlg.h"

#include <string>

#include "app/BrowseForFile.h"
#include "model/CodeTables.h"
#include "app/HelpIds.h"
#include "app/OptionCombo.h"
#include "pages/features/ProfileStore.h"
#include "pages/features/StoredNameList.h"
#include "platform/ui/Ui.h"
#include "resources/Dialogs.h"

namespace {

namespace ui = platform::ui;

constexpr int kCrdLists[] = {1400, 1401, 1402, 1403};
constexpr const char* kCrdFields[] = {"crdDefault", "crdImages", "crdText", "crdGraphics"};
constexpr int kColorSpaceList = 1404;
constexpr int kLoad = 1405;
constexpr int kHelp = 1406;

constexpr app::HelpId kHelpIds[] = {116, 1400, 1401, 1402, 1403, 1404, 1405, 1406};

// The models of the colour line that take loaded colour-space files.
constexpr const char* kColorSpaceModels[] = {"HALVOR-KVX CL2400", "HALVOR-KVX CL3500", "HALVOR-KVX CL4800"};

constexpr std::size_t kMaxPathChars = 259;         // the entry's path field holds 259 characters
constexpr std::size_t kMaxDescriptionChars = 63;   // the entry's name field holds 63 characters

}  // namespace

// The comparison is exact and case-sensitive, so any other model name, including an empty one,
// gives false.
bool IsColorSpaceModel(std::string_view modelName) {
  for (const char* model : kColorSpaceModels)
    if (modelName == model) return true;
  return false;
}

CCrdDlg::CCrdDlg(app::DriverContext& context, ui::Window* owner)
    : Dialog(resources::Dialog(resources::kCrdDialog), owner), context_(context) {}

const ui::MessageMap* CCrdDlg::GetMessageMap() const {
  static const ui::MessageMap map = ui::MakeMessageMap<CCrdDlg>({
      {kColorSpaceList, ui::Notify::SelChange, &CCrdDlg::OnColorSpaceChanged},
      {kLoad, ui::Notify::Clicked, &CCrdDlg::OnLoad},
      {kHelp, ui::Notify::Clicked, &CCrdDlg::OnHelpButton},
  });
  return &map;
}

bool CCrdDlg::OnInitDialog() {
  app::RegisterHelpIds(*this, kHelpIds);
  SettingsRecord& record = context_.record;
  // On other models only the Load button is disabled; stored profiles still appear in the
  // colour-space list.
  GetDlgItem(kLoad)->EnableWindow(IsColorSpaceModel(record.GetText("modelName")));

  // Lists and fields are paired by index: 1400 goes with crdDefault through 1403 with crdGraphics.
  // OnOK relies on the same pairing.
  for (int i = 0; i < 4; ++i) {
    ui::Control& list = *GetDlgItem(kCrdLists[i]);
    features::KeepPpdOrder(list);
    app::OptionCombo(list).FillFromFeature(context_.database, "ColorRenderDict", model::ColorRenderDictTable,
                                           static_cast<std::int32_t>(record.GetInt(kCrdFields[i])));
  }

  ui::Control& spaces = *GetDlgItem(kColorSpaceList);
  spaces.ResetContent();
  features::KeepPpdOrder(spaces);
  app::OptionCombo combo(spaces);
  // The PPD items are added with no selection (code 0). The stored profiles are then appended with
  // item data kStoredColorSpace. Only after both are in the list is an item selected, because a
  // stored choice is found by its text among the appended items.
  combo.FillFromFeature(context_.database, "CRDColSpc", model::CrdColorSpaceTable, 0);
  features::ListStoredProfiles(record, spaces, features::kStoredColorSpace);
  const std::int32_t code = static_cast<std::int32_t>(record.GetInt("crdColorSpace"));
  // A stored choice is identified by csaProfileName, since all stored items share one code. Any
  // other code is selected by its item data.
  if (code == features::kStoredColorSpace)
    features::SelectStoredProfileItem(spaces, record.GetText("csaProfileName"), features::kStoredColorSpace);
  else
    combo.SelectCode(code);
  return Dialog::OnInitDialog();
}

void CCrdDlg::OnColorSpaceChanged() {
  ui::Control& spaces = *GetDlgItem(kColorSpaceList);
  const int index = spaces.GetCurSel();
  // With no selection (index -1) the record is left unchanged.
  if (index < 0) return;
  const std::int32_t data = static_cast<std::int32_t>(spaces.GetItemData(index));
  context_.record.SetInt("crdColorSpace", data);
  if (data == features::kStoredColorSpace)
    features::SelectStoredProfileName(context_.record, spaces.GetItemText(index), features::kStoredColorSpace);
}

void CCrdDlg::OnLoad() {
  const std::string path = app::BrowseForFile("csa", "CSA Files (*.csa)|*.csa||", true, this);
  // An empty path means no file was chosen, and nothing changes.
  if (path.empty()) return;
  // A cut path would name another file: refused.
  if (path.size() > kMaxPathChars) {
    ui::MessageBox(this, "Der Pfad der Datei ist zu lang (h\xF6" "chstens 259 Zeichen).", "Fehler", ui::mb::kOk);
    return;
  }
  // The name is the part after the last slash or backslash; with neither, npos + 1 wraps to 0 and
  // the whole path is kept. Example: "C:\csa\press.csa" gives "press.csa".
  std::string name = path.substr(path.find_last_of("/\\") + 1);
  // Names are cut to 63 characters. Two file names that share their first 63 characters therefore
  // end up as the same item and the same entry.
  if (name.size() > kMaxDescriptionChars) name.resize(kMaxDescriptionChars);

  ui::Control& spaces = *GetDlgItem(kColorSpaceList);
  // Loaded again: the file keeps its one item.
  int index = features::FindExact(spaces, name, static_cast<std::uint32_t>(features::kStoredColorSpace));
  if (index < 0) {
    index = spaces.AddString(name);
    spaces.SetItemData(index, static_cast<std::uint32_t>(features::kStoredColorSpace));
  }
  spaces.SetCurSel(index);
  context_.record.SetInt("crdColorSpace", features::kStoredColorSpace);
  context_.record.SetText("csaProfileName", name);

  features::ProfileEntry entry;
  entry.description = name;
  entry.fileCopy = name;
  entry.file = path;
  // The entry carries the cut name as description and file copy, and the full path as the source
  // file.
  features::StoreProfile(context_.record, entry, features::kStoredColorSpace);
}

void CCrdDlg::OnHelpButton() {
  app::OpenHelpTopic(116);
}

// csaProfileName is not touched here; it was already written when the choice or file was made.
void CCrdDlg::OnOK() {
  for (int i = 0; i < 4; ++i)
    context_.record.SetInt(kCrdFields[i], app::OptionCombo(*GetDlgItem(kCrdLists[i])).SelectedCode());
  context_.record.SetInt("crdColorSpace", app::OptionCombo(*GetDlgItem(kColorSpaceList)).SelectedCode());
  EndDialog(ui::kIdOk);
}
