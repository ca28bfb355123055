// Control ids of the halftone dialog (dialog 119): its template and its code both use
// these names.
#pragma once

#include "resources/ControlId.h"
#include "resources/Dialogs.h"

namespace resources::ids::halftone {

using K = platform::ui::ControlKind;

inline constexpr int kDialog = kHalftoneDialog;
inline constexpr ControlId kImages{1480, K::DropDownList};
inline constexpr ControlId kText{1481, K::DropDownList};
inline constexpr ControlId kGraphics{1482, K::DropDownList};
inline constexpr ControlId kHelp{1483, K::PushButton};

// Every id above, for the check that the template holds each with its kind.
inline constexpr ControlId kAll[] = {kImages, kText, kGraphics, kHelp};

}  // namespace resources::ids::halftone
