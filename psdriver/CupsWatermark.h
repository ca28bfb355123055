// The watermark on a CUPS queue: the job options that carry the record's
// watermark to the print filter, and the PPD line that makes the queue run
// the filter.
#pragma once

#include <string>
#include <string_view>

#include "link/SettingsRecord.h"
#include "psdriver/Command.h"

namespace psdriver {

// True for the record fields the watermark job options carry.
bool CarriedByWatermarkOptions(std::string_view field);

// True when the two records print different watermarks.
bool WatermarkChanged(const SettingsRecord& before, const SettingsRecord& after);

// Stores the watermark of `after` as job options of `queue` (the user's own,
// or with `system` the queue's defaults on the server), or removes them
// when it chooses none; prints what was stored. An exit status.
int StoreWatermarkOptions(const std::string& queue, bool system, const SettingsRecord& after);

// psdriver cups watermark-filter QUEUE on|off
int WatermarkFilterCommand(const Args& args);

}  // namespace psdriver
