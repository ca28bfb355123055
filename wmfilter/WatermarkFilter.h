// The print filter's work: read the watermark from the job's options, draw
// it with the renderer, and copy the job with the page hook put into its
// setup. Whatever is wrong with the watermark or the job, the job is copied
// unchanged and a "WARNING: ..." line says why; a job without watermark
// options is copied byte for byte.
#pragma once

#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

#include "wmfilter/PageHook.h"
#include "wmrender/WatermarkOptions.h"

namespace wmfilter {

// The resolution the watermark is drawn at.
constexpr std::int32_t kDrawingDpi = 600;

// Draws the watermark with the renderer; nothing (and `why`) when the face
// is not installed (the default face always counts as installed: the
// platform prints it with its metric twin) or nothing could be drawn.
std::optional<WatermarkDrawing> DrawWatermark(const wmrender::WatermarkSettings& settings, std::string& why);

// Where the hook goes in a PostScript job whose start (from "%!") is `head`: before the setup's
// end, else before the first page, else after the header comments. npos
// when `head` may not hold the place yet (more of the job is needed);
// `complete` says the whole job is in `head`.
std::size_t HookPosition(std::string_view head, bool complete);

// Where the PostScript of a job starts ("%!", after an optional Ctrl-D and
// an optional printer job language header); npos when `data` does not
// start as a PostScript job (or does not hold enough of it yet).
std::size_t PostScriptStart(std::string_view data);

// Runs the filter: `options` as the server passes them, the job from `in`
// to `out`, warnings to `log`. Returns the exit status (0, or 1 when the
// job cannot be read or written).
int RunFilter(std::string_view options, std::FILE* in, std::FILE* out, std::FILE* log);

}  // namespace wmfilter
