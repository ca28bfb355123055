// The Layout page end to end: psdriver plays the driver for the demo printer
// registered by examples/demo-setup.sh in a private registry, psdlg runs the
// sheet with a UI script, and the record that comes back is checked in
// psdriver's dump. Real processes, the real link, the real PPD.
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <gtest/gtest.h>

#include "support/ShellCommand.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;

namespace {

const std::string kPsdriver = std::string(PSDLG_BINARY_DIR) + "/psdriver/psdriver";
const std::string kSetup = std::string(PSDLG_SOURCE_DIR) + "/examples/demo-setup.sh";

using test_support::Outcome;

class LayoutEndToEndTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(dir_.path().empty());
    registry_ = dir_.File("registry.sqlite");
    Outcome setup = Shell("sh " + kSetup + " " + kPsdriver + " " + registry_);
    ASSERT_EQ(setup.status, 0) << setup.out << setup.err;
  }

  // Runs a command with the test's registry, its own DDE name space (tests
  // running at the same time must not reach each other's psdlg) and no
  // inherited UI settings.
  Outcome Shell(const std::string& command) {
    std::string errFile = dir_.File("stderr");
    return test_support::RunShell(
        "env -u PSDLG_UI -u PSDLG_SCRIPT -u DISPLAY PSDLG_REGISTRY=" + registry_ + " PSDLG_DDE_DIR=" + dir_.File("dde") +
            " " + command,
        errFile);
  }

  // psdriver properties for DEMO with a script and extra options.
  Outcome Properties(const std::string& script, const std::string& options = "") {
    std::string path = dir_.File("script-" + std::to_string(++scripts_));
    std::ofstream(path) << script;
    return Shell(kPsdriver + " properties --printer DEMO --script " + path + " " + options);
  }

  test_support::TempDir dir_{"psdlg-layout-e2e"};
  std::string registry_;
  int scripts_ = 0;
};

bool Has(const std::string& text, const std::string& line) { return text.find(line) != std::string::npos; }

TEST_F(LayoutEndToEndTest, BookletIsBoundOnTheLongEdge) {
  Outcome r = Properties(
      "expect page \"Layout\"\n"
      "select 1006 \"Heft\"\n"
      "expect 1005 disabled\n"
      "expect 1004 checked\n"
      "ok\n",
      "--set optionalDuplexer=1 --dump");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out.rfind("OK\npsdlg exit status 0\n", 0), 0u) << r.out << r.err;
  EXPECT_TRUE(Has(r.out, "\npagesPerSheet=99\n")) << r.out;
  EXPECT_TRUE(Has(r.out, "\nduplexMode=2\n")) << r.out;
  EXPECT_TRUE(Has(r.out, "\ncolorDevice=1\n")) << "the colour PPD sets colorDevice";
}

TEST_F(LayoutEndToEndTest, WithoutADuplexUnitTheRecordComesBackOneSided) {
  Outcome r = Properties("expect 1006 items \"1\" \"2\" \"4\" \"6\" \"9\" \"16\"\nexpect 1004 disabled\nok\n",
                     "--set optionalDuplexer=0 --set duplexMode=3 --set pagesPerSheet=99 --dump");
  EXPECT_EQ(r.out.rfind("OK\npsdlg exit status 0\n", 0), 0u) << r.out << r.err;
  EXPECT_TRUE(Has(r.out, "\nduplexMode=1\n")) << r.out;
  EXPECT_TRUE(Has(r.out, "\npagesPerSheet=1\n")) << r.out;
}

TEST_F(LayoutEndToEndTest, F1OpensTheContextTopic) {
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
  EXPECT_EQ(r.out, "Cancel\npsdlg exit status 0\n") << r.err;
}

TEST_F(LayoutEndToEndTest, AMissingPpdEndsPsdlgWithoutWindowOrReply) {
  for (const auto& entry : fs::recursive_directory_iterator(dir_.path()))
    if (entry.path().extension() == ".ppd" && entry.path().parent_path().filename() == "DEMO") fs::remove(entry.path());
  Outcome r = Properties("ok\n");
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, "no reply\npsdlg exit status 0\n") << r.err;
  EXPECT_FALSE(Has(r.err, "script:")) << "no window, so no script ran: " << r.err;
}

TEST_F(LayoutEndToEndTest, AFailingScriptCancelsAndEndsWithStatusThree) {
  Outcome r = Properties("select 1006 \"Heft\"\nok\n", "--set optionalDuplexer=0");
  EXPECT_EQ(r.out, "Cancel\npsdlg exit status 3\n") << r.err;
  EXPECT_TRUE(Has(r.err, "script:1: expected an item \"Heft\" in 1006")) << r.err;
}

TEST_F(LayoutEndToEndTest, WithoutScriptOrDisplayNothingIsShownOrSent) {
  Outcome r = Shell(kPsdriver + " properties --printer DEMO");
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, "no reply\npsdlg exit status 1\n") << r.err;
  EXPECT_TRUE(Has(r.err, "psdlg: no display")) << r.err;
}

}  // namespace
