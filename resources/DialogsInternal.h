// Shared by the template files: the tables each file defines, and short names
// for the fields of a control row.
#pragma once

#include "platform/ui/DialogTemplate.h"

namespace resources::detail {

using platform::ui::ControlTemplate;
using platform::ui::DialogTemplate;
using K = platform::ui::ControlKind;
namespace s = platform::ui::style;
constexpr int kNone = platform::ui::kNoId;

extern const DialogTemplate kLayout;
extern const DialogTemplate kPaper;
extern const DialogTemplate kAdvancedPaper;
extern const DialogTemplate kCustomPaper;
extern const DialogTemplate kFeatures;
extern const DialogTemplate kGraphicsOptions;
extern const DialogTemplate kHalftone;
extern const DialogTemplate kColorOptions;
extern const DialogTemplate kCrd;
extern const DialogTemplate kIcc;
extern const DialogTemplate kProfileManager;
extern const DialogTemplate kPostScript;
extern const DialogTemplate kDocumentOptions;
extern const DialogTemplate kOverlay;
extern const DialogTemplate kWatermark;
extern const DialogTemplate kFonts;
extern const DialogTemplate kSettings;
extern const DialogTemplate kConsumables;
extern const DialogTemplate kAbout;

}  // namespace resources::detail
