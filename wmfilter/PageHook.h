// The PostScript that draws a watermark on a job's pages: a page hook put
// into the job's setup. It works for any PostScript, with or without DSC
// page comments, because the device calls it at every page.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "wmrender/WatermarkSettings.h"

namespace wmfilter {

// The drawing as the renderer produced it: operators in device units at
// `dpi` for a box of `boxWidth` x `boxHeight` (origin top-left, y down),
// using the renderer's page procedures.
struct WatermarkDrawing {
  std::string operators;
  std::int32_t boxWidth = 0;
  std::int32_t boxHeight = 0;
  std::int32_t dpi = 0;
};

// The hook: defines the drawing, keeps a count of printed pages in global
// memory (the jobs' own save and restore around pages do not reset it) and
// installs BeginPage and EndPage procedures that call the ones already set.
// The box's centre goes to the page's centre, moved by the offsets when the
// position is "offset"; beneath the content at the start of each page with
// "background", over it at the end otherwise; on the first page only when
// asked.
std::string PageHook(const wmrender::WatermarkSettings& settings, const WatermarkDrawing& drawing);

}  // namespace wmfilter
