// Control ids of the graphics options dialog (dialog 111): its template and its code both use
// these names.
#pragma once

#include "resources/ControlId.h"
#include "resources/Dialogs.h"

namespace resources::ids::graphics_options {

using K = platform::ui::ControlKind;

inline constexpr int kDialog = kGraphicsOptionsDialog;
inline constexpr ControlId kDefaultHalftone{1260, K::DropDownList};
inline constexpr ControlId kHalftoneButton{1261, K::PushButton};
inline constexpr ControlId kPrintQuality{1262, K::DropDownList};
inline constexpr ControlId kTonerSaver{1264, K::CheckBox};
inline constexpr ControlId kNegative{1265, K::CheckBox};
inline constexpr ControlId kMirror{1266, K::CheckBox};
inline constexpr ControlId kRotate0{1267, K::RadioButton};
inline constexpr ControlId kRotate270{1270, K::RadioButton};
inline constexpr ControlId kStandardMargins{1271, K::RadioButton};
inline constexpr ControlId kNoMargins{1272, K::RadioButton};
inline constexpr ControlId kHelp{1273, K::PushButton};

inline constexpr ControlId kRotate90{1268, K::RadioButton};
inline constexpr ControlId kRotate180{1269, K::RadioButton};
// Every id above, for the check that the template holds each with its kind.
inline constexpr ControlId kAll[] = {
    kDefaultHalftone, kHalftoneButton,  kPrintQuality, kTonerSaver, kNegative, kMirror,   kRotate0,
    kRotate270,       kStandardMargins, kNoMargins,    kHelp,       kRotate90, kRotate180};

}  // namespace resources::ids::graphics_options
