/*
 * Tests PrinterContext, which turns drawing calls on a printer into a DSC-structured PostScript
 * document, written to a file or kept as page operators in a string. A context is made for a
 * registered printer or a Printer object with optional DocumentSettings that set page size and
 * colour. StartDocument, StartPage, EndPage and EndDocument are called in that order, and calls
 * outside an open document fail. Where Ghostscript is installed, the output is also rendered to
 * check that it parses and that text lands where expected.
 */
#include "platform/gdi/DeviceContext.h"

#include <gtest/gtest.h>

#include "platform/gdi/GdiTestSupport.h"
#include "psdriver/Ghostscript.h"

namespace platform::gdi {
namespace {


// Every test printer is named "T", the name the DocumentSettings below carry, and runs at 300 dpi
// unless told otherwise.
std::shared_ptr<const Printer> MakeTestPrinter(bool color, int dpi = 300) {
  return std::make_shared<Printer>(gdi_test::MakePrinter("T", color, dpi));
}

TEST(PrinterContext, CreatedOnlyForTheSpoolerAndKnownPrinters) {
  gdi_test::TempDir dir;
  gdi_test::UseRegistryIn(dir);
  ASSERT_TRUE(RegisterPrinter(gdi_test::MakePrinter("REG", false, 600)));
  EXPECT_TRUE(PrinterContext::Create("WINSPOOL", "REG", nullptr));
  // Device and printer names both match regardless of letter case; any other device, or a printer
  // that was never registered, gives no context.
  EXPECT_TRUE(PrinterContext::Create("winspool", "reg", nullptr));
  EXPECT_FALSE(PrinterContext::Create("DISPLAY", "REG", nullptr));
  EXPECT_FALSE(PrinterContext::Create("WINSPOOL", "OTHER", nullptr));
  platform::registry::SetRegistryDatabase("");
}

TEST(PrinterContext, PageSizeFollowsPaperOrientationAndResolution) {
  auto printer = MakeTestPrinter(true, 300);
  struct Case { DocumentSettings settings; int w, h, dpi; };
  const uint32_t f = kFieldOrientation | kFieldPaperSize | kFieldResolution;
  // Page sizes are whole pixels with the fraction dropped: A4's 297 mm is 3507.9 pixels at 300 dpi
  // and is expected as 3507, and A5's 148 by 210 mm at 150 dpi gives 874 by 1240. Orientation 2
  // swaps width and height.
  const Case cases[] = {
      {{"T", f, 1, 9, 300, 2}, 2480, 3507, 300},   // A4 portrait
      {{"T", f, 2, 9, 300, 2}, 3507, 2480, 300},   // A4 landscape
      {{"T", f, 1, 11, 150, 2}, 874, 1240, 150},   // A5 at 150 dpi
      {{"T", f, 1, 77, 300, 2}, 2480, 3507, 300},  // unknown paper: the printer's
  };
  for (const Case& c : cases) {
    auto dc = PrinterContext::Create(printer, &c.settings);
    ASSERT_TRUE(dc);
    EXPECT_EQ(dc->DeviceCaps(DeviceCap::PageWidth), c.w);
    EXPECT_EQ(dc->DeviceCaps(DeviceCap::PageHeight), c.h);
    EXPECT_EQ(dc->DeviceCaps(DeviceCap::VerticalDpi), c.dpi);
  }
}

TEST(PrinterContext, WritesOneDscDocumentWithTheEscapeBeforeThePage) {
  gdi_test::TempDir dir;
  auto dc = PrinterContext::Create(MakeTestPrinter(true), nullptr);
  ASSERT_TRUE(dc);
  // Drawing and escapes outside a document fail.
  EXPECT_EQ(dc->Escape(4999, "12345678", 8), kEscapeFailed);
  EXPECT_FALSE(dc->LineTo({1, 1}));
  EXPECT_EQ(dc->StartPage(), 0);
  std::string out = dir / "out (1).ps";
  ASSERT_GT(dc->StartDocument({"C:\\wm\\wmrender.exe", out}), 0);
  // Only one document can be open at a time, so a second StartDocument is refused.
  EXPECT_LE(dc->StartDocument({"again", out}), 0);
  // The escape's bytes are copied into the document as hex before the first page, as the %Escape
  // line checked below shows.
  const uint8_t box[8] = {0x10, 0x27, 0, 0, 0xff, 0xff, 0xff, 0x7f};
  EXPECT_GT(dc->Escape(4999, box, sizeof box), 0);
  ASSERT_GT(dc->StartPage(), 0);
  dc->SelectSolidPen(3, 0x0000FF);
  dc->MoveTo({100, 200});
  EXPECT_TRUE(dc->PolylineTo({{300, 200}, {300, 400}}));
  EXPECT_TRUE(dc->PolyBezierTo({{350, 450}, {400, 450}, {450, 400}}));
  // PolyBezierTo takes points in threes, two control points and an end point each, so two points
  // are refused.
  EXPECT_FALSE(dc->PolyBezierTo({{1, 1}, {2, 2}}));  // not whole triples
  EXPECT_TRUE(dc->LineTo({100, 200}));
  EXPECT_GT(dc->EndPage(), 0);
  EXPECT_GT(dc->EndDocument(), 0);

  std::string ps = gdi_test::ReadFile(out);
  EXPECT_EQ(ps.rfind("%!PS-Adobe-3.0\n", 0), 0u);
  // The title is a PostScript string, so each backslash of the document name is doubled in the
  // file; the expectation is written with C++ escapes.
  EXPECT_NE(ps.find("%%Title: (C:\\\\wm\\\\wmrender.exe)\n"), std::string::npos);
  EXPECT_NE(ps.find("%%DocumentMedia: (A4) "), std::string::npos);
  size_t escape = ps.find("\n%Escape: 4999 10270000ffffff7f\n");
  size_t page = ps.find("%%Page: 1 1\n");
  ASSERT_NE(escape, std::string::npos);
  ASSERT_NE(page, std::string::npos);
  EXPECT_LT(escape, page);
  // MoveTo opens the path with m, each polyline point adds an l, and each bezier triple adds one c
  // with its six coordinates.
  EXPECT_NE(ps.find("newpath 100 200 m\n300 200 l\n300 400 l\n350 450 400 450 450 400 c\n100 200 l\n"),
            std::string::npos);
  // The pen colour 0x0000FF comes out as red, so its low byte holds the red part; the pen width
  // follows as setlinewidth.
  EXPECT_NE(ps.find("1 0 0 setrgbcolor 3 setlinewidth"), std::string::npos);
  EXPECT_NE(ps.find("%%Pages: 1\n%%EOF\n"), std::string::npos);
  // No decimal commas, whatever the locale: every number uses a point.
  EXPECT_EQ(ps.find(','), std::string::npos);
  if (gdi_test::HaveGhostscript()) EXPECT_TRUE(psdriver::RenderPostScript(out, dir / "page.pgm", "pgmraw", 30));
}

TEST(PrinterContext, MonochromeSettingsPrintGrey) {
  gdi_test::TempDir dir;
  // With monochrome settings the same red pen yields grey, and 0.3 is close to the usual luminance
  // weight of red, 0.299.
  DocumentSettings mono{"T", kFieldColor, 1, 9, 300, kColorMonochrome};
  auto dc = PrinterContext::Create(MakeTestPrinter(true), &mono);
  ASSERT_TRUE(dc);
  ASSERT_GT(dc->StartDocument({"doc", dir / "g.ps"}), 0);
  ASSERT_GT(dc->StartPage(), 0);
  dc->SelectSolidPen(1, 0x0000FF);
  dc->LineTo({10, 10});
  dc->EndPage();
  dc->EndDocument();
  std::string ps = gdi_test::ReadFile(dir / "g.ps");
  EXPECT_NE(ps.find("0.3 setgray"), std::string::npos);
  EXPECT_EQ(ps.find("setrgbcolor"), std::string::npos);
}

TEST(PrinterContext, UnwritableOutputFailsTheDocument) {
  auto dc = PrinterContext::Create(MakeTestPrinter(false), nullptr);
  ASSERT_TRUE(dc);
  // A missing folder and an empty path both fail to start a document, so the context stays outside
  // one and the escape after them fails.
  EXPECT_LE(dc->StartDocument({"doc", "/nonexistent-dir/x.ps"}), 0);
  EXPECT_LE(dc->StartDocument({"doc", ""}), 0);
  EXPECT_EQ(dc->Escape(4999, "12345678", 8), kEscapeFailed);
}

TEST(PrinterContext, TextOutFillsGlyphsAroundTheReferencePoint) {
  if (!gdi_test::HaveGhostscript()) GTEST_SKIP() << "Ghostscript (gs) is not installed";
  gdi_test::TempDir dir;
  // A5 at 100 dpi, the same resolution the page is rendered at below, so rendered pixels line up
  // with device units around x = 300.
  DocumentSettings s{"T", kFieldResolution | kFieldOrientation | kFieldPaperSize, 1, 11, 100, 2};
  auto dc = PrinterContext::Create(MakeTestPrinter(false), &s);
  LogicalFont lf;
  lf.faceName = "Liberation Sans";
  lf.height = -60;
  auto font = Font::Create(lf);
  ASSERT_TRUE(dc && font);
  ASSERT_GT(dc->StartDocument({"doc", dir / "t.ps"}), 0);
  ASSERT_GT(dc->StartPage(), 0);
  dc->SelectFont(font.get());
  dc->SetBackgroundMode(BackgroundMode::Transparent);
  dc->SetTextAlign(kAlignCenter | kAlignBaseline);
  dc->SetTextColor(0);
  ASSERT_TRUE(dc->TextOut({300, 300}, "HH"));
  dc->EndPage();
  dc->EndDocument();
  ASSERT_TRUE(psdriver::RenderPostScript(dir / "t.ps", dir / "t.pgm", "pgmraw", 100));
  gdi_test::Gray g;
  ASSERT_TRUE(gdi_test::ReadPgm(dir / "t.pgm", g));
  // Ink lies above the baseline and spreads evenly to both sides of x = 300.
  int left = 0, right = 0, below = 0;
  for (int y = 0; y < g.height; ++y)
    for (int x = 0; x < g.width; ++x)
      if (g.At(x, y) < 128) {
        (x < 300 ? left : right)++;
        // Rows up to 301 are allowed, so ink that merely touches the baseline at y = 300 does not
        // count as below it.
        if (y > 301) below++;
      }
  // Over 300 dark pixels on the left show that text was drawn at all; the two halves may differ by
  // at most a twentieth of all the ink.
  EXPECT_GT(left, 300);
  EXPECT_NEAR(left, right, (left + right) / 20);
  EXPECT_EQ(below, 0);
}

TEST(PrinterContext, APageKeptInMemoryHoldsTheSameOperatorsAsThePageInTheFile) {
  gdi_test::TempDir dir;
  // The same drawing runs on both contexts, so their page bodies can be compared operator for
  // operator.
  auto draw = [](PrinterContext& dc) {
    dc.SelectSolidPen(3, 0x0000FF);
    dc.MoveTo({10, 20});
    dc.PolylineTo({{30, 40}, {50, 20}});
    dc.PolyBezierTo({{60, 10}, {70, 10}, {80, 20}});
    dc.LineTo({10, 20});
  };
  std::string file = dir / "file.ps";
  auto toFile = PrinterContext::Create(MakeTestPrinter(true), nullptr);
  ASSERT_GT(toFile->StartDocument({"doc", file}), 0);
  ASSERT_GT(toFile->StartPage(), 0);
  draw(*toFile);
  toFile->EndPage();
  toFile->EndDocument();

  std::string operators;
  auto toMemory = PrinterContext::Create(MakeTestPrinter(true), nullptr);
  DocumentInfo info{"doc", "", &operators};
  ASSERT_GT(toMemory->StartDocument(info), 0);
  EXPECT_LE(toMemory->StartDocument(info), 0) << "one document at a time";
  const uint8_t box[8] = {};
  EXPECT_GT(toMemory->Escape(4999, box, sizeof box), 0);
  ASSERT_GT(toMemory->StartPage(), 0);
  draw(*toMemory);
  EXPECT_GT(toMemory->EndPage(), 0);
  EXPECT_GT(toMemory->EndDocument(), 0);
  EXPECT_FALSE(toMemory->LineTo({1, 1})) << "the document has ended";

  ASSERT_FALSE(operators.empty());
  std::string document = gdi_test::ReadFile(file);
  EXPECT_NE(document.find(std::string(kPageProcedures)), std::string::npos) << "the procedures are the prolog's";
  // In the file the page body sits between the flip that ends in neg scale and restore showpage,
  // and it must equal the kept operators exactly.
  EXPECT_NE(document.find("neg scale\n" + operators + "restore showpage\n"), std::string::npos)
      << "the page body of the file is the operators kept in memory:\n" << operators << "\n" << document;
  EXPECT_FALSE(std::filesystem::exists(dir / "doc")) << "nothing written for the memory document";
}

}  // namespace
}  // namespace platform::gdi
