// Control ids of the document options dialog (dialog 114): its template and its code both use
// these names.
#pragma once

#include "resources/ControlId.h"
#include "resources/Dialogs.h"

namespace resources::ids::document_options {

using K = platform::ui::ControlKind;

inline constexpr int kDialog = kDocumentOptionsDialog;
inline constexpr ControlId kCollated{1340, K::RadioButton};
inline constexpr ControlId kUncollated{1341, K::RadioButton};
inline constexpr ControlId kCopies{1342, K::Edit};
inline constexpr ControlId kCopiesSpin{1343, K::UpDown};
inline constexpr ControlId kScaling{1344, K::Edit};
inline constexpr ControlId kProofAndPrint{1345, K::CheckBox};
inline constexpr ControlId kProofFileName{1346, K::Edit};
inline constexpr ControlId kKeepUntilDate{1347, K::DateTimePicker};
inline constexpr ControlId kKeepUntilTime{1348, K::DateTimePicker};
inline constexpr ControlId kEmailNotify{1349, K::CheckBox};
inline constexpr ControlId kEmailAddress{1350, K::Edit};
inline constexpr ControlId kHelp{1351, K::PushButton};

// Every id above, for the check that the template holds each with its kind.
inline constexpr ControlId kAll[] = {kCollated,      kUncollated,    kCopies,        kCopiesSpin,
                                     kScaling,       kProofAndPrint, kProofFileName, kKeepUntilDate,
                                     kKeepUntilTime, kEmailNotify,   kEmailAddress,  kHelp};

}  // namespace resources::ids::document_options
