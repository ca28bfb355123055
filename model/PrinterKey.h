// The printer's own key in the registry and the keys below it, where the
// pages keep per-printer data (stored colour sets and profiles, watermark
// profiles, the custom size, the font substitution table).
#pragma once

#include <string>
#include <string_view>

#include "link/SettingsRecord.h"

namespace model {

// "System\CurrentControlSet\Control\Print\Printers\" + `printerName` +
// `subKey` (empty, or starting with a backslash). Empty when the printer
// name is empty or holds a backslash: such a name would address another key
// than the printer's (an empty path is the root), so callers treat it as a
// key that cannot be opened.
std::string PrinterSubKey(std::string_view printerName, std::string_view subKey);

// The same for the record's printerName.
std::string PrinterSubKey(const SettingsRecord& record, std::string_view subKey);

}  // namespace model
