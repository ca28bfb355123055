/*
 * Holds a reference to the shared driver context and wraps the record's integer fields by name. It
 * also provides control enabling, check-box reading, and the range message followed by refocusing.
 * TypedNumber reduces a typed text to its leading signed number for the dialogs' range checks.
 */
#include "pages/features/FeatureDialog.h"

#include <algorithm>
#include <cstdio>

#include "app/DialogOps.h"
#include "app/HelpIds.h"
#include "platform/ui/Ui.h"
#include "resources/Dialogs.h"

namespace pages {

namespace ui = platform::ui;

FeatureDialog::FeatureDialog(int resourceId, app::DriverContext& context, ui::Window* owner)
    : Dialog(resources::Dialog(resourceId), owner), context_(context) {}

bool FeatureDialog::OnHelpInfo(const ui::HelpInfo& info) { return app::DialogHelpInfo(*this, info); }

// The record's integer is narrowed to int.
int FeatureDialog::Field(const char* name) const { return static_cast<int>(context_.record.GetInt(name)); }

void FeatureDialog::SetField(const char* name, int value) { context_.record.SetInt(name, value); }

void FeatureDialog::Enable(int id, bool enable) {
  // An id with no control is ignored.
  if (ui::Control* c = GetDlgItem(id)) c->EnableWindow(enable);
}

// Only state 1 counts, so an indeterminate state (2) reads as 0.
int FeatureDialog::Checked(int id) const { return IsDlgButtonChecked(id) == 1 ? 1 : 0; }

void FeatureDialog::ShowRangeMessage(int low, int high, int focusId) {
  app::ShowRangeMessage(low, high, this);
  // Focus moves after the message box has closed.
  GotoDlgCtrl(focusId);
}

void FeatureDialog::ShowDialogHelp() { app::OpenHelpTopic(static_cast<std::uint32_t>(ResourceId())); }

std::int64_t TypedNumber(std::string_view text) {
  constexpr std::int64_t kClamp = 1'000'000'000;
  std::size_t i = 0;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  std::int64_t value = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
    value = std::min<std::int64_t>(value * 10 + (text[i] - '0'), kClamp);
  return negative ? -value : value;
}

}  // namespace pages
