/*
 * Integer trigonometry and layout checks for the watermark. Sin and Cos interpolate the table,
 * Rotate uses both, and BoundingBox rotates the widened text box with Rotate. OrientationForAngle,
 * ChooseLargestPaper and IsTooLarge pick the page setup and test the box against it. FixedToInt
 * and SplineToBezier turn glyph outline data into device points.
 */
#include "wmrender/Geometry.h"

#include <algorithm>

namespace wmrender {

const std::int16_t kSineTable[92] = {
    0,    175,  349,  523,  698,  872,  1045, 1219, 1392, 1564, 1736, 1908, 2079, 2250, 2419, 2588,
    2756, 2924, 3090, 3256, 3420, 3584, 3746, 3907, 4067, 4226, 4384, 4540, 4695, 4848, 5000, 5150,
    5299, 5446, 5592, 5736, 5878, 6018, 6157, 6293, 6428, 6561, 6691, 6820, 6947, 7071, 7193, 7314,
    7431, 7547, 7660, 7771, 7880, 7986, 8090, 8192, 8290, 8387, 8480, 8572, 8660, 8746, 8829, 8910,
    8988, 9063, 9135, 9205, 9272, 9336, 9397, 9455, 9511, 9563, 9613, 9659, 9703, 9744, 9781, 9816,
    9848, 9877, 9903, 9925, 9945, 9962, 9976, 9986, 9994, 9998, 10000, 10000,
};

std::int32_t NormalizeAngle(std::int64_t angle) {
  // % keeps the dividend's sign, so -50 leaves -50 here and is lifted to 3550; 7250 becomes 50.
  std::int64_t a = angle % 3600;
  if (a < 0) a += 3600;
  return static_cast<std::int32_t>(a);
}

std::int32_t Sin(std::int32_t angle) {
  // The angle is a 16-bit value; reducing it into one turn keeps the table
  // index inside the table whatever the caller passes.
  std::int32_t a = NormalizeAngle(static_cast<std::int16_t>(angle));
  // Everything is folded onto the first quarter-turn: 1234 stays under 1800, is mirrored to 566,
  // and k = 56, r = 6 interpolate six tenths of the way from entry 56 to entry 57; an angle of 900
  // reads entries 90 and 91.
  bool negative = a >= 1800;
  if (negative) a -= 1800;
  if (a >= 900) a = 1800 - a;
  std::int32_t k = a / 10, r = a % 10;
  std::int32_t s = kSineTable[k] + (kSineTable[k + 1] - kSineTable[k]) * r / 10;
  return negative ? -s : s;
}

std::int32_t Cos(std::int32_t angle) {
  std::int32_t a = static_cast<std::int16_t>(angle) + 900;
  if (a > 3600) a -= 3600;
  return Sin(a);
}

IntPoint Rotate(IntPoint p, std::int32_t angle) {
  std::int64_t c = Cos(angle), s = Sin(angle);
  return {static_cast<std::int32_t>((c * p.x - s * p.y) / 10000),
          static_cast<std::int32_t>((c * p.y + s * p.x) / 10000)};
}

std::int32_t FixedToInt(std::int32_t value) {
  // The high word is read as signed so negative values keep their sign; the fraction 0xE000 =
  // 57344 shrinks to 5734, 573, 57, 5, so the whole part gains one.
  std::int32_t whole = static_cast<std::int16_t>(static_cast<std::uint32_t>(value) >> 16);
  std::uint32_t f = static_cast<std::uint32_t>(value) & 0xFFFF;
  while (f > 10) f /= 10;
  return f > 4 ? whole + 1 : whole;
}

std::vector<platform::gdi::FixedPoint> SplineToBezier(const std::vector<platform::gdi::FixedPoint>& p) {
  std::vector<platform::gdi::FixedPoint> out;
  const std::size_t n = p.size();
  // A single point would leave r = 0 in the loop below and read p[1].
  if (n == 1) {
    out = {p[0], p[0], p[0]};
    return out;
  }
  out.reserve(n / 2 * 3 + 3);
  std::size_t i = 0;
  while (i < n) {
    const platform::gdi::FixedPoint c1 = p[i];
    const std::size_t r = n - (i + 1);
    // Four points give (p0, p0, p1) and then (p2, p2, p3), since r runs 3 and then 1.
    if (r == 4 || r == 2) {
      out.push_back(c1);
      out.push_back(p[i + 1]);
      out.push_back(p[i + 2]);
      i += 3;
    } else {
      out.push_back(c1);
      out.push_back(c1);
      out.push_back(p[i + 1]);  // r >= 1 here: n >= 2 never leaves one point over
      i += 2;
    }
  }
  return out;
}

BoxSize BoundingBox(std::int32_t cx, std::int32_t cy, std::int32_t angle) {
  // An extent of 1000 x 200 becomes 1100 x 300; the origin corner starts every min and max at 0.
  std::int32_t w = cx + cx / 10, h = cy + cy / 2;
  const IntPoint corners[4] = {{0, 0}, Rotate({w, 0}, angle), Rotate({w, h}, angle), Rotate({0, h}, angle)};
  std::int32_t minX = 0, maxX = 0, minY = 0, maxY = 0;
  for (const IntPoint& c : corners) {
    minX = std::min(minX, c.x);
    maxX = std::max(maxX, c.x);
    minY = std::min(minY, c.y);
    maxY = std::max(maxY, c.y);
  }
  return {maxX - minX, maxY - minY};
}

std::int16_t OrientationForAngle(std::int32_t angle) {
  std::uint32_t a = static_cast<std::uint32_t>(NormalizeAngle(angle));
  // The exact boundaries, such as 450, stay landscape.
  bool portrait = (a > 450 && a < 1350) || (a > 2250 && a < 3150);
  return portrait ? platform::gdi::kOrientationPortrait : platform::gdi::kOrientationLandscape;
}

int ChooseLargestPaper(const std::vector<platform::gdi::PaperInfo>& papers) {
  int chosen = -1;
  std::int32_t largest = 0;
  for (std::size_t i = 0; i < papers.size(); ++i) {
    const auto& p = papers[i];
    // Papers 2100 x 2970 and then 2970 x 4200 pick the second, with largest at 4200.
    if (chosen < 0 || p.width > largest || p.height > largest) {
      chosen = static_cast<int>(i);
      largest = std::max({largest, p.width, p.height});
    }
  }
  return chosen;
}

bool IsTooLarge(BoxSize box, std::int32_t resolution, const platform::gdi::PaperInfo& paper,
                std::int16_t orientation) {
  if (resolution <= 0) return false;  // callers pass a usable resolution
  const std::uint64_t res = static_cast<std::uint32_t>(resolution);
  // Device units x 254 / dpi gives tenths of a millimetre, so 6000 units at 600 dpi are 2540. A
  // side equal to the paper's counts as too large.
  const std::uint64_t w = static_cast<std::uint64_t>(static_cast<std::uint32_t>(box.width)) * 254 / res;
  const std::uint64_t h = static_cast<std::uint64_t>(static_cast<std::uint32_t>(box.height)) * 254 / res;
  const std::uint64_t pw = static_cast<std::uint32_t>(std::max(0, paper.width));
  const std::uint64_t ph = static_cast<std::uint32_t>(std::max(0, paper.height));
  if (orientation == platform::gdi::kOrientationLandscape) return w >= ph || h >= pw;
  return w >= pw || h >= ph;
}

}  // namespace wmrender
