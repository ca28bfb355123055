// Control ids of the Paper page (dialog 104): its template and its code both use
// these names.
#pragma once

#include "resources/ControlId.h"
#include "resources/Dialogs.h"

namespace resources::ids::paper {

using K = platform::ui::ControlKind;

inline constexpr int kDialog = kPaperPage;
inline constexpr ControlId kSize{1020, K::DropDownList};
inline constexpr ControlId kSource{1021, K::DropDownList};
inline constexpr ControlId kMedia{1022, K::DropDownList};
inline constexpr ControlId kBin{1023, K::DropDownList};
inline constexpr ControlId kAdvanced{1024, K::PushButton};
inline constexpr ControlId kBinLabel{1025, K::Static};
inline constexpr ControlId kConfigure{1026, K::PushButton};

// Every id above, for the check that the template holds each with its kind.
inline constexpr ControlId kAll[] = {kSize, kSource, kMedia, kBin, kAdvanced, kBinLabel, kConfigure};

}  // namespace resources::ids::paper
