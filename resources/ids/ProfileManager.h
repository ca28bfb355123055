// Control ids of the profile manager (dialog 118): its template and its code both use
// these names.
#pragma once

#include "resources/ControlId.h"
#include "resources/Dialogs.h"

namespace resources::ids::profile_manager {

using K = platform::ui::ControlKind;

inline constexpr int kDialog = kProfileManagerDialog;
inline constexpr ControlId kDescription{1440, K::DropDownCombo};
inline constexpr ControlId kFile{1441, K::Edit};
inline constexpr ControlId kAdd{1442, K::PushButton};
inline constexpr ControlId kDelete{1443, K::PushButton};
inline constexpr ControlId kHelp{1444, K::PushButton};

// Every id above, for the check that the template holds each with its kind.
inline constexpr ControlId kAll[] = {kDescription, kFile, kAdd, kDelete, kHelp};

}  // namespace resources::ids::profile_manager
