// The control ids the pages and dialogs name: each one is in its template,
// with the kind of control the code expects, so an id that drifts between a
// template and its code fails here and not in front of a user. The checked
// lookup of the pages' base then never meets an unknown id.
#include <span>
#include <string>

#include <gtest/gtest.h>

#include "platform/ui/DialogTemplate.h"
#include "platform/ui/Types.h"
#include "resources/Dialogs.h"
#include "resources/ids/About.h"
#include "resources/ids/AdvancedPaper.h"
#include "resources/ids/ColorOptions.h"
#include "resources/ids/Consumables.h"
#include "resources/ids/Crd.h"
#include "resources/ids/CustomPaper.h"
#include "resources/ids/DocumentOptions.h"
#include "resources/ids/Features.h"
#include "resources/ids/Fonts.h"
#include "resources/ids/GraphicsOptions.h"
#include "resources/ids/Halftone.h"
#include "resources/ids/Icc.h"
#include "resources/ids/Layout.h"
#include "resources/ids/Overlay.h"
#include "resources/ids/Paper.h"
#include "resources/ids/PostScript.h"
#include "resources/ids/ProfileManager.h"
#include "resources/ids/Settings.h"
#include "resources/ids/Watermark.h"

namespace {

namespace ids = resources::ids;

// For each page, the template is found by its resource id, and every entry of the page's kAll list
// must match a control there by id and by kind. A page left out of the table below is not checked
// at all.
TEST(ControlIds, EveryNamedIdIsInItsTemplateWithItsKind) {
  // dialog is only a label in failure messages. resourceId goes to FindDialog, and ids spans the
  // page's kAll list, so adding an id to that list adds it to this check.
  struct Case {
    const char* dialog;
    int resourceId;
    std::span<const resources::ControlId> ids;
  };
  const Case cases[] = {
      {"Layout", ids::layout::kDialog, ids::layout::kAll},
      {"Paper", ids::paper::kDialog, ids::paper::kAll},
      {"Features", ids::features::kDialog, ids::features::kAll},
      {"Overlay", ids::overlay::kDialog, ids::overlay::kAll},
      {"Fonts", ids::fonts::kDialog, ids::fonts::kAll},
      {"Settings", ids::settings::kDialog, ids::settings::kAll},
      {"Consumables", ids::consumables::kDialog, ids::consumables::kAll},
      {"GraphicsOptions", ids::graphics_options::kDialog, ids::graphics_options::kAll},
      {"ColorOptions", ids::color_options::kDialog, ids::color_options::kAll},
      {"PostScript", ids::postscript::kDialog, ids::postscript::kAll},
      {"DocumentOptions", ids::document_options::kDialog, ids::document_options::kAll},
      {"Watermark", ids::watermark::kDialog, ids::watermark::kAll},
      {"Crd", ids::crd::kDialog, ids::crd::kAll},
      {"Icc", ids::icc::kDialog, ids::icc::kAll},
      {"ProfileManager", ids::profile_manager::kDialog, ids::profile_manager::kAll},
      {"Halftone", ids::halftone::kDialog, ids::halftone::kAll},
      {"About", ids::about::kDialog, ids::about::kAll},
      {"AdvancedPaper", ids::advanced_paper::kDialog, ids::advanced_paper::kAll},
      {"CustomPaper", ids::custom_paper::kDialog, ids::custom_paper::kAll},
  };
  for (const Case& c : cases) {
    const platform::ui::DialogTemplate* dialog = resources::FindDialog(c.resourceId);
    // ASSERT_NE ends the whole test, so one missing template hides every case after it. The same
    // holds for a missing control below.
    ASSERT_NE(dialog, nullptr) << c.dialog;
    for (const resources::ControlId& id : c.ids) {
      const platform::ui::ControlTemplate* found = nullptr;
      // A linear scan that keeps the last match. With ids unique per dialog, which
      // Templates.ControlsFitInsideAndIdsAreUniquePerDialog checks, that is the only match.
      for (const auto& control : dialog->controls)
        if (control.id == id.id) found = &control;
      ASSERT_NE(found, nullptr) << c.dialog << ": no control " << id.id;
      // Both kinds are printed through KindName, so the message names the kind found and the kind
      // the code expects.
      EXPECT_EQ(found->kind, id.kind) << c.dialog << ": control " << id.id << " is a "
                                      << platform::ui::KindName(found->kind) << ", the code expects a "
                                      << platform::ui::KindName(id.kind);
    }
  }
}

}  // namespace
