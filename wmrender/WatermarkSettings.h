// A watermark as the user chose it (the settings record's watermark block
// and the first-page choice), and the renderer's job for it. Every program
// that turns a chosen watermark into a job goes through JobFor, so the
// driver's stand-in and the print filter draw the same watermark.
//
// Header-only, so the driver's stand-in can use it without linking the
// renderer.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>

#include "wmrender/WatermarkJob.h"

namespace wmrender {

// Colours of the watermark colour codes 0 "Schwarz" .. 4 "Blau" (0x00BBGGRR).
inline constexpr std::uint32_t kWatermarkColors[5] = {0x000000, 0x0000FF, 0x00FF00, 0x00FFFF, 0xFF0000};

inline constexpr const char* kDefaultWatermarkFace = "Courier New";

struct WatermarkSettings {
  std::string text;                          // Windows-1252, at most 63 characters
  std::string face = kDefaultWatermarkFace;  // Windows-1252, at most 31 characters
  int style = 0;         // 0 normal, 1 bold, 2 italic, 3 bold and italic
  int size = 72;         // points, 4..350
  int angle = 45;        // degrees counter-clockwise, 0..360
  int color = 0;         // colour code 0..4
  int intensity = 50;    // 0..100, for colour 0 (black) only: 100 black, 0 white
  bool background = true;    // drawn beneath the page's content
  bool outline = false;      // glyph outlines instead of filled text
  int positionMode = 0;      // 0 centre of the page, 1 offset from the centre
  int offsetX = 0;           // points, -306..306, to the right
  int offsetY = 0;           // points, -396..396, upwards
  bool firstPageOnly = false;

  bool operator==(const WatermarkSettings&) const = default;
};

// The platform colour the watermark is drawn in: the code's colour, black
// at the intensity (a grey), black for an unknown code.
inline std::uint32_t WatermarkColor(int code, int intensity) {
  std::uint32_t color = (code >= 0 && code < 5) ? kWatermarkColors[code] : 0;
  if (code == 0) {
    const std::int64_t i = std::clamp(intensity, 0, 100);
    const std::uint32_t level = static_cast<std::uint32_t>(255 - 255 * i / 100);
    color = level | (level << 8) | (level << 16);
  }
  return color;
}

// The job's drawing fields: text, face, style, size, angle (in tenths),
// outline mode and colour. Printer, output file and resolution are the
// caller's.
inline void FillJob(const WatermarkSettings& s, WatermarkJob& job) {
  job.SetText(s.text);
  job.SetFaceName(s.face);
  job.SetBold(s.style == 1 || s.style == 3);
  job.SetItalic(s.style == 2 || s.style == 3);
  job.SetPointSize(s.size);
  job.SetAngle(s.angle * 10);
  job.SetOutlineMode(s.outline ? 1 : 0);
  job.SetColor(WatermarkColor(s.color, s.intensity));
}

}  // namespace wmrender
