// The logical-font record as GDI's LOGFONTW (Windows only): the one place
// that fills it, for the fonts that measure and for the printer's context.
#pragma once

#include <windows.h>

#include <string_view>

#include "platform/gdi/Font.h"

namespace platform::gdi {

// `face` replaces the record's face name (already cut to its usable length).
LOGFONTW ToLogFont(const LogicalFont& logical, std::string_view face);

}  // namespace platform::gdi
