/*
 * Hands a dialog and its controls their context-help ids from a table, and turns F1 into a help
 * call whose topic is the focused control's id, with OK and Cancel opening the contents.
 */
#include "app/HelpIds.h"

#include "platform/ui/Ui.h"

namespace app {

void RegisterHelpIds(platform::ui::Dialog& dialog, const HelpId* table, std::size_t count) {
  if (!table || count == 0) return;
  dialog.SetContextHelpId(static_cast<std::uint32_t>(table[0]));
  for (std::size_t i = 1; i < count; ++i) {
    if (platform::ui::Control* control = dialog.GetDlgItem(table[i]))
      control->SetContextHelpId(static_cast<std::uint32_t>(table[i]));
  }
}

void OpenHelpTopic(std::uint32_t topic) {
  namespace ui = platform::ui;
  ui::WinApp* app = ui::WinApp::Current();
  if (!app) return;
  // Topics 0 to 2 open the contents; OK and Cancel pass 0 to land here.
  if (topic <= 2)
    app->WinHelp(0, ui::HelpCommand::Contents);
  else
    app->WinHelp(topic, ui::HelpCommand::Context);
}

bool DialogHelpInfo(platform::ui::Dialog& dialog, const platform::ui::HelpInfo& info) {
  namespace ui = platform::ui;
  ui::Window* focus = ui::GetFocus();
  if (!focus) return false;
  const int id = focus->GetDlgCtrlID();
  if (id == ui::kIdOk || id == ui::kIdCancel)
    OpenHelpTopic(0);
  else
    OpenHelpTopic(focus->GetContextHelpId());
  return dialog.ui::Dialog::OnHelpInfo(info);
}

}  // namespace app
