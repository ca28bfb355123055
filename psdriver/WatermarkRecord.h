// The watermark a settings record chooses, as the print filter and the
// renderer take it.
#pragma once

#include <optional>

#include "link/SettingsRecord.h"
#include "wmrender/WatermarkSettings.h"

namespace psdriver {

// The record's watermark block as it stands (whatever watermark is chosen).
wmrender::WatermarkSettings WatermarkOfBlock(const SettingsRecord& record);

// The watermark printed with the record: none when "Kein" (or nothing) is
// chosen, else the block with the first-page choice.
std::optional<wmrender::WatermarkSettings> ChosenWatermark(const SettingsRecord& record);

}  // namespace psdriver
