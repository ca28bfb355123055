// The Paper page end to end: psdriver plays the driver for the demo printer
// registered by examples/demo-setup.sh in a private registry, psdlg runs the
// sheet with a UI script through the custom size and the advanced paper
// management dialogs, and the record that comes back is checked in
// psdriver's dump, the "CustomSizes" value in psdriver's registry listing.
#include <fstream>
#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "support/DemoPrinter.h"

namespace {


// What the driver sends: A4 from tray 1, plain paper to the upper bin, two
// sides with a duplex unit, a custom size of 210 x 297 mm in millimetres with
// the long edge first, and its limits.
const std::string kSent =
    "--set paperSize=9 --set paperSource=1 --set mediaType=1 --set outputBin=1 --set duplexMode=2 "
    "--set optionalDuplexer=1 --set customMinWidth=762 --set customMaxWidth=2159 --set customMinHeight=1397 "
    "--set customMaxHeight=3556 --set customWidth=210 --set customHeight=297 --set customUnit=1 "
    "--set feedDirection=8";

using test_support::kPsdriver;
using test_support::Outcome;
using ::testing::HasSubstr;

class PaperEndToEndTest : public test_support::DemoPrinterTest {
 protected:
  PaperEndToEndTest() : DemoPrinterTest("psdlg-paper-e2e") {}
};

TEST_F(PaperEndToEndTest, CustomSizeAndSpecialPagesReachTheDriver) {
  Outcome r = Properties(
      "page \"Papier\"\n"
      "select 1020 \"Benutzerdefin. Papierformat\"\n"
      "expect 1026 visible\n"
      "expect 1021 selected \"Mehrzweckfach\"\n"
      "click 1026\n"
      "expect dialog 192\n"
      "focus 1507\nhelp\nexpect help 1507\n"
      "click 1503\nexpect help 192\n"
      "type 1506 \"215.90\"\n"
      "type 1507 \"279.4\"\n"
      "click 1510\n"
      "expect 1506 text \"8.50\"\n"
      "expect 1507 text \"11.00\"\n"
      "select 1504 \"Kurze Seite\"\n"
      "ok\n"
      "expect dialog 104\n"
      "select 1022 \"Karton\"\n"
      "click 1024\n"
      "expect dialog 121\n"
      "click 1467\nexpect help 121\n"
      "click 1460\n"
      "select 1461 \"Fach 2\"\n"
      "ok\n"
      "ok\n",
      kSent + " --dump");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out.rfind("OK\npsdlg exit status 0\n", 0), 0u) << r.out << r.err;
  for (const char* line : {"\npaperSize=257\n", "\npaperSource=257\n", "\nmediaType=255\n", "\noutputBin=1\n",
                           "\nduplexMode=1\n", "\ncoverPageEnabled=1\n", "\ncoverPageSource=2\n",
                           "\ncustomWidth=215.9\n", "\ncustomHeight=279.4\n", "\ncustomUnit=0\n",
                           "\nfeedDirection=9\n"})
    EXPECT_THAT(r.out, HasSubstr(line)) << line << r.out;

  // 215.9 and 279.4 mm as hundredths cut toward zero: 21589, 27939.
  Outcome data = DriverData();
  EXPECT_THAT(data.out, HasSubstr("\"CustomSizes\" REG_BINARY (80 bytes)")) << data.out << data.err;
  EXPECT_THAT(data.out, HasSubstr("0040  55 54 00 00 23 6d 00 00 01 00 00 00 00 00 02 01"));
}

TEST_F(PaperEndToEndTest, CancelledSizeIsRestoredAndTheLeaveStillWritesIt) {
  Outcome r = Properties(
      "page \"Papier\"\n"
      "select 1020 \"Benutzerdefin. Papierformat\"\n"
      "click 1026\n"
      "click 1512\n"
      "expect 1506 text \"595.28\"\n"
      "cancel\n"
      "select 1020 \"A5\"\n"
      "ok\n",
      kSent + " --dump");
  EXPECT_EQ(r.out.rfind("OK\npsdlg exit status 0\n", 0), 0u) << r.out << r.err;
  for (const char* line : {"\npaperSize=11\n", "\ncustomWidth=210\n", "\ncustomUnit=1\n", "\nduplexMode=2\n"})
    EXPECT_THAT(r.out, HasSubstr(line)) << line << r.out;
  Outcome data = DriverData();
  EXPECT_THAT(data.out, HasSubstr("0040  08 52 00 00 04 74 00 00 01 00 00 00 00 00 02 01"));
}

}  // namespace
