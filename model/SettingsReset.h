// Reset of the settings record to its defaults: what "Auf Standardeinstellungen
// zurucksetzen" on the About page stores, and what the driver stand-in sends
// for a printer the first time.
#pragma once

#include "link/SettingsRecord.h"
#include "ppd/PpdDatabase.h"

namespace model {

// Stores the defaults into `record`, in this order: the fixed values (palette,
// layout, trays, colour, PostScript, document and overlay fields, the chosen
// watermark "Kein"), the watermark block's defaults (SetWatermarkDefaults with
// `editMode`, the Overlay page's edit mode), the two font fields, and last,
// when `database` is not null, the values taken from the PPD's default
// options, each with its fallback when the feature or its default is missing.
// The identity, the installed options, the accounting and printer address
// fields, the custom paper fields, the profile names and every byte the
// program carries unchanged keep their values. Touches nothing but the record;
// running it twice gives the same record as running it once.
void ResetSettingsRecord(SettingsRecord& record, const ppd::PpdDatabase* database, int editMode = 0);

}  // namespace model
