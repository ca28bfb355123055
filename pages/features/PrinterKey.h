// The printer's own key in the registry and the keys below it, where the
// colour dialogs keep stored colour sets and declared profiles.
#pragma once

#include <string>
#include <string_view>

#include "link/SettingsRecord.h"

namespace features {

// "System\CurrentControlSet\Control\Print\Printers\" + the record's
// printerName + `subKey` (which starts with a backslash). Empty when the
// printer name is empty or holds a backslash: such a name would address
// another key than the printer's, so callers treat it as a key that cannot
// be opened.
std::string PrinterSubKey(const SettingsRecord& record, std::string_view subKey);

}  // namespace features
