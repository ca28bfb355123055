/*
 * Fills three lists from the PPD's HalftoneType feature, each preselected from its own record
 * field, and on OK writes each list's selected code back to that field, so Cancel leaves the
 * record untouched.
 */
#include "pages/features/HalftoneDlg.h"

#include "app/HelpIds.h"
#include "app/OptionCombo.h"
#include "resources/Dialogs.h"

namespace {

namespace ui = platform::ui;

constexpr int kImages = 1480;
constexpr int kText = 1481;
constexpr int kGraphics = 1482;
constexpr int kHelp = 1483;

constexpr app::HelpId kHelpIds[] = {119, 1480, 1481, 1482, 1483};

// Each list and the record field it edits.
constexpr struct {
  int id;
  const char* field;
} kLists[] = {{kImages, "halftoneImages"}, {kText, "halftoneText"}, {kGraphics, "halftoneGraphics"}};

}  // namespace

CHalftoneDlg::CHalftoneDlg(app::DriverContext& context, ui::Window* owner)
    : FeatureDialog(resources::kHalftoneDialog, context, owner) {}

const ui::MessageMap* CHalftoneDlg::GetMessageMap() const {
  static const ui::MessageMap map = ui::MakeMessageMap<CHalftoneDlg>({
      {kHelp, ui::Notify::Clicked, &CHalftoneDlg::ShowDialogHelp},
  });
  return &map;
}

bool CHalftoneDlg::OnInitDialog() {
  app::RegisterHelpIds(*this, kHelpIds);
  // All three lists share one feature and code table and differ only in the field that gives the
  // preselection, so one loop over kLists fills them all.
  for (const auto& list : kLists)
    app::OptionCombo(*GetDlgItem(list.id))
        .FillFromFeature(context_.database, "HalftoneType", model::HalftoneTypeTable, Field(list.field));
  return Dialog::OnInitDialog();
}

void CHalftoneDlg::OnOK() {
  // Each list's code goes to the field paired with it in kLists.
  for (const auto& list : kLists) SetField(list.field, app::OptionCombo(*GetDlgItem(list.id)).SelectedCode());
  EndDialog(ui::kIdOk);
}
