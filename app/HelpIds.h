// Context help ids. A dialog's context-help id is its resource id, a
// control's is its control id; a HelpIdTable lists the dialog's id first,
// then the ids of its controls that get one. The table has no end marker:
// its length travels beside it.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/ui/Dialog.h"

namespace app {

using HelpId = std::int32_t;

// Gives `dialog` the context-help id table[0] and every control of the
// dialog whose id is one of table[1] .. table[count - 1] that id. Ids the
// dialog has no control for are skipped. A count of 0 does nothing.
// Call it while the dialog initialises (its controls exist then).
void RegisterHelpIds(platform::ui::Dialog& dialog, const HelpId* table, std::size_t count);

template <std::size_t N>
void RegisterHelpIds(platform::ui::Dialog& dialog, const HelpId (&table)[N]) {
  RegisterHelpIds(dialog, table, N);
}

// Opens the program's help: its contents for a topic of 2 or less, else the
// context topic. Nothing happens without an application object.
void OpenHelpTopic(std::uint32_t topic);

// F1 in a sub-dialog: opens the topic of the control with the focus (OK and
// Cancel: the contents), then runs the dialog's standard F1 handling and
// returns its result. Nothing happens without a focus window.
bool DialogHelpInfo(platform::ui::Dialog& dialog, const platform::ui::HelpInfo& info);

}  // namespace app
