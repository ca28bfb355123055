// psdlg's dialog resources: the templates of every property page and dialog.
// Captions are Windows-1252 texts, positions dialog units.
#pragma once

#include <span>

#include "platform/ui/DialogTemplate.h"
#include "platform/ui/PropertySheet.h"

namespace resources {

// Resource ids of the property pages and dialogs.
constexpr int kLayoutPage = 103;
constexpr int kPaperPage = 104;
constexpr int kFeaturesPage = 105;
constexpr int kOverlayPage = 106;
constexpr int kFontsPage = 107;
constexpr int kSettingsPage = 108;
constexpr int kConsumablesPage = 109;
constexpr int kGraphicsOptionsDialog = 111;
constexpr int kColorOptionsDialog = 112;
constexpr int kPostScriptDialog = 113;
constexpr int kDocumentOptionsDialog = 114;
constexpr int kWatermarkDialog = 115;
constexpr int kCrdDialog = 116;
constexpr int kIccDialog = 117;
constexpr int kProfileManagerDialog = 118;
constexpr int kHalftoneDialog = 119;
constexpr int kAboutPage = 120;
constexpr int kAdvancedPaperDialog = 121;
constexpr int kCustomPaperDialog = 192;

// The template with this resource id, or nullptr.
const platform::ui::DialogTemplate* FindDialog(int id);

// The template with this resource id; the id must be one of the above.
const platform::ui::DialogTemplate& Dialog(int id);

// Every template, in resource id order.
std::span<const platform::ui::DialogTemplate* const> AllDialogs();

// The captions of the property sheet's buttons OK, Cancel and Help.
const platform::ui::SheetButtonCaptions& SheetButtons();

}  // namespace resources
