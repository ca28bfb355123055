// wmrender as the driver runs it: a real process with a job file, a printer
// in a registry file, and its PostScript output read back by Ghostscript.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>

#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/Font.h"
#include "platform/gdi/GdiTestSupport.h"
#include "platform/shell/ChildProcess.h"
#include "psdriver/Ghostscript.h"
#include "wmrender/Geometry.h"
#include "wmrender/Renderer.h"
#include "wmrender/WatermarkJob.h"

namespace wmrender {
namespace {

namespace gdi = platform::gdi;
namespace shell = platform::shell;
using gdi_test::Gray;

const std::string kWmrender = PSDLG_BINARY_DIR "/wmrender/wmrender";

class WmrenderProcess : public ::testing::Test {
 protected:
  void SetUp() override {
    registry_ = dir_ / "registry.sqlite";
    platform::registry::SetRegistryDatabase(registry_);
    setenv("PSDLG_REGISTRY", registry_.c_str(), 1);
    // A colour printer at 150 dpi whose current colour setting is mono, and
    // a monochrome one.
    gdi::PrinterInfo color = gdi_test::MakePrinter("COLOR", true, 150,
        {{"A5", 11, 1480, 2100}, {"A4", 9, 2100, 2970}, {"A4Copy", 200, 2970, 2100}, {"Letter", 1, 2159, 2794}});
    color.defaultColor = gdi::kColorMonochrome;
    ASSERT_TRUE(gdi::RegisterPrinter(color)) << gdi::LastGdiError();
    ASSERT_TRUE(gdi::RegisterPrinter(gdi_test::MakePrinter("MONO", false, 150)));
  }
  void TearDown() override {
    platform::registry::SetRegistryDatabase("");
    unsetenv("PSDLG_REGISTRY");
  }

  WatermarkJob MakeJob(const std::string& text, int angle, bool outline, const std::string& printer = "COLOR") {
    WatermarkJob job;
    job.SetPrinterName(printer);
    job.SetOutputFile(output_);
    job.SetText(text);
    job.SetFaceName("Liberation Sans");
    job.SetOutlineMode(outline);
    job.SetPointSize(48);
    job.SetAngle(angle);
    job.SetColor(0);
    job.SetResolution(150);
    job.SetBoxWidth(-7);  // the input box must be replaced (or kept when nothing is measured)
    job.SetBoxHeight(-9);
    job.SetTooLarge(77);
    return job;
  }

  void WriteJob(const WatermarkJob& job, size_t size = WatermarkJob::kSize) {
    std::ofstream f(jobPath_, std::ios::binary | std::ios::trunc);
    f.write(reinterpret_cast<const char*>(job.Data()), static_cast<std::streamsize>(size));
  }
  WatermarkJob ReadJob() {
    WatermarkJob job;
    std::ifstream f(jobPath_, std::ios::binary);
    f.read(reinterpret_cast<char*>(job.Data()), WatermarkJob::kSize);
    return job;
  }
  // Runs wmrender with the job's path as its command line; returns the exit
  // code and what it printed.
  int Run(std::string* printed = nullptr, const std::string& path = "") {
    std::string out = dir_ / "stdout.txt";
    // The standard output is caught through a shell redirection of the child.
    int code = 0;
    EXPECT_TRUE(shell::RunProgram("/bin/sh", {"-c", "exec \"$0\" \"$1\" > \"$2\"", kWmrender,
                                            path.empty() ? jobPath_ : path, out}, &code));
    if (printed) *printed = gdi_test::ReadFile(out);
    return code;
  }

  gdi_test::TempDir dir_;
  std::string registry_;
  std::string jobPath_ = dir_ / "job with space.bin";
  std::string output_ = dir_ / "out.ps";
};

TEST_F(WmrenderProcess, BadJobFilesGiveTheirExitCodesAndPrintNothing) {
  std::string printed;
  EXPECT_EQ(Run(&printed, dir_ / "missing.job"), kExitCannotOpen);
  EXPECT_EQ(printed, "");

  WatermarkJob job = MakeJob("TEST", 0, true);
  WriteJob(job, 327);
  EXPECT_EQ(Run(&printed), kExitShort);
  EXPECT_EQ(printed, "");
  EXPECT_FALSE(gdi_test::fs::exists(output_));
  EXPECT_EQ(gdi_test::fs::file_size(jobPath_), 327u);

  WriteJob(job, 0);
  EXPECT_EQ(Run(), kExitShort);

  // A directory opens but cannot be read.
  EXPECT_EQ(Run(nullptr, dir_.path.string()), kExitIoFailed);
}

TEST_F(WmrenderProcess, UnknownPrinterEndsWithoutPrintingOrWritingBack) {
  WatermarkJob job = MakeJob("TEST", 0, true, "NOBODY");
  WriteJob(job);
  EXPECT_EQ(Run(), kExitOk);
  EXPECT_EQ(ReadJob(), job);
  EXPECT_FALSE(gdi_test::fs::exists(output_));
}

TEST_F(WmrenderProcess, RegistryThatCannotBeReadIsAFailureNotAnUnknownPrinter) {
  WatermarkJob job = MakeJob("TEST", 0, true);
  WriteJob(job);
  // A registry file that is no database, and one whose folder is a file.
  const std::string notADatabase = dir_ / "text.sqlite";
  std::ofstream(notADatabase) << "REGEDIT4\n\nnot a database, but long enough to have a header of its own\n";
  for (const std::string& registry : {notADatabase, notADatabase + "/registry"}) {
    SCOPED_TRACE(registry);
    setenv("PSDLG_REGISTRY", registry.c_str(), 1);
    std::string printed;
    EXPECT_EQ(Run(&printed), kExitRegistry);
    EXPECT_EQ(printed, "");
    EXPECT_EQ(ReadJob(), job);
    EXPECT_FALSE(gdi_test::fs::exists(output_));
  }
}

TEST_F(WmrenderProcess, FontThatCannotBeCreatedIsReportedAndTheRecordStillWrittenBack) {
  WatermarkJob job = MakeJob("TEST", 0, true);
  job.SetPointSize(1000000);  // far beyond any font size
  job.SetBoxWidth(123);
  job.SetBoxHeight(45);
  WriteJob(job);
  std::string printed;
  EXPECT_EQ(Run(&printed), kExitOk);
  EXPECT_EQ(printed, "  YIKES! Cannot create watermark font\n");
  WatermarkJob back = ReadJob();
  EXPECT_EQ(back.BoxWidth(), 123);  // not measured: the input box stays
  EXPECT_EQ(back.BoxHeight(), 45);
  EXPECT_EQ(back.TooLarge(), 0u);
  std::string ps = gdi_test::ReadFile(output_);
  EXPECT_EQ(ps.find("%%Page:"), std::string::npos);  // no document was started
}

TEST_F(WmrenderProcess, WritesBackTheBoxAndKeepsEveryInputByte) {
  WatermarkJob job = MakeJob("VERTRAULICH", 450, true);
  // Bytes behind the texts' NULs travel unchanged too.
  job.Data()[WatermarkJob::kText + 20] = 0xAB;
  job.Data()[WatermarkJob::kFaceName + 31] = 0xCD;
  WriteJob(job);
  EXPECT_EQ(Run(), kExitOk);
  WatermarkJob back = ReadJob();

  // The box follows the extent rule for the font wmrender asked for.
  gdi::LogicalFont lf;
  lf.faceName = "Liberation Sans";
  lf.height = -100;  // 48 pt at 150 dpi
  lf.escapement = lf.orientation = 450;
  lf.outPrecision = gdi::kOutPrecisionTrueTypeOnly;
  auto font = gdi::Font::Create(lf);
  ASSERT_TRUE(font);
  gdi::TextSize extent = font->Extent("VERTRAULICH");
  BoxSize box = BoundingBox(extent.cx, extent.cy, 450);
  EXPECT_EQ(back.BoxWidth(), box.width);
  EXPECT_EQ(back.BoxHeight(), box.height);
  EXPECT_EQ(back.TooLarge(), 0u);

  WatermarkJob expected = job;
  expected.SetBoxWidth(box.width);
  expected.SetBoxHeight(box.height);
  expected.SetTooLarge(0);
  EXPECT_EQ(back, expected);

  // The escape carries the same box, before the page.
  std::string ps = gdi_test::ReadFile(output_);
  char hex[32];
  auto le = [](int32_t v) {
    char b[9];
    std::snprintf(b, sizeof b, "%02x%02x%02x%02x", v & 0xFF, (v >> 8) & 0xFF, (v >> 16) & 0xFF, (v >> 24) & 0xFF);
    return std::string(b);
  };
  std::snprintf(hex, sizeof hex, "%s%s", le(box.width).c_str(), le(box.height).c_str());
  size_t escape = ps.find(std::string("%Escape: 4999 ") + hex + "\n");
  ASSERT_NE(escape, std::string::npos) << hex;
  EXPECT_LT(escape, ps.find("%%Page: 1 1"));
  EXPECT_EQ(ps.find("%Escape:", escape + 1), std::string::npos);  // once
  EXPECT_NE(ps.find("%%Title: (" + kWmrender + ")"), std::string::npos);
}

// The page's media and orientation as the output names them.
struct Page {
  std::string media;
  bool landscape = false;
};
Page PageOf(const std::string& ps) {
  Page page;
  size_t m = ps.find("%%DocumentMedia: (");
  if (m != std::string::npos) page.media = ps.substr(m + 18, ps.find(')', m) - m - 18);
  size_t b = ps.find("%%BoundingBox: 0 0 ");
  int w = 0, h = 0;
  if (b != std::string::npos) std::sscanf(ps.c_str() + b, "%%%%BoundingBox: 0 0 %d %d", &w, &h);
  page.landscape = w > h;
  return page;
}

TEST_F(WmrenderProcess, LargestPaperAndOrientationFromTheAngle) {
  struct Case { int angle; bool landscape; };
  const Case cases[] = {{0, true}, {450, true}, {451, false}, {900, false}, {1349, false}, {1350, true},
                        {2251, false}, {3150, true}, {4500, false}};
  for (const Case& c : cases) {
    WriteJob(MakeJob("AB", c.angle, false));
    ASSERT_EQ(Run(), kExitOk);
    Page page = PageOf(gdi_test::ReadFile(output_));
    // A4 and A4Copy share the largest side; the earlier one is taken.
    EXPECT_EQ(page.media, "A4") << c.angle;
    EXPECT_EQ(page.landscape, c.landscape) << c.angle;
  }
}

TEST_F(WmrenderProcess, TooLargeWhenTheBoxReachesThePaper) {
  // 350 pt at 150 dpi is a 729-pixel em: a long text overruns 297 mm.
  WatermarkJob job = MakeJob("WASSERZEICHEN", 0, true);
  job.SetPointSize(350);
  WriteJob(job);
  ASSERT_EQ(Run(), kExitOk);
  WatermarkJob back = ReadJob();
  EXPECT_GT(back.BoxWidth() * 254 / 150, 2970);
  EXPECT_EQ(back.TooLarge(), 1u);
  // A resolution of 0 is measured at the printer's own instead of dividing by it.
  job.SetResolution(0);
  WriteJob(job);
  ASSERT_EQ(Run(), kExitOk);
  EXPECT_EQ(ReadJob().TooLarge(), 1u);
}

TEST_F(WmrenderProcess, ColourComesOnOnColourPrintersAndGreyOnMonochromeOnes) {
  WatermarkJob job = MakeJob("R", 0, true);
  job.SetColor(0x0000FF);
  WriteJob(job);
  ASSERT_EQ(Run(), kExitOk);
  EXPECT_NE(gdi_test::ReadFile(output_).find("1 0 0 setrgbcolor 3 setlinewidth"), std::string::npos);
  job.SetPrinterName("MONO");
  WriteJob(job);
  ASSERT_EQ(Run(), kExitOk);
  std::string ps = gdi_test::ReadFile(output_);
  EXPECT_EQ(ps.find("setrgbcolor"), std::string::npos);
  EXPECT_NE(ps.find("0.3 setgray 3 setlinewidth"), std::string::npos);
}

// Renders the job's output with Ghostscript at the printer's resolution, so
// one device unit is one pixel.
Gray RenderOutput(const gdi_test::TempDir& dir, const std::string& ps) {
  Gray g;
  std::string pgm = dir / "page.pgm";
  std::string error;
  EXPECT_TRUE(psdriver::RenderPostScript(ps, pgm, "pgmraw", 150, &error)) << error;
  EXPECT_TRUE(gdi_test::ReadPgm(pgm, g));
  return g;
}

// FreeType's own rendering of the text, placed where the job puts its first
// glyph, on a page of the same size.
Gray Reference(const Gray& like, const std::string& text, int angle, int32_t boxW, int32_t boxH, bool outline) {
  gdi::LogicalFont lf;
  lf.faceName = "Liberation Sans";
  lf.height = -100;
  lf.escapement = lf.orientation = angle;
  lf.outPrecision = outline ? gdi::kOutPrecisionTrueTypeOnly : 0;
  auto font = gdi::Font::Create(lf);
  gdi::TextSize e = font->Extent(text);
  IntPoint start;
  if (outline) {
    IntPoint r = Rotate({-(e.cx / 2), -(e.cy / 4)}, angle);
    start = {boxW / 2 + r.x, boxH / 2 - r.y};
  } else {
    // The reference point is centred on the baseline: the first glyph
    // starts half the extent back along the baseline.
    IntPoint r = Rotate({0, -(e.cy / 4)}, angle);
    double a = angle * M_PI / 1800.0;
    start = {static_cast<int32_t>(std::lround(boxW / 2 + r.x - e.cx / 2.0 * std::cos(a))),
             static_cast<int32_t>(std::lround(boxH / 2 - r.y + e.cx / 2.0 * std::sin(a)))};
  }
  gdi::GrayBitmap bm{like.width, like.height, std::vector<uint8_t>(like.pixels.size(), 0)};
  font->Rasterize(text, start.x, start.y, &bm);
  Gray g{like.width, like.height, std::vector<uint8_t>(bm.pixels.size())};
  for (size_t i = 0; i < bm.pixels.size(); ++i) g.pixels[i] = static_cast<uint8_t>(255 - bm.pixels[i]);
  return g;
}

bool Ink(const Gray& g, int x, int y) { return g.At(x, y) < 128; }

bool Edge(const Gray& g, int x, int y) {
  bool in = Ink(g, x, y);
  return in && (!Ink(g, x - 1, y) || !Ink(g, x + 1, y) || !Ink(g, x, y - 1) || !Ink(g, x, y + 1));
}

// Share of the points of `a` that have a point of `b` within `radius`.
double Near(const Gray& ga, bool (*a)(const Gray&, int, int), const Gray& gb,
            bool (*b)(const Gray&, int, int), int radius) {
  int total = 0, hit = 0;
  for (int y = 0; y < ga.height; ++y)
    for (int x = 0; x < ga.width; ++x) {
      if (!a(ga, x, y)) continue;
      ++total;
      bool found = false;
      for (int dy = -radius; dy <= radius && !found; ++dy)
        for (int dx = -radius; dx <= radius && !found; ++dx) found = b(gb, x + dx, y + dy);
      hit += found;
    }
  return total ? static_cast<double>(hit) / total : 0.0;
}

TEST_F(WmrenderProcess, OutlinesAtFortyFiveDegreesTraceTheGlyphsFreeTypeDraws) {
  if (!gdi_test::HaveGhostscript()) GTEST_SKIP() << "Ghostscript (gs) is not installed";
  const std::string text = "Wasserzeichen";
  WriteJob(MakeJob(text, 450, true));
  ASSERT_EQ(Run(), kExitOk);
  WatermarkJob back = ReadJob();
  Gray page = RenderOutput(dir_, output_);
  Gray ref = Reference(page, text, 450, back.BoxWidth(), back.BoxHeight(), true);
  // The 3-pixel strokes lie on the glyph edges, and they cover the edges.
  double onEdges = Near(page, Ink, ref, Edge, 2);
  double edgesCovered = Near(ref, Edge, page, Ink, 2);
  EXPECT_GT(onEdges, 0.95);
  EXPECT_GT(edgesCovered, 0.95);
  // The same comparison tells the text apart from the unturned one.
  Gray flat = Reference(page, text, 0, back.BoxWidth(), back.BoxHeight(), true);
  EXPECT_LT(Near(page, Ink, flat, Edge, 2), 0.5);
}

TEST_F(WmrenderProcess, TextModeFillsTheGlyphsAlongTheAngle) {
  if (!gdi_test::HaveGhostscript()) GTEST_SKIP() << "Ghostscript (gs) is not installed";
  const std::string text = "VERTRAULICH";
  for (int angle : {450, 3000}) {
    WriteJob(MakeJob(text, angle, false));
    ASSERT_EQ(Run(), kExitOk);
    WatermarkJob back = ReadJob();
    Gray page = RenderOutput(dir_, output_);
    Gray ref = Reference(page, text, angle, back.BoxWidth(), back.BoxHeight(), false);
    // Filled glyphs on filled glyphs: nearly every inked pixel of each has
    // ink of the other at most one pixel away (edges are anti-aliased
    // differently by the two rasterisers).
    EXPECT_GT(Near(page, Ink, ref, Ink, 1), 0.97) << "angle " << angle;
    EXPECT_GT(Near(ref, Ink, page, Ink, 1), 0.97) << "angle " << angle;
    Gray other = Reference(page, text, angle + 100, back.BoxWidth(), back.BoxHeight(), false);
    EXPECT_LT(Near(page, Ink, other, Ink, 1), 0.6) << "angle " << angle;
  }
}

}  // namespace
}  // namespace wmrender

namespace wmrender {
namespace {

// The driver's stand-in turns a settings record's watermark block into a
// job, runs wmrender and prints what came back.
TEST_F(WmrenderProcess, DriverStandInBuildsTheJobFromARecordsWatermarkBlock) {
  const std::string psdriver = PSDLG_BINARY_DIR "/psdriver/psdriver";
  if (!gdi_test::fs::exists(psdriver)) GTEST_SKIP() << "psdriver is not built";
  // A 1246-byte record: printer "COLOR", text "ENTWURF", face "Courier New",
  // style 3 (bold italic), size 60, angle 30 degrees, colour 0 at
  // intensity 40, outline only.
  std::string record(1246, '\0');
  record.replace(33, 5, "COLOR");
  record.replace(850, 7, "ENTWURF");
  record.replace(914, 11, "Courier New");
  auto u16 = [&](size_t at, uint16_t v) {
    record[at] = static_cast<char>(v & 0xFF);
    record[at + 1] = static_cast<char>(v >> 8);
  };
  u16(948, 3);
  u16(950, 60);
  u16(952, 30);
  u16(954, 0);
  u16(956, 40);
  record[959] = 1;
  std::string recordPath = dir_ / "record.bin";
  { std::ofstream(recordPath, std::ios::binary) << record; }
  std::string printed = dir_ / "printed.txt";
  int code = -1;
  ASSERT_TRUE(shell::RunProgram("/bin/sh", {"-c", "exec \"$0\" watermark --record \"$1\" --out \"$2\" --job \"$3\" > \"$4\"",
                                          psdriver, recordPath, output_, jobPath_, printed}, &code));
  EXPECT_EQ(code, 0);
  WatermarkJob job = ReadJob();
  EXPECT_EQ(job.PrinterName(), "COLOR");
  EXPECT_EQ(job.Text(), "ENTWURF");
  EXPECT_EQ(job.FaceName(), "Courier New");
  EXPECT_EQ(job.Bold(), 1u);
  EXPECT_EQ(job.Italic(), 1u);
  EXPECT_EQ(job.PointSize(), 60);
  EXPECT_EQ(job.Angle(), 300);
  EXPECT_EQ(job.OutlineMode(), 1u);
  EXPECT_EQ(job.Color(), 0x999999u);  // black at 40 % intensity
  EXPECT_EQ(job.Resolution(), 150);
  std::string out = gdi_test::ReadFile(printed);
  EXPECT_NE(out.find("wmrender exit 0\nboxWidth=" + std::to_string(job.BoxWidth()) +
                     "\nboxHeight=" + std::to_string(job.BoxHeight()) + "\ntooLarge=0\n"),
            std::string::npos)
      << out;
  EXPECT_NE(out.find("escape 4999: boxWidth=" + std::to_string(job.BoxWidth())), std::string::npos) << out;
  EXPECT_NE(gdi_test::ReadFile(output_).find("0.6 0.6 0.6 setrgbcolor"), std::string::npos);

  // A record of another size is refused before anything runs.
  { std::ofstream(recordPath, std::ios::binary | std::ios::trunc) << record.substr(0, 1000); }
  ASSERT_TRUE(shell::RunProgram(psdriver, {"watermark", "--record", recordPath}, &code));
  EXPECT_EQ(code, 1);
}

}  // namespace
}  // namespace wmrender
