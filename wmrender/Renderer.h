// One watermark job: read the job file, choose paper and orientation on the
// job's printer, print the text once as glyph outlines or as text into the
// printer's output file, and write the box size and the too-large flag back.
#pragma once

#include <cstdio>
#include <cstdint>
#include <string>

#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/Font.h"
#include "wmrender/WatermarkJob.h"

namespace wmrender {

// Exit codes of the program.
constexpr int kExitOk = 0;
constexpr int kExitCannotOpen = -1;  // the job file could not be opened (read or write back)
constexpr int kExitIoFailed = -2;    // reading or writing failed
constexpr int kExitShort = -3;       // fewer than 328 bytes read or written
constexpr int kExitRegistry = -4;    // the registry could not be read: the job file is left unchanged

constexpr int kWatermarkEscape = 4999;  // carries boxWidth, boxHeight (s32 each) to the driver
constexpr const char* kFontMessage = "  YIKES! Cannot create watermark font\n";

// Runs the job in the file at `jobPath`. Messages go to `console`.
int RunWatermarkJob(const std::string& jobPath, std::FILE* console);

// The logical font the job's text is drawn with on a device of this
// vertical resolution.
platform::gdi::LogicalFont WatermarkFont(const WatermarkJob& job, std::int32_t verticalDpi);

// Draws the job on a context whose printer is set up: measures the text,
// stores the box in `job`, starts the document, sends the escape and starts
// the page. Returns early (the document not started or without a page)
// when the font or the document cannot be had; the caller ends both.
// With `pageOperators` the page's drawing operators go there instead of
// the job's output file.
void RenderWatermark(platform::gdi::PrinterContext& dc, WatermarkJob& job, std::FILE* console,
                     std::string* pageOperators = nullptr);

}  // namespace wmrender
