// Control ids of the Info page (dialog 120): its template and its code both use
// these names.
#pragma once

#include "resources/ControlId.h"
#include "resources/Dialogs.h"

namespace resources::ids::about {

using K = platform::ui::ControlKind;

inline constexpr int kDialog = kAboutPage;
inline constexpr ControlId kProductText{1100, K::Edit};
inline constexpr ControlId kWebSite{1101, K::PushButton};
inline constexpr ControlId kReset{1102, K::PushButton};
inline constexpr ControlId kWebShop{1103, K::PushButton};
inline constexpr ControlId kPicture{1104, K::Picture};

// Every id above, for the check that the template holds each with its kind.
inline constexpr ControlId kAll[] = {kProductText, kWebSite, kReset, kWebShop, kPicture};

}  // namespace resources::ids::about
