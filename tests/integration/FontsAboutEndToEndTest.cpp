// The Fonts and Info pages end to end: psdriver plays the driver for the demo
// printer (examples/demo-setup.sh, private registry), psdlg runs the sheet
// with a UI script, and the record that comes back and the printer's
// registry data are checked. Real processes, the real link, the real PPD.
#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "support/DemoPrinter.h"

namespace {

using test_support::Outcome;
using ::testing::HasSubstr;

class FontsAboutEndToEndTest : public test_support::DemoPrinterTest {
 protected:
  FontsAboutEndToEndTest() : DemoPrinterTest("psdlg-fonts-e2e") {}
};

TEST_F(FontsAboutEndToEndTest, ResetOnTheInfoPageReachesTheDriverAndTheFontsPage) {
  Outcome r = Properties("page \"Info\"\n"
                         "click 1102\n"
                         "page \"Schriftart\"\n"
                         "expect 1122 checked\n"
                         "expect 1120 selected \"Adobe (Typ 1)\"\n"
                         "ok\n",
                         "--set copies=5 --set orientation=2 --set useFontSubstitution=0 --set fontDownloadFormat=2 "
                         "--dump");
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  for (const char* line : {"copies=1\n", "orientation=1\n", "paperSize=9\n", "fontDownloadFormat=1\n",
                           "useFontSubstitution=1\n", "watermarkName=\"Kein\"\n",
                           "watermarkFont=\"Courier New\"\n", "watermarkSize=72\n"})
    EXPECT_THAT(r.out, HasSubstr(line));
  // The default table is in place: the demo printer's has 332 bytes.
  const Outcome data = DriverData();
  ASSERT_EQ(data.status, 0) << data.err;
  EXPECT_THAT(data.out, HasSubstr("\"FontSub\" REG_BINARY (332 bytes)"));
}

TEST_F(FontsAboutEndToEndTest, FontsPageChoicesReachTheDriverAndTheRegistry) {
  Outcome r = Properties("page \"Schriftart\"\n"
                         "expect 1121 checked\n"
                         "expect 1124 disabled\n"
                         "click 1122\n"
                         "select 1120 \"TrueType (Typ 42)\"\n"
                         "choose 1123 \"Liberation Sans\"\n"
                         "choose 1124 \"Times-Roman\"\n"
                         "ok\n",
                         "--set useFontSubstitution=0 --set fontDownloadFormat=0 --dump");
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_THAT(r.out, HasSubstr("fontDownloadFormat=2\n"));
  EXPECT_THAT(r.out, HasSubstr("useFontSubstitution=1\n"));
  // The default table, copied on the first visit (332 bytes), with the new
  // pair "Liberation Sans", "Times-Roman" before its final NUL.
  const Outcome data = DriverData();
  ASSERT_EQ(data.status, 0) << data.err;
  EXPECT_THAT(data.out, HasSubstr("\"FontSub\" REG_BINARY (360 bytes)"));
}

}  // namespace
