#include "pages/features/HalftoneDlg.h"

#include "app/HelpIds.h"
#include "app/OptionCombo.h"
#include "resources/Dialogs.h"
#include "resources/ids/Halftone.h"

namespace {

namespace ui = platform::ui;

using namespace resources::ids::halftone;

constexpr app::HelpId kHelpIds[] = {kDialog, kImages, kText, kGraphics, kHelp};

// Each list and the record field it edits.
constexpr struct {
  int id;
  const char* field;
} kLists[] = {{kImages, "halftoneImages"}, {kText, "halftoneText"}, {kGraphics, "halftoneGraphics"}};

}  // namespace

CHalftoneDlg::CHalftoneDlg(app::DriverContext& context, ui::Window* owner)
    : pages::DriverDialog({kDialog, kHelpIds, kHelp}, context, owner) {}

bool CHalftoneDlg::OnInitDialog() {
  for (const auto& list : kLists)
    app::OptionCombo(Item(list.id))
        .FillFromFeature(context_.database, "HalftoneType", model::HalftoneTypeTable, Field(list.field));
  return pages::DriverDialog::OnInitDialog();
}

void CHalftoneDlg::OnOK() {
  for (const auto& list : kLists) SetField(list.field, app::OptionCombo(Item(list.id)).SelectedCode());
  EndDialog(ui::kIdOk);
}
