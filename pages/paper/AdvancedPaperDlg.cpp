/*
 * Dialog 121 lets the user tick three special pages and choose a tray for each. OnInitDialog reads
 * the three flags and sources from the record and builds each tray list from the PPD's InputSlot
 * feature behind a leading match-paper-size entry. It then drops the trays that are constrained
 * against the current paper size or not installed, and enables each list only while its box is
 * ticked. A box click only toggles its list, and OnOK writes all six fields and closes.
 */
#include "pages/paper/AdvancedPaperDlg.h"

#include "model/CodeTables.h"
#include "model/OptionCodes.h"
#include "app/HelpIds.h"
#include "app/OptionCombo.h"
#include "pages/paper/PaperCodes.h"
#include "platform/ui/Ui.h"
#include "resources/Dialogs.h"
#include "resources/ids/AdvancedPaper.h"

namespace {

namespace ui = platform::ui;
using model::CodeTable;
using app::OptionCombo;

// Control ids of dialog 121, declared with its template.
using namespace resources::ids::advanced_paper;

// The dialog id comes first, then the boxes, the lists and the buttons that get context help.
constexpr app::HelpId kAdvancedHelpIds[] = {kDialog,  kCoverBox, kCoverList,    kFirstBox,    kFirstList,
                                            kLastBox, kLastList, kAdvancedBins, kAdvancedHelp};

// One special page: its box, its list, its two record fields.
struct SpecialPage {
  int box;
  int list;
  const char* enabledField;
  const char* sourceField;
};

// In the order the lists are built.
constexpr SpecialPage kSpecialPages[] = {
    {kFirstBox, kFirstList, "firstPageEnabled", "firstPageSource"},
    {kCoverBox, kCoverList, "coverPageEnabled", "coverPageSource"},
    {kLastBox, kLastList, "lastPageEnabled", "lastPageSource"},
};

}  // namespace

CAdvancedPaperDlg::CAdvancedPaperDlg(app::DriverContext& context, ui::Window* owner)
    : pages::DriverDialog({kDialog, kAdvancedHelpIds, kAdvancedHelp}, context, owner) {}

const ui::MessageMap* CAdvancedPaperDlg::GetMessageMap() const {
  static const ui::MessageMap map = ui::MakeMessageMap<CAdvancedPaperDlg>({
      {kCoverBox, ui::Notify::Clicked, &CAdvancedPaperDlg::OnCoverClicked},
      {kFirstBox, ui::Notify::Clicked, &CAdvancedPaperDlg::OnFirstClicked},
      {kLastBox, ui::Notify::Clicked, &CAdvancedPaperDlg::OnLastClicked},
  });
  return &map;
}

bool CAdvancedPaperDlg::CurrentPaperText(std::string& text) const {
  const ppd::PpdDatabase* db = context_.database;
  const ppd::PpdOption* option = nullptr;
  // False when there is no database or the PPD lists no PageSize options.
  if (!db || !db->FindOptions("PageSize", &option) || !option) return false;
  const ppd::PpdOption* current =
      model::OptionWithCode(db, "PageSize", model::PaperSizeTable, static_cast<int>(context_.record.GetInt("paperSize")));
  if (!current) {  // the last option when none matches
    while (db->NextOption(option)) option = db->NextOption(option);
    current = option;
  }
  const char* shown = db->ShownText(current);
  // An option without shown text also gives false.
  if (!shown) return false;
  text = shown;
  return true;
}

bool CAdvancedPaperDlg::OnInitDialog() {
  const SettingsRecord& r = context_.record;
  CheckDlgButton(kCoverBox, r.GetInt("coverPageEnabled") ? 1 : 0);
  CheckDlgButton(kFirstBox, r.GetInt("firstPageEnabled") ? 1 : 0);
  CheckDlgButton(kLastBox, r.GetInt("lastPageEnabled") ? 1 : 0);

  std::string paperText;
  if (CurrentPaperText(paperText)) {
    const ppd::PpdDatabase* db = context_.database;
    for (const SpecialPage& page : kSpecialPages) {
      ui::Control& list = Item(page.list);
      list.EnableWindow(r.GetInt(page.enabledField) != 0);
      list.ResetContent();
      // The match entry goes first with its own item data, so SelectCode can pick it when the
      // source field holds that code.
      int index = list.AddString(paper::kMatchPaperSizeText);
      list.SetItemData(index, paper::kMatchPaperSize);
      const int source = static_cast<int>(r.GetInt(page.sourceField));
      OptionCombo combo(list);
      combo.FillFromFeature(db, "InputSlot", model::InputSlotTable, source);
      combo.SelectCode(source);
      // Trays are filtered by constraints against the current paper size's shown text, then by the
      // installed options.
      app::RemoveConstrainedChoices(db, "PageSize", paperText.c_str(), list, "InputSlot");
      app::FilterByInstalledOptions(db, r, list, "InputSlot");
    }
  } else {
    // No lists to choose from: each list still follows its box.
    for (const SpecialPage& page : kSpecialPages)
      Item(page.list).EnableWindow(r.GetInt(page.enabledField) != 0);
  }
  return pages::DriverDialog::OnInitDialog();
}

void CAdvancedPaperDlg::FollowBox(int box, int list) {
  // Only the checked state 1 enables the list.
  Item(list).EnableWindow(IsDlgButtonChecked(box) == 1);
}

void CAdvancedPaperDlg::OnCoverClicked() { FollowBox(kCoverBox, kCoverList); }
void CAdvancedPaperDlg::OnFirstClicked() { FollowBox(kFirstBox, kFirstList); }
void CAdvancedPaperDlg::OnLastClicked() { FollowBox(kLastBox, kLastList); }

void CAdvancedPaperDlg::OnOK() {
  SettingsRecord& r = context_.record;
  for (const SpecialPage& page : kSpecialPages) {
    r.SetInt(page.enabledField, IsDlgButtonChecked(page.box) == 1 ? 1 : 0);
    // The selected code is written even when the box is unticked and the list is disabled.
    r.SetInt(page.sourceField, OptionCombo(Item(page.list)).SelectedCode());
  }
  EndDialog(ui::kIdOk);
}

