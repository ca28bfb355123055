#include "app/HelpIds.h"

namespace app {

void RegisterHelpIds(platform::ui::Dialog& dialog, const HelpId* table, std::size_t count) {
  if (!table || count == 0) return;
  dialog.SetContextHelpId(static_cast<std::uint32_t>(table[0]));
  for (std::size_t i = 1; i < count; ++i) {
    if (platform::ui::Control* control = dialog.GetDlgItem(table[i]))
      control->SetContextHelpId(static_cast<std::uint32_t>(table[i]));
  }
}

}  // namespace app
