/*
 * Collects the page's resource id and every positive control id of its template into a help table,
 * and registers it before the base initialisation runs.
 */
#include "app/TemplatePage.h"

#include <vector>

#include "app/HelpIds.h"
#include "resources/Dialogs.h"

namespace app {

CTemplatePage::CTemplatePage(int resourceId) : PropertyPage(resources::Dialog(resourceId)) {}

bool CTemplatePage::OnInitDialog() {
  std::vector<HelpId> table{ResourceId()};
  for (const auto& control : Template().controls)
    if (control.id > 0) table.push_back(control.id);
  RegisterHelpIds(*this, table.data(), table.size());
  return PropertyPage::OnInitDialog();
}

}  // namespace app
