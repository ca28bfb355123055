// Control ids of the PostScript options dialog (dialog 113): its template and its code both use
// these names.
#pragma once

#include "resources/ControlId.h"
#include "resources/Dialogs.h"

namespace resources::ids::postscript {

using K = platform::ui::ControlKind;

inline constexpr int kDialog = kPostScriptDialog;
inline constexpr ControlId kDsc{1320, K::CheckBox};
inline constexpr ControlId kAppPostScript{1321, K::CheckBox};
inline constexpr ControlId kPsErrors{1322, K::CheckBox};
inline constexpr ControlId kUseHeader{1324, K::CheckBox};
inline constexpr ControlId kHeaderPath{1325, K::Edit};
inline constexpr ControlId kBrowse{1326, K::PushButton};
inline constexpr ControlId kEodMode{1327, K::DropDownList};
inline constexpr ControlId kEodPosition{1328, K::DropDownList};
inline constexpr ControlId kTimeout{1329, K::Edit};
inline constexpr ControlId kHelp{1330, K::PushButton};

// Every id above, for the check that the template holds each with its kind.
inline constexpr ControlId kAll[] = {kDsc,    kAppPostScript, kPsErrors,    kUseHeader, kHeaderPath,
                                     kBrowse, kEodMode,       kEodPosition, kTimeout,   kHelp};

}  // namespace resources::ids::postscript
