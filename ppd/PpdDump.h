// A stable text form of a compiled image, one item per line, for people and
// for tests: header fields as name=value, then features with their options,
// constraints, order dependencies and fonts. Texts are converted from
// Windows-1252 to UTF-8 and quoted; control bytes, '"' and '\' are escaped.
#pragma once

#include <string>

#include "ppd/PpdDatabase.h"

namespace ppd {

std::string DumpDatabase(const PpdDatabase& db);

}  // namespace ppd
