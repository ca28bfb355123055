// Control ids of the Settings page (dialog 108): its template and its code both use
// these names.
#pragma once

#include "resources/ControlId.h"
#include "resources/Dialogs.h"

namespace resources::ids::settings {

using K = platform::ui::ControlKind;

inline constexpr int kDialog = kSettingsPage;
inline constexpr ControlId kPossible{1140, K::ListBox};  // list of options not fitted
inline constexpr ControlId kAdd{1141, K::PushButton};
inline constexpr ControlId kRemove{1142, K::PushButton};
inline constexpr ControlId kInstalled{1143, K::ListBox};  // list of fitted options
inline constexpr ControlId kQuickConfigure{1144, K::PushButton};
inline constexpr ControlId kCommunity{1145, K::Edit};
inline constexpr ControlId kAddress{1146, K::Edit};
inline constexpr ControlId kStatusLine{1147, K::Static};
inline constexpr ControlId kAuthor{1148, K::Edit};
inline constexpr ControlId kHost{1149, K::Edit};
inline constexpr ControlId kChargeNumber{1150, K::Edit};

// Every id above, for the check that the template holds each with its kind.
inline constexpr ControlId kAll[] = {kPossible, kAdd,        kRemove, kInstalled, kQuickConfigure, kCommunity,
                                     kAddress,  kStatusLine, kAuthor, kHost,      kChargeNumber};

}  // namespace resources::ids::settings
