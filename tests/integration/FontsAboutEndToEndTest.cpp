// The Fonts and Info pages end to end: psdriver plays the driver for the demo
// printer (examples/demo-setup.sh, private registry), psdlg runs the sheet
// with a UI script, and the record that comes back and the printer's
// registry data are checked. Real processes, the real link, the real PPD.
#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include <gtest/gtest.h>

#include "support/ShellCommand.h"
#include "support/TempDir.h"

namespace {

const std::string kPsdriver = std::string(PSDLG_BINARY_DIR) + "/psdriver/psdriver";
const std::string kSetup = std::string(PSDLG_SOURCE_DIR) + "/examples/demo-setup.sh";
const std::string kDriverData = "'System\\CurrentControlSet\\Control\\Print\\Printers\\DEMO\\PrinterDriverData'";

class FontsAboutEndToEndTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(dir_.path().empty());
    ASSERT_EQ(mkdir(dir_.File("dde").c_str(), 0700), 0);
    ASSERT_EQ(Shell("sh " + kSetup + " " + kPsdriver + " " + dir_.File("registry.sqlite")), 0) << out_;
  }

  // Runs a command with the test's registry and its own DDE name space, no
  // inherited UI settings; keeps standard output and error in out_.
  int Shell(const std::string& command) {
    test_support::Outcome r = test_support::RunShell(
        "env -u PSDLG_UI -u PSDLG_SCRIPT -u DISPLAY PSDLG_REGISTRY=" + dir_.File("registry.sqlite") +
        " PSDLG_DDE_DIR=" + dir_.File("dde") + " " + command + " 2>&1");
    out_ = r.out;
    return r.status;
  }

  int Properties(const std::string& script, const std::string& options) {
    std::string path = dir_.File("script");
    std::ofstream(path) << script;
    return Shell(kPsdriver + " properties --printer DEMO --script " + path + " " + options + " --dump");
  }

  bool Has(const std::string& text) const { return out_.find(text) != std::string::npos; }

  test_support::TempDir dir_{"psdlg-fonts-e2e"};
  std::string out_;
};

TEST_F(FontsAboutEndToEndTest, ResetOnTheInfoPageReachesTheDriverAndTheFontsPage) {
  ASSERT_EQ(Properties("page \"Info\"\n"
                       "click 1102\n"
                       "page \"Schriftart\"\n"
                       "expect 1122 checked\n"
                       "expect 1120 selected \"Adobe (Typ 1)\"\n"
                       "ok\n",
                       "--set copies=5 --set orientation=2 --set useFontSubstitution=0 --set fontDownloadFormat=2"),
            0)
      << out_;
  for (const char* line : {"copies=1\n", "orientation=1\n", "paperSize=9\n", "fontDownloadFormat=1\n",
                           "useFontSubstitution=1\n", "watermarkName=\"Kein\"\n",
                           "watermarkFont=\"Courier New\"\n", "watermarkSize=72\n"})
    EXPECT_TRUE(Has(line)) << line << out_;
  // The default table is in place: the demo printer's has 332 bytes.
  ASSERT_EQ(Shell(kPsdriver + " reg show " + kDriverData), 0) << out_;
  EXPECT_TRUE(Has("\"FontSub\" REG_BINARY (332 bytes)")) << out_;
}

TEST_F(FontsAboutEndToEndTest, FontsPageChoicesReachTheDriverAndTheRegistry) {
  ASSERT_EQ(Properties("page \"Schriftart\"\n"
                       "expect 1121 checked\n"
                       "expect 1124 disabled\n"
                       "click 1122\n"
                       "select 1120 \"TrueType (Typ 42)\"\n"
                       "choose 1123 \"Liberation Sans\"\n"
                       "choose 1124 \"Times-Roman\"\n"
                       "ok\n",
                       "--set useFontSubstitution=0 --set fontDownloadFormat=0"),
            0)
      << out_;
  EXPECT_TRUE(Has("fontDownloadFormat=2\n")) << out_;
  EXPECT_TRUE(Has("useFontSubstitution=1\n")) << out_;
  // The default table, copied on the first visit (332 bytes), with the new
  // pair "Liberation Sans", "Times-Roman" before its final NUL.
  ASSERT_EQ(Shell(kPsdriver + " reg show " + kDriverData), 0) << out_;
  EXPECT_TRUE(Has("\"FontSub\" REG_BINARY (360 bytes)")) << out_;
}

}  // namespace
