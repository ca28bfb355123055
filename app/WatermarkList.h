// The watermark list of the Overlay page: the predefined texts followed by
// the printer's stored profiles.
#pragma once

#include "link/SettingsRecord.h"
#include "platform/ui/Window.h"

namespace app {

// Empties `list` and fills it with the seven predefined texts (codes 1..7 as
// item data, item 0 selected), then appends the name of every stored profile
// of the record's printer that the list does not hold yet (compared without
// regard to case), with item data 8. Values with a name or data of more than
// 260 bytes are skipped; an unreadable key gives the predefined texts only.
void FillWatermarkList(platform::ui::Control& list, const SettingsRecord& record);

}  // namespace app
