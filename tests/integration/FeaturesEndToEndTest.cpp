// The Features page end to end: psdriver plays the driver for the demo
// printers registered by examples/demo-setup.sh in a private registry, psdlg
// runs the sheet with a UI script that works the page and its four dialogs,
// and the record that comes back is checked in psdriver's dump.
#include <fstream>
#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "support/DemoPrinter.h"

namespace {

using test_support::kPsdriver;
using test_support::Outcome;
using ::testing::HasSubstr;

// Fixture for the Features page tests; the name handed to DemoPrinterTest is this suite's own.
class FeaturesEndToEndTest : public test_support::DemoPrinterTest {
 protected:
  FeaturesEndToEndTest() : DemoPrinterTest("psdlg-features-e2e") {}
};

// The --set words seed tonerSaver=0 and graphicsReservedFlag=1, so the dump showing 1 and 0 proves
// the clicks in dialog 111 flipped them. The second expect of 1040 checks that after that dialog
// the resolution list shrinks from three entries to two.
TEST_F(FeaturesEndToEndTest, ThePageAndItsDialogsWriteTheRecordTheDriverGetsBack) {
  Outcome r = Properties("page \"Funktionen\"\n"
                         "expect 1040 items \"300 dpi\" \"600 dpi\" \"1200 dpi\"\n"
                         "select 1040 \"300 dpi\"\n"
                         "select 1042 \"Graustufen\"\n"
                         "click 1041\nexpect dialog 111\nclick 1270\nclick 1265\nclick 1264\nok\n"
                         "expect 1040 items \"300 dpi\" \"600 dpi\"\n"
                         "click 1046\nexpect dialog 113\ntype 1329 \"120\"\nselect 1328 \"Beide\"\nok\n"
                         "click 1047\nexpect dialog 114\ntype 1342 \"7\"\nclick 1341\nok\n"
                         "ok\n",
                         "--set tonerSaver=0 --set graphicsReservedFlag=1 --set scaling=100 --dump");
  EXPECT_EQ(r.status, 0) << r.err;
  // Each expected line is wrapped in newlines so that it matches whole lines only: "copies=7" must
  // not be satisfied by "copies=70" or by a longer field name that ends in "copies".
  for (const char* line : {"resolutionCode=1", "resolutionDpi=300", "colorSetCode=3", "colorModel=1",
                           "rotation=3", "negativeImage=1", "tonerSaver=1", "graphicsReservedFlag=0",
                           "jobTimeout=120", "eodPosition=3", "copies=7", "collate=0"})
    EXPECT_THAT(r.out, HasSubstr("\n" + std::string(line) + "\n")) << line << "\n" << r.out << r.err;
}

// Dialog 119 is opened from inside dialog 111 (1041, then 1261), so its OK returns to 111 before
// 111's own OK.
TEST_F(FeaturesEndToEndTest, TheHalftoneListsAndTheTextFieldsComeBackToo) {
  // The path is written with doubled backslashes both in this script and in the expected dump
  // line.
  Outcome r = Properties("page \"Funktionen\"\n"
                         "click 1041\nclick 1261\nexpect dialog 119\n"
                         "select 1480 \"Farbe glatt\"\nselect 1481 \"Hoch\"\nok\n"
                         "select 1260 \"Niedrig\"\nselect 1262 \"Fein\"\nclick 1266\nok\n"
                         "click 1046\nclick 1324\ntype 1325 \"C:\\\\PS\\\\KOPF.PS\"\nclick 1322\n"
                         "select 1327 \"HP\"\nok\n"
                         "click 1047\ntype 1344 \"150\"\nclick 1345\ntype 1346 \"PROBE\"\n"
                         "click 1349\ntype 1350 \"druck@example.org\"\nok\n"
                         "ok\n",
                         "--set optionalDisk=1 --set halftoneGraphics=1 --dump");
  EXPECT_EQ(r.status, 0) << r.err;
  // halftoneGraphics=1 is seeded by --set and still expected here, so it comes back unchanged.
  for (const char* line :
       {"defaultHalftone=3", "printQuality=1", "mirrorImage=1", "halftoneImages=4", "halftoneText=2",
        "halftoneGraphics=1", "printPsErrors=1", "useExternalHeader=1", "externalHeaderPath=\"C:\\\\PS\\\\KOPF.PS\"",
        "eodMode=2", "scaling=150", "proofAndPrint=1", "proofFileName=\"PROBE\"", "emailNotify=1",
        "emailAddress=\"druck@example.org\""})
    EXPECT_THAT(r.out, HasSubstr("\n" + std::string(line) + "\n")) << line << "\n" << r.out << r.err;
}

// The third argument picks the DEMOMONO printer instead of the default one.
TEST_F(FeaturesEndToEndTest, AMonochromePrinterShowsNoColourSets) {
  // 1042, the colour set list chosen in the first test, and 1043 and 1048 must be hidden on this
  // printer.
  Outcome r = Properties("page \"Funktionen\"\n"
                         "expect 1042 hidden\nexpect 1043 hidden\nexpect 1048 hidden\n"
                         "select 1040 \"300 dpi\"\nok\n",
                         "--dump", "DEMOMONO");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_THAT(r.out, HasSubstr("\ncolorDevice=0\n"));
  EXPECT_THAT(r.out, HasSubstr("\nresolutionDpi=300\n"));
}

}  // namespace
