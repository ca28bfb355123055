// The one base of every property page and dialog of the sheet. It owns what
// they all share:
//   - the program-wide state they edit (record and PPD database),
//   - Item(id): the control with an id of the page's template. An id the
//     template lacks is a programming error (the template and the code have
//     drifted apart); Item says which id in which dialog and stops the
//     program there, instead of a null dereference somewhere later,
//   - the field helpers (Field, SetField, Checked, Enable, the range message),
//   - the help table (registered when the controls exist), the dialog's own
//     "Hilfe" button and F1.
//
// A dialog derives from DriverDialog, a page from DriverPage; both are this
// template over the platform's Dialog or PropertyPage. The ids come from the
// dialog's header in resources/ids/, which its template uses too.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <type_traits>

#include "app/DriverContext.h"
#include "app/HelpIds.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/PropertySheet.h"
#include "resources/Dialogs.h"

namespace pages {

// What a page or dialog declares about itself.
struct FormSpec {
  int resourceId;                       // its template (resources/Dialogs.h)
  std::span<const app::HelpId> help{};  // its help table: its own id first, then its controls'
  int helpButton = 0;                   // its "Hilfe" button, 0: none
};

template <class Base>
class DriverWindow : public Base {
  static_assert(std::is_base_of_v<platform::ui::Dialog, Base>);

 public:
  // A dialog names the window it runs over (`owner`); a page of the sheet
  // has none. A member template, so that the explicit instantiations below
  // only make the form each base takes.
  template <class... Owner>
    requires(sizeof...(Owner) == (std::is_base_of_v<platform::ui::PropertyPage, Base> ? 0 : 1))
  DriverWindow(const FormSpec& spec, app::DriverContext& context, Owner*... owner)
      : Base(resources::Dialog(spec.resourceId), owner...), context_(context), spec_(spec) {}

  // Registers the help table. A derived OnInitDialog calls this one at its end.
  bool OnInitDialog() override;
  // F1. In a dialog: the topic of the control with the focus (OK and Cancel:
  // the contents), then the standard handling; on a page the standard
  // handling alone (the application finds the topic).
  bool OnHelpInfo(const platform::ui::HelpInfo& info) override;
  // The "Hilfe" button opens the dialog's own topic; everything else goes to
  // the message map.
  void OnControlNotify(const platform::ui::Notification& notification) override;

 protected:
  // The control `id` of this page's template; stops the program with a
  // message naming the id and the dialog when there is none.
  platform::ui::Control& Item(int id) const;

  int Field(const char* name) const;
  void SetField(const char* name, int value);
  // 1 when the check box or radio button is checked, else 0.
  int Checked(int id) const;
  void Enable(int id, bool enable);
  // The task-modal message "Der Wert ist außerhalb des Bereichs zwischen
  // LOW und HIGH" under the program's title; then the focus goes to `focusId`.
  void ShowRangeMessage(int low, int high, int focusId);
  // The dialog's own topic (its resource id).
  void ShowDialogHelp();

  app::DriverContext& context_;

 private:
  FormSpec spec_;
};

using DriverDialog = DriverWindow<platform::ui::Dialog>;
using DriverPage = DriverWindow<platform::ui::PropertyPage>;

extern template class DriverWindow<platform::ui::Dialog>;
extern template class DriverWindow<platform::ui::PropertyPage>;

// The value of a typed number for a range check: an optional sign, then the
// digits up to the first other character (none: 0). Values too large for the
// record are clamped, so that they stay out of every range the dialogs use.
std::int64_t TypedNumber(std::string_view text);

}  // namespace pages
