// A control id as the templates and the pages share it: the number and the
// kind of control the template makes for it. It converts to the plain id, so
// a page passes it wherever an id goes; the kind lets a test check that a
// page and its template agree.
#pragma once

#include "platform/ui/DialogTemplate.h"

namespace resources {

struct ControlId {
  int id;
  platform::ui::ControlKind kind;
  constexpr operator int() const { return id; }
};

}  // namespace resources
