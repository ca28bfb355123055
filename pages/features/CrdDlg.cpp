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
#include "resources/ids/Crd.h"

namespace {

namespace ui = platform::ui;

using namespace resources::ids::crd;

constexpr int kCrdLists[] = {kDefaultCrdList, kImageCrdList, kTextCrdList, kGraphicsCrdList};
constexpr const char* kCrdFields[] = {"crdDefault", "crdImages", "crdText", "crdGraphics"};

constexpr app::HelpId kHelpIds[] = {kDialog,          kDefaultCrdList, kImageCrdList, kTextCrdList,
                                    kGraphicsCrdList, kColorSpaceList, kLoad,         kHelp};

// The models of the colour line that take loaded colour-space files.
constexpr const char* kColorSpaceModels[] = {"HALVOR-KVX CL2400", "HALVOR-KVX CL3500", "HALVOR-KVX CL4800"};

constexpr std::size_t kMaxPathChars = 259;         // the entry's path field holds 259 characters
constexpr std::size_t kMaxDescriptionChars = 63;   // the entry's name field holds 63 characters

}  // namespace

bool IsColorSpaceModel(std::string_view modelName) {
  for (const char* model : kColorSpaceModels)
    if (modelName == model) return true;
  return false;
}

CCrdDlg::CCrdDlg(app::DriverContext& context, ui::Window* owner)
    : pages::DriverDialog({kDialog, kHelpIds, kHelp}, context, owner) {}

const ui::MessageMap* CCrdDlg::GetMessageMap() const {
  static const ui::MessageMap map = ui::MakeMessageMap<CCrdDlg>({
      {kColorSpaceList, ui::Notify::SelChange, &CCrdDlg::OnColorSpaceChanged},
      {kLoad, ui::Notify::Clicked, &CCrdDlg::OnLoad},
  });
  return &map;
}

bool CCrdDlg::OnInitDialog() {
  SettingsRecord& record = context_.record;
  Item(kLoad).EnableWindow(IsColorSpaceModel(record.GetText("modelName")));

  for (int i = 0; i < 4; ++i) {
    ui::Control& list = Item(kCrdLists[i]);
    features::KeepPpdOrder(list);
    app::OptionCombo(list).FillFromFeature(context_.database, "ColorRenderDict", model::ColorRenderDictTable,
                                           static_cast<std::int32_t>(record.GetInt(kCrdFields[i])));
  }

  ui::Control& spaces = Item(kColorSpaceList);
  spaces.ResetContent();
  features::KeepPpdOrder(spaces);
  app::OptionCombo combo(spaces);
  combo.FillFromFeature(context_.database, "CRDColSpc", model::CrdColorSpaceTable, 0);
  features::ListStoredProfiles(record, spaces, features::kStoredColorSpace);
  const std::int32_t code = static_cast<std::int32_t>(record.GetInt("crdColorSpace"));
  if (code == features::kStoredColorSpace)
    features::SelectStoredProfileItem(spaces, record.GetText("csaProfileName"), features::kStoredColorSpace);
  else
    combo.SelectCode(code);
  return pages::DriverDialog::OnInitDialog();
}

void CCrdDlg::OnColorSpaceChanged() {
  ui::Control& spaces = Item(kColorSpaceList);
  const int index = spaces.GetCurSel();
  if (index < 0) return;
  const std::int32_t data = static_cast<std::int32_t>(spaces.GetItemData(index));
  context_.record.SetInt("crdColorSpace", data);
  if (data == features::kStoredColorSpace)
    features::SelectStoredProfileName(context_.record, spaces.GetItemText(index), features::kStoredColorSpace);
}

void CCrdDlg::OnLoad() {
  const std::string path = app::BrowseForFile("csa", "CSA Files (*.csa)|*.csa||", true, this);
  if (path.empty()) return;
  // A cut path would name another file: refused.
  if (path.size() > kMaxPathChars) {
    ui::MessageBox(this, "Der Pfad der Datei ist zu lang (h\xF6" "chstens 259 Zeichen).", "Fehler", ui::mb::kOk);
    return;
  }
  std::string name = path.substr(path.find_last_of("/\\") + 1);
  if (name.size() > kMaxDescriptionChars) name.resize(kMaxDescriptionChars);

  ui::Control& spaces = Item(kColorSpaceList);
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
  features::StoreProfile(context_.record, entry, features::kStoredColorSpace);
}

void CCrdDlg::OnOK() {
  for (int i = 0; i < 4; ++i)
    context_.record.SetInt(kCrdFields[i], app::OptionCombo(Item(kCrdLists[i])).SelectedCode());
  context_.record.SetInt("crdColorSpace", app::OptionCombo(Item(kColorSpaceList)).SelectedCode());
  EndDialog(ui::kIdOk);
}
