// Control ids of the Consumables page (dialog 109): its template and its code both use
// these names.
#pragma once

#include "resources/ControlId.h"
#include "resources/Dialogs.h"

namespace resources::ids::consumables {

using K = platform::ui::ControlKind;

inline constexpr int kDialog = kConsumablesPage;
inline constexpr ControlId kTitleLine{1160, K::Static};
inline constexpr ControlId kFirstTitle{1161, K::Static};  // title of the first group, or the no-information message
inline constexpr ControlId kSlotName{1162, K::Static};
inline constexpr ControlId kSlotValue{1182, K::Static};
inline constexpr ControlId kSlotBar{1202, K::ProgressBar};
inline constexpr ControlId kSlotCapacity{1222, K::Static};
inline constexpr ControlId kRefresh{1242, K::PushButton};

// Every id above, for the check that the template holds each with its kind.
inline constexpr ControlId kAll[] = {kTitleLine, kFirstTitle, kSlotName, kSlotValue, kSlotBar, kSlotCapacity, kRefresh};

}  // namespace resources::ids::consumables
