// Control ids of the CRD dialog (dialog 116): its template and its code both use
// these names.
#pragma once

#include "resources/ControlId.h"
#include "resources/Dialogs.h"

namespace resources::ids::crd {

using K = platform::ui::ControlKind;

inline constexpr int kDialog = kCrdDialog;
inline constexpr ControlId kColorSpaceList{1404, K::DropDownList};
inline constexpr ControlId kLoad{1405, K::PushButton};
inline constexpr ControlId kHelp{1406, K::PushButton};

inline constexpr ControlId kDefaultCrdList{1400, K::DropDownList};
inline constexpr ControlId kImageCrdList{1401, K::DropDownList};
inline constexpr ControlId kTextCrdList{1402, K::DropDownList};
inline constexpr ControlId kGraphicsCrdList{1403, K::DropDownList};
// Every id above, for the check that the template holds each with its kind.
inline constexpr ControlId kAll[] = {kColorSpaceList, kLoad,        kHelp,           kDefaultCrdList,
                                     kImageCrdList,   kTextCrdList, kGraphicsCrdList};

}  // namespace resources::ids::crd
