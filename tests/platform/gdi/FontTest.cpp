#include "platform/gdi/Font.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <map>
#include <set>

#include "platform/gdi/GdiTestSupport.h"
#include "platform/gdi/Printer.h"

namespace platform::gdi {
namespace {

LogicalFont Make(const std::string& face, int32_t height, int32_t escapement = 0,
                 uint8_t precision = kOutPrecisionTrueTypeOnly) {
  LogicalFont lf;
  lf.faceName = face;
  lf.height = height;
  lf.escapement = lf.orientation = escapement;
  lf.outPrecision = precision;
  return lf;
}

// Every point of every record, in order, with the start first.
std::vector<FixedPoint> AllPoints(const OutlinePolygon& p) {
  std::vector<FixedPoint> v{p.start};
  for (const OutlineCurve& c : p.curves) v.insert(v.end(), c.points.begin(), c.points.end());
  return v;
}

TEST(Font, FaceLookupFallsBackLikeFontconfigAndHonoursTrueTypeOnly) {
  // "Courier New" is not installed; fontconfig offers its metric twin.
  auto courier = Font::Create(Make("Courier New", -100));
  ASSERT_TRUE(courier) << LastGdiError();
  EXPECT_EQ(courier->FamilyName(), "Liberation Mono");
  EXPECT_TRUE(courier->HasQuadraticOutlines());

  auto bold = Font::Create([] { auto lf = Make("Courier New", -100); lf.weight = kWeightBold; return lf; }());
  ASSERT_TRUE(bold);
  EXPECT_NE(bold->FilePath(), courier->FilePath());

  // A face with cubic outlines is taken when any precision is allowed and
  // passed over for a TrueType face when only TrueType will do.
  auto anyFace = Font::Create(Make("URW Bookman", -100, 0, kOutPrecisionDefault));
  auto ttOnly = Font::Create(Make("URW Bookman", -100, 0, kOutPrecisionTrueTypeOnly));
  ASSERT_TRUE(anyFace);
  ASSERT_TRUE(ttOnly);
  if (anyFace->FamilyName() != "URW Bookman") GTEST_SKIP() << "URW Bookman (fonts-urw-base35) not installed";
  EXPECT_FALSE(anyFace->HasQuadraticOutlines());
  EXPECT_TRUE(ttOnly->HasQuadraticOutlines());
  EXPECT_NE(ttOnly->FamilyName(), "URW Bookman");
  // Its outlines still come as lines and quadratic splines.
  GlyphOutline g;
  ASSERT_TRUE(anyFace->Outline('S', FixedMatrix{}, &g));
  for (const auto& poly : g.polygons)
    for (const auto& c : poly.curves) EXPECT_TRUE(c.type == kCurveLine || c.type == kCurveQSpline);
}

TEST(Font, SizesOutOfRangeAreRefused) {
  for (int32_t h : {-16385, 16385, -2000000000}) {
    EXPECT_FALSE(Font::Create(Make("Liberation Sans", h))) << h;
    EXPECT_FALSE(LastGdiError().empty());
  }
  auto f = Font::Create(Make("Liberation Sans", -16384));
  EXPECT_TRUE(f);
}

TEST(Font, HeightsAndExtentFollowThePlatformsRules) {
  auto em = Font::Create(Make("Liberation Sans", -200));
  auto cell = Font::Create(Make("Liberation Sans", 200));
  ASSERT_TRUE(em && cell);
  EXPECT_EQ(em->Metrics().emPixels, 200);
  // A positive height is the cell (ascent + descent), so the em is smaller.
  EXPECT_NEAR(cell->Metrics().height, 200, 1);
  EXPECT_LT(cell->Metrics().emPixels, 200);
  // Liberation Sans: Windows ascent 1854, descent 434 units of 2048.
  EXPECT_EQ(em->Metrics().ascent, 181);
  EXPECT_EQ(em->Metrics().descent, 42);

  TextSize one = em->Extent("H");
  TextSize many = em->Extent("HHHH");
  EXPECT_EQ(one.cy, 223);
  EXPECT_EQ(many.cx, 4 * one.cx);
  EXPECT_NEAR(one.cx, 144, 1);  // 1479 units
  // The extent runs along the baseline whatever the escapement.
  auto turned = Font::Create(Make("Liberation Sans", -200, 450));
  EXPECT_EQ(turned->Extent("HHHH").cx, many.cx);
  EXPECT_EQ(turned->Extent("HHHH").cy, many.cy);
  EXPECT_EQ(em->Extent("").cx, 0);
}

TEST(Font, OutlinesAreClosedPolygonsOfLinesAndSplines) {
  auto f = Font::Create(Make("Liberation Sans", -200));
  ASSERT_TRUE(f);
  // 'I' is one rectangle: a start point and three more corners as lines.
  GlyphOutline g;
  ASSERT_TRUE(f->Outline('I', FixedMatrix{}, &g));
  ASSERT_EQ(g.polygons.size(), 1u);
  std::vector<FixedPoint> pts = AllPoints(g.polygons[0]);
  ASSERT_EQ(pts.size(), 4u);
  for (const auto& c : g.polygons[0].curves) EXPECT_EQ(c.type, kCurveLine);
  // An upright rectangle from the baseline to the cap height (1409 of 2048
  // units: 137.6 px, snapped to whole pixels vertically by the hinting).
  std::set<int32_t> xs, ys;
  for (const FixedPoint& p : pts) {
    xs.insert(p.x);
    ys.insert(p.y);
  }
  EXPECT_EQ(xs.size(), 2u);
  EXPECT_EQ(ys, (std::set<int32_t>{0, 138 * 0x10000}));
  EXPECT_GT(g.metrics.cellIncX, 0);
  EXPECT_EQ(g.metrics.cellIncY, 0);

  // 'O' has two contours made of spline records that end on the curve; no
  // record repeats the start point as a plain line.
  ASSERT_TRUE(f->Outline('O', FixedMatrix{}, &g));
  ASSERT_EQ(g.polygons.size(), 2u);
  for (const auto& poly : g.polygons) {
    bool spline = false;
    for (const auto& c : poly.curves) {
      ASSERT_FALSE(c.points.empty());
      if (c.type == kCurveQSpline) spline = true;
      else EXPECT_FALSE(c.points.back() == poly.start);
    }
    EXPECT_TRUE(spline);
    // The contour ends where it started (through the last spline's end).
    if (poly.curves.back().type == kCurveQSpline) EXPECT_EQ(poly.curves.back().points.back(), poly.start);
  }
}

TEST(Font, EscapementTurnsOutlinesAndIncrementsFollowDeviceCoordinates) {
  GlyphOutline flat, up, slanted;
  auto f0 = Font::Create(Make("Liberation Mono", -200, 0));
  auto f900 = Font::Create(Make("Liberation Mono", -200, 900));
  auto f450 = Font::Create(Make("Liberation Mono", -200, 450));
  ASSERT_TRUE(f0 && f900 && f450);
  ASSERT_TRUE(f0->Outline('L', FixedMatrix{}, &flat));
  ASSERT_TRUE(f900->Outline('L', FixedMatrix{}, &up));
  ASSERT_TRUE(f450->Outline('L', FixedMatrix{}, &slanted));
  int adv = flat.metrics.cellIncX;
  EXPECT_EQ(adv, 120);  // 1229 units of 2048 at 200 px
  EXPECT_EQ(up.metrics.cellIncX, 0);
  EXPECT_EQ(up.metrics.cellIncY, -adv);  // upwards on the page
  EXPECT_EQ(slanted.metrics.cellIncX, 85);
  EXPECT_EQ(slanted.metrics.cellIncY, -85);
  // Turned a quarter: (x, y) becomes (-y, x).
  ASSERT_EQ(flat.polygons.size(), up.polygons.size());
  std::vector<FixedPoint> a = AllPoints(flat.polygons[0]), b = AllPoints(up.polygons[0]);
  ASSERT_EQ(a.size(), b.size());
  for (size_t i = 0; i < a.size(); ++i) {
    EXPECT_NEAR(b[i].x, -a[i].y, 0x100);
    EXPECT_NEAR(b[i].y, a[i].x, 0x100);
  }
  // The transformation matrix applies on top: mirror in x.
  GlyphOutline mirrored;
  ASSERT_TRUE(f0->Outline('L', FixedMatrix{-0x10000, 0, 0, 0x10000}, &mirrored));
  std::vector<FixedPoint> m = AllPoints(mirrored.polygons[0]);
  for (size_t i = 0; i < a.size(); ++i) EXPECT_EQ(m[i].x, -a[i].x);
}

TEST(Font, CodesAboveAsciiAreWindows1252Characters) {
  auto f = Font::Create(Make("DejaVu Sans", -100));
  ASSERT_TRUE(f);
  GlyphOutline a, aUmlaut, euro, notdef;
  ASSERT_TRUE(f->Outline('A', FixedMatrix{}, &a));
  ASSERT_TRUE(f->Outline(0xC4, FixedMatrix{}, &aUmlaut));  // Ä
  ASSERT_TRUE(f->Outline(0x80, FixedMatrix{}, &euro));     // €
  ASSERT_TRUE(f->Outline(0x81, FixedMatrix{}, &notdef));   // undefined in the code page
  EXPECT_EQ(aUmlaut.polygons.size(), a.polygons.size() + 2);  // the two dots
  EXPECT_FALSE(euro.polygons.empty());
  EXPECT_EQ(f->Extent("\xC4").cx, f->Extent("A").cx);
}

TEST(Font, ItalicSlantsTheGlyphs) {
  auto regular = Font::Create(Make("DejaVu Serif", -100));
  LogicalFont italicLf = Make("DejaVu Serif", -100);
  italicLf.italic = 1;
  auto italic = Font::Create(italicLf);
  ASSERT_TRUE(regular && italic);
  GlyphOutline r, i;
  ASSERT_TRUE(regular->Outline('I', FixedMatrix{}, &r));
  ASSERT_TRUE(italic->Outline('I', FixedMatrix{}, &i));
  // Either a real italic face or a slanted regular one: the top of the
  // stem lies further right than its foot.
  auto topMinusFoot = [](const GlyphOutline& g) {
    int32_t topX = INT32_MIN, footX = INT32_MIN, topY = INT32_MIN, footY = INT32_MAX;
    for (const auto& poly : g.polygons)
      for (const FixedPoint& p : AllPoints(poly)) {
        if (p.y > topY || (p.y == topY && p.x > topX)) { topY = p.y; topX = p.x; }
        if (p.y < footY || (p.y == footY && p.x > footX)) { footY = p.y; footX = p.x; }
      }
    return topX - footX;
  };
  EXPECT_GT(topMinusFoot(i), topMinusFoot(r) + 5 * 0x10000);
}

}  // namespace
}  // namespace platform::gdi

namespace platform::gdi {
namespace {

// The face chosen for a request is remembered in a file; an entry counts
// only while the font sources are older than the file.
TEST(FaceCache, RemembersChoicesAndDropsThemWhenFontsChange) {
  gdi_test::TempDir dir;
  std::string cache = dir / "face-matches";
  setenv("PSDLG_FACE_CACHE", cache.c_str(), 1);
  LogicalFont lf;
  lf.faceName = "Courier New";
  lf.height = -50;
  lf.outPrecision = kOutPrecisionTrueTypeOnly;
  auto first = Font::Create(lf);
  ASSERT_TRUE(first);
  ASSERT_TRUE(gdi_test::fs::exists(cache));
  std::string text = gdi_test::ReadFile(cache);
  EXPECT_NE(text.find("Courier New|"), std::string::npos);
  EXPECT_NE(text.find(first->FilePath()), std::string::npos);

  // An entry is taken while the cache is fresh: give "Courier New" the
  // entry of another face and that face comes back ...
  LogicalFont dejavu = lf;
  dejavu.faceName = "DejaVu Sans";
  auto other = Font::Create(dejavu);
  ASSERT_TRUE(other);
  ASSERT_NE(other->FilePath(), first->FilePath());
  std::string all = gdi_test::ReadFile(cache);
  size_t line = all.find("\nDejaVu Sans|");
  ASSERT_NE(line, std::string::npos);
  std::string entry = all.substr(line + 1, all.find('\n', line + 1) - line - 1);
  std::string courierKey = text.substr(text.find("Courier New|"));
  courierKey = courierKey.substr(0, courierKey.find('\t'));
  {
    std::ofstream out(cache, std::ios::trunc);
    out << "psdlg face matches 1\n" << courierKey << entry.substr(entry.find('\t')) << "\n";
  }
  EXPECT_EQ(Font::Create(lf)->FilePath(), other->FilePath());
  // ... but not once the cache is older than the font sources.
  gdi_test::fs::last_write_time(
      cache, gdi_test::fs::file_time_type::clock::now() - std::chrono::hours(24 * 365 * 30));
  EXPECT_EQ(Font::Create(lf)->FilePath(), first->FilePath());
  // Nor is an entry whose file no longer has the recorded size.
  {
    std::ofstream out(cache, std::ios::trunc);
    out << "psdlg face matches 1\n" << courierKey << entry.substr(entry.find('\t')) << "9\n";
  }
  EXPECT_EQ(Font::Create(lf)->FilePath(), first->FilePath());
  // Garbage in the file does no harm.
  { std::ofstream(cache, std::ios::trunc) << "psdlg face matches 1\nx\ty\n\t\t\t\t\t\t\t\n"; }
  EXPECT_EQ(Font::Create(lf)->FilePath(), first->FilePath());
  unsetenv("PSDLG_FACE_CACHE");
}

}  // namespace
}  // namespace platform::gdi

namespace platform::gdi {
namespace {

TEST(FontFamilies, ListsEachScalableFamilyOnceAndTellsTrueTypeApart) {
  std::vector<FontFamily> families = EnumerateFontFamilies();
  ASSERT_FALSE(families.empty());
  std::map<std::string, bool> byName;
  for (size_t i = 0; i < families.size(); ++i) {
    if (i > 0) EXPECT_LT(families[i - 1].name, families[i].name);  // sorted, no repeats
    byName[families[i].name] = families[i].trueType;
  }
  ASSERT_TRUE(byName.count("Liberation Mono"));
  EXPECT_TRUE(byName["Liberation Mono"]);
  ASSERT_TRUE(byName.count("DejaVu Sans"));
  EXPECT_TRUE(byName["DejaVu Sans"]);
  // Aliases are not families: "Courier New" is only matched, never listed.
  EXPECT_FALSE(byName.count("Courier New"));
  if (byName.count("URW Bookman")) EXPECT_FALSE(byName["URW Bookman"]);  // cubic outlines only
}

}  // namespace
}  // namespace platform::gdi
