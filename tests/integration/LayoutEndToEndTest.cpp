// The Layout page end to end: psdriver plays the driver for the demo printer
// registered by examples/demo-setup.sh in a private registry, psdlg runs the
// sheet with a UI script, and the record that comes back is checked in
// psdriver's dump. Real processes, the real link, the real PPD.
#include <filesystem>
#include <fstream>
#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "support/DemoPrinter.h"

namespace fs = std::filesystem;

namespace {

using test_support::kPsdriver;
using test_support::Outcome;
using ::testing::HasSubstr;
using ::testing::Not;

// Fixture for the Layout page tests; the name handed to DemoPrinterTest is this suite's own.
class LayoutEndToEndTest : public test_support::DemoPrinterTest {
 protected:
  LayoutEndToEndTest() : DemoPrinterTest("psdlg-layout-e2e") {}
};

// With a duplex unit, "Heft" in 1006 disables 1005 and checks 1004, and the record comes back with
// pagesPerSheet=99 and duplexMode=2.
TEST_F(LayoutEndToEndTest, BookletIsBoundOnTheLongEdge) {
  Outcome r = Properties(
      "expect page \"Layout\"\n"
      "select 1006 \"Heft\"\n"
      "expect 1005 disabled\n"
      "expect 1004 checked\n"
      "ok\n",
      "--set optionalDuplexer=1 --dump");
  EXPECT_EQ(r.status, 0) << r.err;
  // rfind with position 0 matches only at the start, so this checks that psdlg answered OK and
  // exited 0 before the dump lines.
  EXPECT_EQ(r.out.rfind("OK\npsdlg exit status 0\n", 0), 0u) << r.out << r.err;
  EXPECT_THAT(r.out, HasSubstr("\npagesPerSheet=99\n"));
  EXPECT_THAT(r.out, HasSubstr("\nduplexMode=2\n"));
  // colorDevice is never touched by the script, so its value comes from the printer's PPD.
  EXPECT_THAT(r.out, HasSubstr("\ncolorDevice=1\n")) << "the colour PPD sets colorDevice";
}

TEST_F(LayoutEndToEndTest, WithoutADuplexUnitTheRecordComesBackOneSided) {
  // Without a duplexer the list has no "Heft", and the seeded duplexMode=3 and pagesPerSheet=99
  // come back as 1 and 1.
  Outcome r = Properties("expect 1006 items \"1\" \"2\" \"4\" \"6\" \"9\" \"16\"\nexpect 1004 disabled\nok\n",
                     "--set optionalDuplexer=0 --set duplexMode=3 --set pagesPerSheet=99 --dump");
  EXPECT_EQ(r.out.rfind("OK\npsdlg exit status 0\n", 0), 0u) << r.out << r.err;
  EXPECT_THAT(r.out, HasSubstr("\nduplexMode=1\n"));
  EXPECT_THAT(r.out, HasSubstr("\npagesPerSheet=1\n"));
}

TEST_F(LayoutEndToEndTest, F1OpensTheContextTopic) {
  // F1 on a focused control must show that control's own topic; clicking 9 shows topic 103.
  Outcome r = Properties(
      "focus 1006\nhelp\nexpect help 1006\n"
      "focus 1001\nhelp\nexpect help 1001\n"
      "click 9\nexpect help 103\n"
      "ok\n");
  EXPECT_EQ(r.out.rfind("OK\npsdlg exit status 0\n", 0), 0u) << r.out << r.err;
}

TEST_F(LayoutEndToEndTest, PrinterPropertiesShowEightPagesAndCancelIsReplied) {
  Outcome r = Properties(
      "expect pages \"Layout\" \"Papier\" \"Funktionen\" \"\xC3\x9C" "berlagerung\" \"Schriftart\" "
      "\"Verbrauchsmaterialien\" \"Einstellungen\" \"Info\"\n"
      "cancel\n",
      "--printer-pages");
  EXPECT_EQ(r.status, 0) << r.err;
  // Without --dump the whole output is just the reply and the exit status.
  EXPECT_EQ(r.out, "Cancel\npsdlg exit status 0\n") << r.err;
}

TEST_F(LayoutEndToEndTest, AMissingPpdEndsPsdlgWithoutWindowOrReply) {
  // Only .ppd files in a directory named DEMO are deleted, so the DEMO printer has no PPD to load.
  for (const auto& entry : fs::recursive_directory_iterator(dir_.path()))
    if (entry.path().extension() == ".ppd" && entry.path().parent_path().filename() == "DEMO") fs::remove(entry.path());
  Outcome r = Properties("ok\n");
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, "no reply\npsdlg exit status 0\n") << r.err;
  // The absence of any "script:" message shows that the script never ran.
  EXPECT_THAT(r.err, Not(HasSubstr("script:"))) << "no window, so no script ran: " << r.err;
}

TEST_F(LayoutEndToEndTest, AFailingScriptCancelsAndEndsWithStatusThree) {
  // Without a duplexer "Heft" is not offered, so the first script line fails.
  Outcome r = Properties("select 1006 \"Heft\"\nok\n", "--set optionalDuplexer=0");
  EXPECT_EQ(r.out, "Cancel\npsdlg exit status 3\n") << r.err;
  EXPECT_THAT(r.err, HasSubstr("script:1: expected an item \"Heft\" in 1006"));
}

TEST_F(LayoutEndToEndTest, WithoutScriptOrDisplayNothingIsShownOrSent) {
  // No --script is passed here; psdlg reports that it has no display and ends with status 1, and
  // psdriver gets no reply.
  Outcome r = Shell(kPsdriver + " properties --printer DEMO");
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, "no reply\npsdlg exit status 1\n") << r.err;
  EXPECT_THAT(r.err, HasSubstr("psdlg: no display"));
}

}  // namespace
