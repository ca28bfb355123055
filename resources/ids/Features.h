// Control ids of the Features page (dialog 105): its template and its code both use
// these names.
#pragma once

#include "resources/ControlId.h"
#include "resources/Dialogs.h"

namespace resources::ids::features {

using K = platform::ui::ControlKind;

inline constexpr int kDialog = kFeaturesPage;
inline constexpr ControlId kResolution{1040, K::DropDownList};
inline constexpr ControlId kGraphicsOptions{1041, K::PushButton};
inline constexpr ControlId kColorSet{1042, K::DropDownList};
inline constexpr ControlId kColorOptions{1043, K::PushButton};
inline constexpr ControlId kPostScriptOptions{1046, K::PushButton};
inline constexpr ControlId kDocumentOptions{1047, K::PushButton};
inline constexpr ControlId kColorSetGroup{1048, K::GroupBox};

// Every id above, for the check that the template holds each with its kind.
inline constexpr ControlId kAll[] = {kResolution,        kGraphicsOptions, kColorSet,     kColorOptions,
                                     kPostScriptOptions, kDocumentOptions, kColorSetGroup};

}  // namespace resources::ids::features
