// Control ids of the custom paper size dialog (dialog 192): its template and its code both use
// these names.
#pragma once

#include "resources/ControlId.h"
#include "resources/Dialogs.h"

namespace resources::ids::custom_paper {

using K = platform::ui::ControlKind;

inline constexpr int kDialog = kCustomPaperDialog;
inline constexpr ControlId kCustomHelp{1503, K::PushButton};
inline constexpr ControlId kFeedEdge{1504, K::DropDownCombo};
inline constexpr ControlId kWidth{1506, K::Edit};
inline constexpr ControlId kHeight{1507, K::Edit};
inline constexpr ControlId kWidthRange{1508, K::Static};
inline constexpr ControlId kHeightRange{1509, K::Static};
inline constexpr ControlId kInch{1510, K::RadioButton};
inline constexpr ControlId kPoint{1512, K::RadioButton};

inline constexpr ControlId kMillimetre{1511, K::RadioButton};
inline constexpr ControlId kFeedEdgeLabel{1505, K::Static};
inline constexpr ControlId kPerpendicularOffset{1513, K::Edit};
inline constexpr ControlId kParallelOffset{1514, K::Edit};
// Every id above, for the check that the template holds each with its kind.
inline constexpr ControlId kAll[] = {kCustomHelp,          kFeedEdge,      kWidth, kHeight,     kWidthRange,
                                     kHeightRange,         kInch,          kPoint, kMillimetre, kFeedEdgeLabel,
                                     kPerpendicularOffset, kParallelOffset};

}  // namespace resources::ids::custom_paper
