// Dialog templates: what a dialog resource holds. The tables themselves live
// in resources/, one per dialog; this is only their shape.
//
// Positions and sizes are dialog units (x: quarter of the font's average
// character width, y: eighth of its height); the window layer converts them
// to pixels with the dialog base units.
#pragma once

#include <cstdint>
#include <span>

#include "platform/ui/Types.h"

namespace platform::ui {

struct ControlTemplate {
  int id;                 // control id; kNoId for labels and frames without one
  ControlKind kind;       // what the control is
  const char* caption;    // Windows-1252 text; nullptr when it has none
  int x, y, cx, cy;       // position and size in dialog units
  std::uint32_t styles;   // style:: bits
  int textLimit = 0;      // edits and combo boxes: at most this many characters (0: no limit)
  int buddy = 0;          // up-down controls: id of the buddy edit
  int image = 0;          // pictures: bitmap resource id
};

struct DialogTemplate {
  int id;                                   // resource id (also the dialog's context-help id)
  const char* caption;                      // Windows-1252 title; the tab text of a property page
  int cx, cy;                               // size in dialog units
  std::span<const ControlTemplate> controls;  // in creation (tab and group) order
};

}  // namespace platform::ui
