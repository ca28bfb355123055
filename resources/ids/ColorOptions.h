// Control ids of the colour options dialog (dialog 112): its template and its code both use
// these names.
#pragma once

#include "resources/ControlId.h"
#include "resources/Dialogs.h"

namespace resources::ids::color_options {

using K = platform::ui::ControlKind;

inline constexpr int kDialog = kColorOptionsDialog;
inline constexpr ControlId kSummaryFirst{1280, K::Static};  // ten lines, 1280 .. 1289
inline constexpr ControlId kSetList{1290, K::DropDownCombo};
inline constexpr ControlId kSave{1291, K::PushButton};
inline constexpr ControlId kDelete{1292, K::PushButton};
inline constexpr ControlId kStandard{1293, K::PushButton};
inline constexpr ControlId kSeparations{1294, K::CheckBox};
inline constexpr ControlId kIccMatching{1295, K::CheckBox};
inline constexpr ControlId kConfigureIcc{1296, K::PushButton};
inline constexpr ControlId kCrdMatching{1297, K::CheckBox};
inline constexpr ControlId kConfigureCrd{1298, K::PushButton};
inline constexpr ControlId kHelp{1299, K::PushButton};

// Every id above, for the check that the template holds each with its kind.
inline constexpr ControlId kAll[] = {kSummaryFirst, kSetList,      kSave,        kDelete,       kStandard, kSeparations,
                                     kIccMatching,  kConfigureIcc, kCrdMatching, kConfigureCrd, kHelp};

}  // namespace resources::ids::color_options
