/*
 * Implements the shared base of the sheet's dialogs and pages: it registers the help table when
 * the dialog starts, routes F1 and the help button, looks up controls and stops the program when
 * one is missing, and reads and writes the shared record. It is compiled once over the Dialog base
 * and once over the PropertyPage base.
 */
#include "pages/DriverWindow.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "app/DialogOps.h"
#include "resources/Dialogs.h"

namespace pages {

namespace ui = platform::ui;

template <class Base>
bool DriverWindow<Base>::OnInitDialog() {
  app::RegisterHelpIds(*this, spec_.help.data(), spec_.help.size());
  return Base::OnInitDialog();
}

template <class Base>
bool DriverWindow<Base>::OnHelpInfo(const ui::HelpInfo& info) {
  // The branch is chosen at compile time: a page hands F1 to its base, while a dialog looks up the
  // topic itself.
  if constexpr (std::is_base_of_v<ui::PropertyPage, Base>)
    return Base::OnHelpInfo(info);
  else
    return app::DialogHelpInfo(*this, info);
}

template <class Base>
void DriverWindow<Base>::OnControlNotify(const ui::Notification& notification) {
  // The zero test keeps a form without a help button from catching clicks on a control whose id is
  // 0.
  if (spec_.helpButton != 0 && notification.id == spec_.helpButton && notification.code == ui::Notify::Clicked) {
    ShowDialogHelp();
    return;
  }
  Base::OnControlNotify(notification);
}

template <class Base>
ui::Control& DriverWindow<Base>::Item(int id) const {
  if (ui::Control* control = this->GetDlgItem(id)) return *control;
  // A missing control ends the program here, naming both ids, instead of handing back a reference
  // to nothing.
  std::fprintf(stderr, "psdlg: dialog %d has no control %d (its template and its code disagree)\n",
               this->ResourceId(), id);
  std::abort();
}

template <class Base>
int DriverWindow<Base>::Field(const char* name) const {
  return static_cast<int>(context_.record.GetInt(name));
}

template <class Base>
void DriverWindow<Base>::SetField(const char* name, int value) {
  context_.record.SetInt(name, value);
}

template <class Base>
int DriverWindow<Base>::Checked(int id) const {
  // Only state 1 counts as checked, so any other state, such as an indeterminate box's, gives 0.
  return this->IsDlgButtonChecked(id) == 1 ? 1 : 0;
}

template <class Base>
void DriverWindow<Base>::Enable(int id, bool enable) {
  Item(id).EnableWindow(enable);
}

template <class Base>
void DriverWindow<Base>::ShowRangeMessage(int low, int high, int focusId) {
  app::ShowRangeMessage(low, high, this);
  this->GotoDlgCtrl(focusId);
}

template <class Base>
void DriverWindow<Base>::ShowDialogHelp() {
  app::OpenHelpTopic(static_cast<std::uint32_t>(this->ResourceId()));
}

// The member definitions live only in this file, so these two instantiations are the ones every
// user links against; the header's extern declarations stop other files from making their own.
template class DriverWindow<ui::Dialog>;
template class DriverWindow<ui::PropertyPage>;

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
