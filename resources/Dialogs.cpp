#include "resources/Dialogs.h"

#include <array>
#include <cstdlib>

#include "resources/DialogsInternal.h"

namespace resources {
namespace {
using namespace detail;

// Filled on first use: the tables live in other files, so their addresses are
// taken at run time, never during another file's static initialisation.
const std::array<const DialogTemplate*, 19>& Table() {
  static const std::array<const DialogTemplate*, 19> table = {
      &kLayout,          &kPaper,      &kFeatures,       &kOverlay,
      &kFonts,           &kSettings,   &kConsumables,    &kGraphicsOptions,
      &kColorOptions,    &kPostScript, &kDocumentOptions, &kWatermark,
      &kCrd,             &kIcc,        &kProfileManager, &kHalftone,
      &kAbout,           &kAdvancedPaper, &kCustomPaper,
  };
  return table;
}
}  // namespace

const platform::ui::DialogTemplate* FindDialog(int id) {
  for (const auto* dialog : Table())
    if (dialog->id == id) return dialog;
  return nullptr;
}

const platform::ui::DialogTemplate& Dialog(int id) {
  const auto* dialog = FindDialog(id);
  if (!dialog) std::abort();  // a programming error: every id used is a constant of Dialogs.h
  return *dialog;
}

std::span<const platform::ui::DialogTemplate* const> AllDialogs() { return Table(); }

const platform::ui::SheetButtonCaptions& SheetButtons() {
  static const platform::ui::SheetButtonCaptions captions{"OK", "Abbrechen", "Hilfe"};
  return captions;
}

}  // namespace resources
