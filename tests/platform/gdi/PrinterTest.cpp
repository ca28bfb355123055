#include "platform/gdi/Printer.h"

#include <gtest/gtest.h>

#include "platform/gdi/GdiTestSupport.h"
#include "platform/registry/Registry.h"

namespace platform::gdi {
namespace {

namespace reg = platform::registry;

class PrinterTest : public ::testing::Test {
 protected:
  void SetUp() override { gdi_test::UseRegistryIn(dir_); }
  void TearDown() override { reg::SetRegistryDatabase(""); }
  gdi_test::TempDir dir_;
};

TEST_F(PrinterTest, OpensWhatWasRegisteredWithPapersInRegistryOrder) {
  PrinterInfo info = gdi_test::MakePrinter("B\xFCro Farbe", true, 1200);
  info.orientation = kOrientationLandscape;
  ASSERT_TRUE(RegisterPrinter(info)) << LastGdiError();
  // Names compare without regard to case, as the registry's do.
  std::unique_ptr<Printer> p = Printer::Open("B\xDCRO FARBE");
  ASSERT_TRUE(p) << LastGdiError();
  EXPECT_EQ(p->Info().port, "IP_127.0.0.1");
  EXPECT_EQ(p->Info().model, "Test Laser");
  EXPECT_EQ(p->Info().resolution, 1200);
  EXPECT_TRUE(p->Info().colorDevice);
  // Registered as Letter, A4, A5; listed in the registry's order, by name,
  // as the system's registry lists them too.
  ASSERT_EQ(p->Papers().size(), 3u);
  EXPECT_EQ(p->Papers()[0].keyword, "A4");
  EXPECT_EQ(p->Papers()[0].id, 9);
  EXPECT_EQ(p->Papers()[0].width, 2100);
  EXPECT_EQ(p->Papers()[0].height, 2970);
  EXPECT_EQ(p->Papers()[1].keyword, "A5");
  EXPECT_EQ(p->Papers()[2].keyword, "Letter");
  DocumentSettings s = p->CurrentSettings();
  EXPECT_EQ(s.fields, kFieldOrientation | kFieldPaperSize | kFieldResolution | kFieldColor);
  EXPECT_EQ(s.orientation, kOrientationLandscape);
  EXPECT_EQ(s.paperSize, 9);
  EXPECT_EQ(s.color, kColorColor);
}

TEST_F(PrinterTest, UnknownPrintersAndOddPaperValues) {
  EXPECT_FALSE(Printer::Open("NOPE"));
  EXPECT_FALSE(Printer::Open(""));
  EXPECT_FALSE(Printer::Open("A\\B"));  // not a path into other keys
  ASSERT_TRUE(RegisterPrinter(gdi_test::MakePrinter("P", false, 600)));
  // Values that are not 12-byte binaries, or sizes that are not positive,
  // are not papers.
  reg::RegKey papers;
  ASSERT_EQ(papers.Open(std::string(kPrintersKey) + "P\\Papers", reg::RegAccess::Full), reg::kRegOk);
  papers.SetString("Text", "x");
  papers.SetBinary("Short", std::string(8, '\1'));
  papers.SetBinary("Zero", std::string("\x05\0\0\0\0\0\0\0\x10\0\0\0", 12));
  papers.SetBinary("B5", std::string("\x0d\0\0\0\xd0\x07\0\0\xc4\x09\0\0", 12));
  papers.Close();
  std::unique_ptr<Printer> p = Printer::Open("P");
  ASSERT_TRUE(p);
  ASSERT_EQ(p->Papers().size(), 4u);
  EXPECT_EQ(p->Papers()[2].keyword, "B5");
  EXPECT_EQ(p->Papers()[2].width, 2000);
  EXPECT_EQ(p->Papers()[2].height, 2500);
  // A monochrome printer's settings carry no colour field.
  EXPECT_EQ(p->CurrentSettings().fields & kFieldColor, 0u);
}

TEST(PrinterMerge, FieldsTheInputCarriesWinWhenThePrinterAcceptsThem) {
  PrinterInfo colorInfo = gdi_test::MakePrinter("C", true, 600);
  colorInfo.defaultColor = kColorMonochrome;
  Printer color(colorInfo);
  Printer mono(gdi_test::MakePrinter("M", false, 600));
  struct Case {
    const Printer* printer;
    DocumentSettings in;
    int16_t orientation, paper, resolution, colorOut;
    uint32_t fields;
  };
  const uint32_t all = kFieldOrientation | kFieldPaperSize | kFieldResolution;
  const Case cases[] = {
      // Nothing carried: the printer's current settings.
      {&color, {"C", 0, 2, 11, 300, 2}, 1, 9, 600, 1, all | kFieldColor},
      // Carried and valid.
      {&color, {"C", all | kFieldColor, 2, 11, 300, 2}, 2, 11, 300, 2, all | kFieldColor},
      // Carried but invalid: unknown paper, orientation 3, colour 5, resolution 0.
      {&color, {"C", all | kFieldColor, 3, 77, 0, 5}, 1, 9, 600, 1, all | kFieldColor},
      // A monochrome printer ignores colour.
      {&mono, {"M", all | kFieldColor, 2, 1, 600, 2}, 2, 1, 600, 1, all},
  };
  for (const Case& c : cases) {
    DocumentSettings out;
    ASSERT_TRUE(c.printer->MergeSettings(c.in, &out));
    EXPECT_EQ(out.orientation, c.orientation);
    EXPECT_EQ(out.paperSize, c.paper);
    EXPECT_EQ(out.resolution, c.resolution);
    EXPECT_EQ(out.color, c.colorOut);
    EXPECT_EQ(out.fields, c.fields);
  }
  EXPECT_FALSE(color.MergeSettings({}, nullptr));
}

}  // namespace
}  // namespace platform::gdi
