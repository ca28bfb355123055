// The renderer's arithmetic: the sine table and its interpolation, rotation
// of integer points, the 16.16 rounding, the conversion of quadratic-spline
// records into Bézier triples, the bounding box, the choice of paper and
// orientation, and the size check. All integer, so every run gives the same
// numbers.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/gdi/Font.h"
#include "platform/gdi/Printer.h"

namespace wmrender {

// sin(i degrees) x 10000 rounded, i = 0..90; entry 91 repeats 10000.
extern const std::int16_t kSineTable[92];

// An angle in tenths of a degree brought into 0..3599 (3600 is 0).
std::int32_t NormalizeAngle(std::int64_t angle);

// Sine and cosine x 10000 of an angle in tenths of a degree, interpolated
// linearly between whole degrees of the table. Any angle is accepted; it is
// taken as a 16-bit value and reduced into one turn.
std::int32_t Sin(std::int32_t angle);
std::int32_t Cos(std::int32_t angle);

struct IntPoint {
  std::int32_t x = 0;
  std::int32_t y = 0;
  bool operator==(const IntPoint&) const = default;
};

// Rotates counter-clockwise (y up) by `angle` tenths of a degree; divisions
// truncate toward zero.
IntPoint Rotate(IntPoint p, std::int32_t angle);

// Whole part of a 16.16 value, plus one when the leading decimal digit of
// the fraction word is 5 or more.
std::int32_t FixedToInt(std::int32_t value);

// Bézier triples (control, control, end) for a quadratic-spline record:
// a run that has 4 or 2 points left after the current one takes three
// points, any other run two with the first doubled. A record of one point
// gives the degenerate triple (p0, p0, p0); an empty one gives nothing.
std::vector<platform::gdi::FixedPoint> SplineToBezier(const std::vector<platform::gdi::FixedPoint>& points);

struct BoxSize {
  std::int32_t width = 0;
  std::int32_t height = 0;
};

// The watermark's box: the text's extent widened by a tenth and heightened
// by a half, rotated by `angle`, measured around its four corners.
BoxSize BoundingBox(std::int32_t cx, std::int32_t cy, std::int32_t angle);

// 1 portrait when 450 < angle < 1350 or 2250 < angle < 3150, else
// 2 landscape (angle normalised first).
std::int16_t OrientationForAngle(std::int32_t angle);

// Index of the paper with the largest single dimension: the first paper
// whose width or height exceeds every dimension seen before. -1 for none.
int ChooseLargestPaper(const std::vector<platform::gdi::PaperInfo>& papers);

// True when the box (device units at `resolution` dpi) does not fit the
// paper (tenths of a millimetre) in the given orientation.
bool IsTooLarge(BoxSize box, std::int32_t resolution, const platform::gdi::PaperInfo& paper,
                std::int16_t orientation);

}  // namespace wmrender
