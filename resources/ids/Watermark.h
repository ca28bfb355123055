// Control ids of the watermark editor (dialog 115): its template and its code both use
// these names.
#pragma once

#include "resources/ControlId.h"
#include "resources/Dialogs.h"

namespace resources::ids::watermark {

using K = platform::ui::ControlKind;

// The dialog number is taken from Dialogs.h rather than repeated, so this list and the template
// name the same dialog.
inline constexpr int kDialog = kWatermarkDialog;
// Each id pairs a control number with the kind of control the template must give it; the numbers
// run upward from 1360 in the order listed.
inline constexpr ControlId kName{1360, K::Edit};
inline constexpr ControlId kText{1361, K::Edit};
inline constexpr ControlId kFace{1362, K::DropDownList};
inline constexpr ControlId kStyle{1363, K::DropDownList};
inline constexpr ControlId kSize{1364, K::Edit};
// Each UpDown takes the number right after the Edit it steps: 1364 and 1365 for the size, and
// likewise for the angle, the intensity and both offsets.
inline constexpr ControlId kSizeSpin{1365, K::UpDown};
inline constexpr ControlId kAngle{1366, K::Edit};
inline constexpr ControlId kAngleSpin{1367, K::UpDown};
inline constexpr ControlId kColor{1368, K::DropDownList};
inline constexpr ControlId kIntensity{1369, K::Edit};
inline constexpr ControlId kIntensitySpin{1370, K::UpDown};
inline constexpr ControlId kBackground{1371, K::CheckBox};
inline constexpr ControlId kOutline{1372, K::CheckBox};
// The two radio buttons take consecutive numbers, 1373 and 1374, ahead of the offset edits and
// their spins.
inline constexpr ControlId kCentre{1373, K::RadioButton};
inline constexpr ControlId kRelative{1374, K::RadioButton};
inline constexpr ControlId kOffsetX{1375, K::Edit};
inline constexpr ControlId kOffsetXSpin{1376, K::UpDown};
inline constexpr ControlId kOffsetY{1377, K::Edit};
inline constexpr ControlId kOffsetYSpin{1378, K::UpDown};
inline constexpr ControlId kHelpButton{1379, K::PushButton};
inline constexpr ControlId kStandard{1380, K::PushButton};
// The numbering skips 1381; the four Static labels take 1382 to 1385.
inline constexpr ControlId kIntensityLabel{1382, K::Static};
inline constexpr ControlId kColorLabel{1383, K::Static};
inline constexpr ControlId kXLabel{1384, K::Static};
inline constexpr ControlId kYLabel{1385, K::Static};

// Every id above, for the check that the template holds each with its kind.
inline constexpr ControlId kAll[] = {kName,          kText,           kFace,       kStyle,       kSize,
                                     kSizeSpin,      kAngle,          kAngleSpin,  kColor,       kIntensity,
                                     kIntensitySpin, kBackground,     kOutline,    kCentre,      kRelative,
                                     kOffsetX,       kOffsetXSpin,    kOffsetY,    kOffsetYSpin, kHelpButton,
                                     kStandard,      kIntensityLabel, kColorLabel, kXLabel,      kYLabel};

}  // namespace resources::ids::watermark
