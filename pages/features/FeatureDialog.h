// What the Features page's dialogs share: the program-wide state they edit
// (record and PPD database), field access by name, enabling controls, the
// range message of the number fields, and the help of their "Hilfe" button
// and of F1.
#pragma once

#include <cstdint>
#include <string_view>

#include "app/DriverContext.h"
#include "platform/ui/Dialog.h"

namespace pages {

class FeatureDialog : public platform::ui::Dialog {
 public:
  FeatureDialog(int resourceId, app::DriverContext& context, platform::ui::Window* owner);

  // F1: the topic of the control with the focus.
  bool OnHelpInfo(const platform::ui::HelpInfo& info) override;

 protected:
  int Field(const char* name) const;
  void SetField(const char* name, int value);
  void Enable(int id, bool enable);
  // 1 when the check box or radio button is checked, else 0.
  int Checked(int id) const;
  // The task-modal message "Der Wert ist außerhalb des Bereichs zwischen
  // LOW und HIGH" under the program's title; then the focus goes to `id`.
  void ShowRangeMessage(int low, int high, int focusId);
  // The dialog's own topic (its resource id), for its "Hilfe" button.
  void ShowDialogHelp();

  app::DriverContext& context_;
};

// The value of a typed number for a range check: an optional sign, then the
// digits up to the first other character (none: 0). Values too large for the
// record are clamped, so that they stay out of every range the dialogs use.
std::int64_t TypedNumber(std::string_view text);

}  // namespace pages
