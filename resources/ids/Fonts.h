// Control ids of the Fonts page (dialog 107): its template and its code both use
// these names.
#pragma once

#include "resources/ControlId.h"
#include "resources/Dialogs.h"

namespace resources::ids::fonts {

using K = platform::ui::ControlKind;

inline constexpr int kDialog = kFontsPage;
inline constexpr ControlId kFormat{1120, K::DropDownList};
inline constexpr ControlId kDownloadTrueType{1121, K::RadioButton};
inline constexpr ControlId kUseTable{1122, K::RadioButton};
inline constexpr ControlId kSystemFonts{1123, K::ListBox};
inline constexpr ControlId kReplacements{1124, K::ListBox};
inline constexpr ControlId kRestoreDefault{1125, K::PushButton};
inline constexpr ControlId kDownloadManager{1126, K::PushButton};

// Every id above, for the check that the template holds each with its kind.
inline constexpr ControlId kAll[] = {kFormat,       kDownloadTrueType, kUseTable,       kSystemFonts,
                                     kReplacements, kRestoreDefault,   kDownloadManager};

}  // namespace resources::ids::fonts
