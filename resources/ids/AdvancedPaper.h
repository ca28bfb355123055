// Control ids of the advanced paper dialog (dialog 121): its template and its code both use
// these names.
#pragma once

#include "resources/ControlId.h"
#include "resources/Dialogs.h"

namespace resources::ids::advanced_paper {

using K = platform::ui::ControlKind;

inline constexpr int kDialog = kAdvancedPaperDialog;
inline constexpr ControlId kCoverBox{1460, K::CheckBox};
inline constexpr ControlId kCoverList{1461, K::DropDownList};
inline constexpr ControlId kFirstBox{1462, K::CheckBox};
inline constexpr ControlId kFirstList{1463, K::DropDownList};
inline constexpr ControlId kLastBox{1464, K::CheckBox};
inline constexpr ControlId kLastList{1465, K::DropDownList};
inline constexpr ControlId kAdvancedHelp{1467, K::PushButton};

inline constexpr ControlId kAdvancedBins{1466, K::PushButton};
// Every id above, for the check that the template holds each with its kind.
inline constexpr ControlId kAll[] = {kCoverBox, kCoverList, kFirstBox,     kFirstList,
                                     kLastBox,  kLastList,  kAdvancedHelp, kAdvancedBins};

}  // namespace resources::ids::advanced_paper
