// Control ids of the colour options dialog (dialog 112): its template and its code both use
// these names.
#pragma once

#include "resources/ControlId.h"
#include "resources/Dialogs.h"

namespace resources::ids::color_options {

using K = platform::ui::ControlKind;

inline constexpr int kDialog = kColorOptionsDialog;
inline constexpr ControlId kIccLine{1280, K::Static};  // the first of the ten summary lines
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

inline constexpr ControlId kRgbLine{1281, K::Static};
inline constexpr ControlId kSimulationLine{1282, K::Static};
inline constexpr ControlId kDestinationLine{1283, K::Static};
inline constexpr ControlId kCrdLine{1284, K::Static};
inline constexpr ControlId kDefaultCrdLine{1285, K::Static};
inline constexpr ControlId kImageCrdLine{1286, K::Static};
inline constexpr ControlId kTextCrdLine{1287, K::Static};
inline constexpr ControlId kGraphicsCrdLine{1288, K::Static};
inline constexpr ControlId kColorSpaceLine{1289, K::Static};
// Every id above, for the check that the template holds each with its kind.
inline constexpr ControlId kAll[] = {
    kIccLine,      kSetList,        kSave,         kDelete,      kStandard,        kSeparations,    kIccMatching,
    kConfigureIcc, kCrdMatching,    kConfigureCrd, kHelp,        kRgbLine,         kSimulationLine, kDestinationLine,
    kCrdLine,      kDefaultCrdLine, kImageCrdLine, kTextCrdLine, kGraphicsCrdLine, kColorSpaceLine};

}  // namespace resources::ids::color_options
