/*
 * Tests wmrender's integer geometry helpers, where angles are tenths of a degree and sines are
 * scaled by 10000. Sin and Cos read a 92-entry table with linear interpolation, and Rotate and
 * BoundingBox are built on them. OrientationForAngle, ChooseLargestPaper and IsTooLarge choose and
 * check the paper. FixedToInt and SplineToBezier convert 16.16 fixed-point values and point
 * records. Each test is table driven, so a failing row prints its own inputs.
 */
#include "wmrender/Geometry.h"

#include <gtest/gtest.h>

#include <cmath>

namespace wmrender {
namespace {

using platform::gdi::FixedPoint;
using platform::gdi::PaperInfo;

// Indices 0 to 90 hold one entry per whole degree; entry 91 equals entry 90.
TEST(SineTable, EveryEntryIsTheRoundedSineAndTheLastRepeatsTenThousand) {
  for (int i = 0; i <= 90; ++i)
    EXPECT_EQ(kSineTable[i], std::lround(std::sin(i * M_PI / 180.0) * 10000)) << "degree " << i;
  EXPECT_EQ(kSineTable[91], 10000);
}

TEST(Sine, InterpolatesBetweenDegreesAndFoldsTheQuadrants) {
  struct Case { int angle; int sin; int cos; };
  // Between whole degrees the two table entries are interpolated and the result truncated. For
  // example, 455 lies halfway between sin 45 = 7071 and sin 46 = 7193, giving 7132; 3599 gives
  // −(175 × 1/10) = −17.
  const Case cases[] = {
      {0, 0, 10000},      {455, 7132, 7009},   {450, 7071, 7071},    {900, 10000, 0},
      {1000, 9848, -1736}, {1800, 0, -10000},  {1900, -1736, -9848}, {2700, -10000, 0},
      {3599, -17, 9999},  {3600, 0, 10000},    {5, 87, 9999},
      // Outside one turn the angle is reduced, never read past the table.
      {4050, 7071, 7071}, {-450, -7071, 7071}, {-3600, 0, 10000}, {32767, Sin(32767 % 3600), Cos(32767 % 3600)},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Sin(c.angle), c.sin) << "Sin(" << c.angle << ")";
    EXPECT_EQ(Cos(c.angle), c.cos) << "Cos(" << c.angle << ")";
  }
}

TEST(Rotate, TurnsCounterClockwiseAndTruncatesTowardZero) {
  struct Case { IntPoint in; int angle; IntPoint out; };
  // Each result is (x·cos − y·sin)/10000 and (x·sin + y·cos)/10000 in C++ integer division. For
  // example, (100,50) at 900 gives (−500000/10000, 1000000/10000) = (−50,100).
  const Case cases[] = {
      {{100, 0}, 0, {100, 0}},
      {{100, 0}, 900, {0, 100}},
      {{100, 50}, 900, {-50, 100}},
      {{100, 0}, 1800, {-100, 0}},
      {{100, 0}, 450, {70, 70}},      // 707100 / 10000 = 70.71 -> 70
      {{-100, 0}, 450, {-70, -70}},   // toward zero, not down
      {{-3, -1}, 450, {-1, -2}},      // (-21213 + 7071)/10000, (-7071 - 21213)/10000
  };
  for (const Case& c : cases) {
    IntPoint r = Rotate(c.in, c.angle);
    EXPECT_EQ(r, c.out) << "(" << c.in.x << "," << c.in.y << ") by " << c.angle << " gave (" << r.x << ","
                        << r.y << ")";
  }
}

TEST(FixedToInt, RoundsOnTheLeadingDecimalDigitOfTheFractionWord) {
  struct Case { int32_t value; int32_t result; };
  // The value is 16.16 fixed point. The high word is the whole part, taken as a floor, so negative
  // values keep a fraction that rounds upward. The row with 0x7FFF0000 is the largest whole value
  // and must not overflow.
  const Case cases[] = {
      {0x00050000, 5},             // no fraction
      {0x0005C350, 6},             // fraction word 50000 -> 5 -> up
      {0x00050007, 6},             // fraction word 7 -> up
      {0x00058000, 5},             // 32768 -> 3 -> stays
      {0x00050004, 5},             // 4 stays
      {0x0005000A, 6},             // 10 is not above 10: 10 > 4 -> up
      {0x0005FFFF, 6},             // 65535 -> 6 -> up
      {static_cast<int32_t>(0xFFFF8000), -1},  // -0.5: whole part -1, 32768 -> 3
      {static_cast<int32_t>(0xFFFEC350), -1},  // whole part -2, 50000 -> up
      {static_cast<int32_t>(0x7FFF0000), 32767},
  };
  for (const Case& c : cases) EXPECT_EQ(FixedToInt(c.value), c.result) << std::hex << c.value;
}

TEST(SplineToBezier, GroupsThePointsIntoTriples) {
  auto pts = [](int n) {
    std::vector<FixedPoint> v;
    for (int i = 0; i < n; ++i) v.push_back({i, 100 + i});
    return v;
  };
  // Expected indices into the record for each size.
  struct Case { int n; std::vector<int> indices; };
  // The output length is a multiple of three. For sizes that are not multiples of three, the
  // pattern shows which points are repeated to fill the triples.
  const Case cases[] = {
      {0, {}},
      {1, {0, 0, 0}},                  // degenerate record: stays on its point
      {2, {0, 0, 1}},
      {3, {0, 1, 2}},
      {4, {0, 0, 1, 2, 2, 3}},
      {5, {0, 1, 2, 3, 3, 4}},
      {6, {0, 0, 1, 2, 2, 3, 4, 4, 5}},
      {7, {0, 0, 1, 2, 3, 4, 5, 5, 6}},
  };
  for (const Case& c : cases) {
    std::vector<FixedPoint> in = pts(c.n), out = SplineToBezier(in);
    std::vector<int> got;
    for (const FixedPoint& p : out) got.push_back(p.x);
    EXPECT_EQ(got, c.indices) << "record of " << c.n << " points";
    // y was built as 100 + x, so this confirms each output point is a whole copy of one input
    // point, not a mix.
    for (const FixedPoint& p : out) EXPECT_EQ(p.y, 100 + p.x);
  }
  // A long record converts whole, without a point limit.
  EXPECT_EQ(SplineToBezier(pts(1001)).back().x, 1000);
}

TEST(BoundingBox, WidensTheExtentAndMeasuresTheRotatedCorners) {
  struct Case { int cx, cy, angle; BoxSize box; };
  // The widened extent is turned about the origin, and the box is the span of its corners' x and
  // y. At 450, 1100×300 turns into corners whose x span is 777 − (−212) = 989 and whose y span is
  // 989 − 0 = 989.
  const Case cases[] = {
      {1000, 200, 0, {1100, 300}},     // W = cx + cx/10, H = cy + cy/2
      {1000, 200, 900, {300, 1100}},   // turned on its side
      {1000, 200, 1800, {1100, 300}},
      {1000, 200, 450, {989, 989}},    // corners (777,777) (565,989) (-212,212)
      {1005, 201, 0, {1105, 301}},     // integer divisions
      {0, 0, 450, {0, 0}},
  };
  for (const Case& c : cases) {
    BoxSize b = BoundingBox(c.cx, c.cy, c.angle);
    EXPECT_EQ(b.width, c.box.width) << c.cx << "x" << c.cy << " at " << c.angle;
    EXPECT_EQ(b.height, c.box.height) << c.cx << "x" << c.cy << " at " << c.angle;
  }
}

TEST(Orientation, PortraitOnlyStrictlyInsideTheSteepRanges) {
  struct Case { int angle; int16_t orientation; };
  // Orientation 1 holds for angles strictly inside 45°–135° and 225°–315° after reducing the angle
  // into one turn, and 2 everywhere else. So 4500 reduces to 900 and gives 1, −900 reduces to 2700
  // and gives 1, and −10 reduces to 3590 and gives 2.
  const Case cases[] = {
      {0, 2},    {450, 2},  {451, 1},  {900, 1},  {1349, 1}, {1350, 2}, {1800, 2}, {2250, 2},
      {2251, 1}, {2700, 1}, {3149, 1}, {3150, 2}, {3600, 2}, {4500, 1}, {-900, 1}, {-10, 2},
  };
  for (const Case& c : cases) EXPECT_EQ(OrientationForAngle(c.angle), c.orientation) << c.angle;
}

TEST(LargestPaper, FirstPaperWithALargerDimensionWinsTiesKeepTheEarlier) {
  auto paper = [](int id, int w, int h) { return PaperInfo{"P" + std::to_string(id), id, w, h}; };
  struct Case { std::vector<PaperInfo> papers; int index; };
  // The result is the index of the paper with the greatest larger side. A later paper replaces the
  // choice only when its side is strictly greater, and an empty list gives −1. In the last row,
  // 3000 first appears at index 1, and index 2 only ties it.
  const Case cases[] = {
      {{}, -1},
      {{paper(9, 2100, 2970)}, 0},
      {{paper(1, 2159, 2794), paper(9, 2100, 2970), paper(8, 2970, 4200)}, 2},
      {{paper(8, 2970, 4200), paper(9, 2100, 2970)}, 0},
      {{paper(8, 2970, 4200), paper(100, 2970, 4200)}, 0},        // same size: the earlier
      {{paper(8, 2970, 4200), paper(101, 4200, 2970)}, 0},        // same largest side, turned
      {{paper(9, 2100, 2970), paper(5, 3000, 1000), paper(6, 1000, 3000)}, 1},
  };
  for (const Case& c : cases) EXPECT_EQ(ChooseLargestPaper(c.papers), c.index);
}

TEST(SizeCheck, ComparesTenthsOfAMillimetreWithTheOrientedPaper) {
  const PaperInfo a4{"A4", 9, 2100, 2970};
  struct Case { BoxSize box; int dpi; int16_t orientation; bool tooLarge; };
  // A pixel size converts to px × 254 / dpi, truncated, and the box is too large once it reaches
  // the paper side. Orientation 2 compares width with the paper's height and height with its
  // width; for example, 4961 × 254 / 600 = 2100, which reaches A4's 2100.
  const Case cases[] = {
      // 600 dpi: 4960 px = 2099.7 -> 2099 tenths; 4961 -> 2100 -> reaches the width.
      {{4960, 100}, 600, 1, false},
      {{4961, 100}, 600, 1, true},
      {{100, 7015}, 600, 1, false},   // 2969
      {{100, 7016}, 600, 1, true},    // 2970
      // Landscape: width against the paper's height and height against its width.
      {{7015, 4960}, 600, 2, false},
      {{7016, 100}, 600, 2, true},
      {{100, 4961}, 600, 2, true},
      {{4961, 100}, 600, 2, false},
      {{0, 0}, 300, 1, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(IsTooLarge(c.box, c.dpi, a4, c.orientation), c.tooLarge)
        << c.box.width << "x" << c.box.height << " orientation " << c.orientation;
}

}  // namespace
}  // namespace wmrender
