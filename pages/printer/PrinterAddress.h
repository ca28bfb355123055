// The printer's network address as the printer pages use it: the record's
// printerAddress, or, while that is empty, the address the printer's port
// monitor keeps in the registry (stored into the record when found).
#pragma once

#include <string>

#include "link/SettingsRecord.h"

namespace pages {

// Returns the address to query. When the record holds none, looks it up under
// the printer's key (named after printerName, the name the printer's registry
// data lives under) and stores what was found, or the empty text, into
// printerAddress. An address longer than the field holds (15 characters) is
// taken as not found: a cut name would send the queries to another host.
std::string EnsurePrinterAddress(SettingsRecord& record);

}  // namespace pages
