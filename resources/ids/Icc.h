// Control ids of the ICC dialog (dialog 117): its template and its code both use
// these names.
#pragma once

#include "resources/ControlId.h"
#include "resources/Dialogs.h"

namespace resources::ids::icc {

using K = platform::ui::ControlKind;

inline constexpr int kDialog = kIccDialog;
inline constexpr ControlId kRgbList{1420, K::DropDownList};
inline constexpr ControlId kRgbManage{1421, K::PushButton};
inline constexpr ControlId kSimulationList{1422, K::DropDownList};
inline constexpr ControlId kSimulationManage{1423, K::PushButton};
inline constexpr ControlId kDestinationList{1424, K::DropDownList};
inline constexpr ControlId kDestinationManage{1425, K::PushButton};
inline constexpr ControlId kDownloadManager{1426, K::PushButton};
inline constexpr ControlId kHelp{1427, K::PushButton};

// Every id above, for the check that the template holds each with its kind.
inline constexpr ControlId kAll[] = {kRgbList,         kRgbManage,         kSimulationList,  kSimulationManage,
                                     kDestinationList, kDestinationManage, kDownloadManager, kHelp};

}  // namespace resources::ids::icc
