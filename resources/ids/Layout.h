// Control ids of the Layout page (dialog 103): its template and its code both use
// these names.
#pragma once

#include "resources/ControlId.h"
#include "resources/Dialogs.h"

namespace resources::ids::layout {

using K = platform::ui::ControlKind;

inline constexpr int kDialog = kLayoutPage;
inline constexpr ControlId kPortrait{1000, K::RadioButton};
inline constexpr ControlId kLandscape{1001, K::RadioButton};
inline constexpr ControlId kRotatedLandscape{1002, K::RadioButton};
inline constexpr ControlId kSimplex{1003, K::RadioButton};
inline constexpr ControlId kLongEdge{1004, K::RadioButton};
inline constexpr ControlId kShortEdge{1005, K::RadioButton};
inline constexpr ControlId kPagesPerSheet{1006, K::DropDownList};
inline constexpr ControlId kBorders{1007, K::CheckBox};
inline constexpr ControlId kStaple{1008, K::DropDownList};
inline constexpr ControlId kOffsetStacking{1009, K::CheckBox};
inline constexpr ControlId kPreviewFrame{1010, K::GroupBox};
inline constexpr ControlId kPreview{1011, K::Picture};
inline constexpr ControlId kStapleGroup{1013, K::GroupBox};

inline constexpr ControlId kOrientationGroup{1012, K::GroupBox};
// Every id above, for the check that the template holds each with its kind.
inline constexpr ControlId kAll[] = {
    kPortrait, kLandscape, kRotatedLandscape, kSimplex,      kLongEdge, kShortEdge,   kPagesPerSheet,
    kBorders,  kStaple,    kOffsetStacking,   kPreviewFrame, kPreview,  kStapleGroup, kOrientationGroup};

}  // namespace resources::ids::layout
