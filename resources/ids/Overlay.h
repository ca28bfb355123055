// Control ids of the Overlay page (dialog 106): its template and its code both use
// these names.
#pragma once

#include "resources/ControlId.h"
#include "resources/Dialogs.h"

namespace resources::ids::overlay {

using K = platform::ui::ControlKind;

inline constexpr int kDialog = kOverlayPage;
// The overlay rows: check box, file name and storage device of each.
inline constexpr ControlId kAllPagesBox{1060, K::CheckBox};
inline constexpr ControlId kAllPagesFile{1061, K::Edit};
inline constexpr ControlId kAllPagesDevice{1062, K::DropDownList};
inline constexpr ControlId kFirstPageBox{1063, K::CheckBox};
inline constexpr ControlId kFirstPageFile{1064, K::Edit};
inline constexpr ControlId kFirstPageDevice{1065, K::DropDownList};
inline constexpr ControlId kEvenPagesBox{1066, K::CheckBox};
inline constexpr ControlId kEvenPagesFile{1067, K::Edit};
inline constexpr ControlId kEvenPagesDevice{1068, K::DropDownList};
inline constexpr ControlId kOddPagesBox{1069, K::CheckBox};
inline constexpr ControlId kOddPagesFile{1070, K::Edit};
inline constexpr ControlId kOddPagesDevice{1071, K::DropDownList};
inline constexpr ControlId kComplexBox{1072, K::CheckBox};
inline constexpr ControlId kComplexFile{1073, K::Edit};
inline constexpr ControlId kComplexDevice{1074, K::DropDownList};
inline constexpr ControlId kFirst{1075, K::Edit};
inline constexpr ControlId kFirstSpin{1076, K::UpDown};
inline constexpr ControlId kCycle{1077, K::Edit};
inline constexpr ControlId kCycleSpin{1078, K::UpDown};
inline constexpr ControlId kWatermarkList{1079, K::DropDownList};
inline constexpr ControlId kFirstPageOnly{1080, K::CheckBox};
inline constexpr ControlId kEdit{1081, K::PushButton};
inline constexpr ControlId kAdd{1082, K::PushButton};
inline constexpr ControlId kDelete{1083, K::PushButton};
inline constexpr ControlId kDownloadManager{1084, K::PushButton};

// Every id above, for the check that the template holds each with its kind.
inline constexpr ControlId kAll[] = {
    kAllPagesBox,    kAllPagesFile,  kAllPagesDevice,  kFirstPageBox, kFirstPageFile, kFirstPageDevice,
    kEvenPagesBox,   kEvenPagesFile, kEvenPagesDevice, kOddPagesBox,  kOddPagesFile,  kOddPagesDevice,
    kComplexBox,     kComplexFile,   kComplexDevice,   kFirst,        kFirstSpin,     kCycle,
    kCycleSpin,      kWatermarkList, kFirstPageOnly,   kEdit,         kAdd,           kDelete,
    kDownloadManager};

}  // namespace resources::ids::overlay
