// The record psdriver sends for a registered printer, end to end: psdriver
// and psdlg run as real processes over the link with a headless UI script,
// against the demo printers in a private registry.
#include <sys/wait.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include <gtest/gtest.h>

#include "platform/registry/Registry.h"
#include "support/ShellCommand.h"
#include "support/ShellCommand.h"
#include "support/TempDir.h"

namespace reg = platform::registry;

namespace {

const std::string kPsdriver = std::string(PSDLG_BINARY_DIR) + "/psdriver/psdriver";
const std::string kExamples = std::string(PSDLG_SOURCE_DIR) + "/examples";
// The data key of the DEMO printer registered by the demo setup script.
const char* const kDemoData = "System\\CurrentControlSet\\Control\\Print\\Printers\\DEMO\\PrinterDriverData";

using test_support::Outcome;

class PrinterSettingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(dir_.path().empty());
    registry_ = dir_.File("registry.sqlite");
    // Each test starts from a new registry holding the demo printers, DEMO and DEMOMONO among
    // them.
    Outcome setup = Shell("sh " + kExamples + "/demo-setup.sh " + kPsdriver + " " + registry_);
    ASSERT_EQ(setup.status, 0) << setup.out << setup.err;
  }
  void TearDown() override { reg::SetRegistryDatabase(""); }

  Outcome Shell(const std::string& command) {
    reg::CloseRegistryDatabase();  // the child processes open their own
    std::string errFile = dir_.File("stderr");
    // The three UI variables are removed from the child's environment, and the registry and link
    // folder point into this test's folder; stderr goes through errFile so it is returned
    // separately.
    return test_support::RunShell(
        "env -u PSDLG_UI -u PSDLG_SCRIPT -u DISPLAY PSDLG_REGISTRY=" + registry_ + " PSDLG_DDE_DIR=" + dir_.File("dde") +
            " " + command,
        errFile);
  }

  // psdriver properties for a printer, closing the sheet with `ending`.
  Outcome Properties(const std::string& options, const std::string& ending = "ok",
                     const std::string& printer = "DEMO") {
    // The script is one line, the word that closes the sheet; each call overwrites it.
    std::string script = dir_.File("script");
    std::ofstream(script) << ending << "\n";
    return Shell(kPsdriver + " properties --printer " + printer + " --script " + script + " " + options);
  }

  // Opens the test's registry in this process (for writing a value directly).
  void UseRegistry() { reg::SetRegistryDatabase(registry_); }

  test_support::TempDir dir_{"psdriver-settings"};
  std::string registry_;
};

// The newlines on both sides make only whole lines match, so "copies=1" does not match
// "copies=10"; a line at the very start of the text cannot match.
bool Has(const std::string& text, const std::string& line) { return text.find("\n" + line + "\n") != std::string::npos; }

TEST_F(PrinterSettingsTest, FirstRecordHasTheDefaultsThePpdAndTheRegistration) {
  Outcome r = Properties("--dump");
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  // The output begins with the sheet's result and psdlg's exit status, followed by the dumped
  // fields.
  ASSERT_EQ(r.out.rfind("OK\npsdlg exit status 0\n", 0), 0u) << r.out << r.err;
  // Custom limits traced: 210 points times 254/72 gives 741 tenths of a millimetre, and 595 points
  // gives 209.9 mm.
  const char* const expected[] = {
      "printerName=\"DEMO\"", "modelName=\"HALVOR-KVX CL2400\"", "showPrinterPages=0",
      // reset values
      "orientation=1", "duplexMode=1", "pagesPerSheet=1", "paperSource=7", "copies=1", "scaling=100",
      "colorSetCode=1", "colorSetName=\"AutoCustomColor\"", "iccMatching=1", "rgbSource=101", "eodPosition=2",
      "overlayFirst=1", "overlayCycle=1", "watermarkCode=1", "watermarkName=\"Kein\"", "watermarkText=\"Wasserzeichen\"",
      "watermarkFont=\"Courier New\"", "watermarkSize=72", "watermarkAngle=45", "fontDownloadFormat=1",
      "useFontSubstitution=1",
      "paletteColors=255,65280,16711680,0,16777215,192,128,64,4210943,8421631,12632319,12632256,8421504,4210752,"
      "12582912,8388608",
      // the PPD's defaults (A4, plain paper, upper bin, 600 dpi)
      "colorDevice=1", "paperSize=9", "mediaType=1", "outputBin=1", "resolutionCode=2", "resolutionDpi=600", "staple=0",
      // custom paper: the PPD's limits (210..612 x 396..1008 points), A4 in millimetres
      "customMinWidth=741", "customMaxWidth=2159", "customMinHeight=1397", "customMaxHeight=3556",
      "customWidth=209.9", "customHeight=297", "customUnit=1", "feedDirection=9",
  };
  for (const char* line : expected) EXPECT_TRUE(Has(r.out, line)) << line << "\n" << r.out;
}

TEST_F(PrinterSettingsTest, RegisteredResolutionAndPrinterPagesFlag) {
  // A monochrome PPD added with --resolution 1200 and no address.
  Outcome add = Shell(kPsdriver + " printer add HIRES --ppd " + kExamples + "/KVXML16.ppd --resolution 1200");
  ASSERT_EQ(add.status, 0) << add.err;
  Outcome r = Properties("--printer-pages --dump", "ok", "HIRES");
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  // 1200 dpi is code 3, as in the queue option table.
  EXPECT_TRUE(Has(r.out, "resolutionCode=3")) << r.out;
  EXPECT_TRUE(Has(r.out, "resolutionDpi=1200")) << r.out;
  EXPECT_TRUE(Has(r.out, "showPrinterPages=1")) << r.out;
  // The flag belongs to the request, not to the kept record.
  r = Properties("--dump", "ok", "HIRES");
  EXPECT_TRUE(Has(r.out, "showPrinterPages=0")) << r.out;
}

TEST_F(PrinterSettingsTest, OkKeepsTheRecordCancelDoesNotAndSetAppliesOnTop) {
  // An OK run keeps the record with the two values set.
  ASSERT_EQ(Properties("--set copies=3 --set orientation=2").status, 0);
  Outcome r = Properties("--set copies=7", "cancel");
  // Cancel gives exactly this output, with no dump, and must not keep copies=7.
  ASSERT_EQ(r.out, "Cancel\npsdlg exit status 0\n") << r.err;

  r = Properties("--dump");
  EXPECT_TRUE(Has(r.out, "copies=3")) << r.out;
  EXPECT_TRUE(Has(r.out, "orientation=2")) << r.out;
  // --set applies on top of the kept record, so copies=3 remains alongside the new scaling.
  r = Properties("--set scaling=150 --dump");
  EXPECT_TRUE(Has(r.out, "copies=3")) << r.out;
  EXPECT_TRUE(Has(r.out, "scaling=150")) << r.out;

  // Another printer keeps its own record.
  r = Properties("--dump", "ok", "DEMOMONO");
  EXPECT_TRUE(Has(r.out, "copies=1")) << r.out;
  EXPECT_TRUE(Has(r.out, "printerName=\"DEMOMONO\"")) << r.out;
}

TEST_F(PrinterSettingsTest, AKeptValueThatIsNoRecordGivesTheFirstRecordAndAWarning) {
  ASSERT_EQ(Properties("--set copies=3").status, 0);
  UseRegistry();
  {
    reg::RegKey data;
    ASSERT_EQ(data.Open(kDemoData, reg::RegAccess::Full), reg::kRegOk);
    // 100 bytes replace the kept value, which is shorter than a record.
    ASSERT_EQ(data.SetBinary("psdriver Settings", std::string(100, '\x01')), reg::kRegOk);
  }
  Outcome r = Properties("--dump");
  ASSERT_EQ(r.status, 0) << r.err;
  // The first record is used instead of copies=3, and a warning is written to stderr.
  EXPECT_TRUE(Has(r.out, "copies=1")) << r.out;
  EXPECT_NE(r.err.find("not a 1246-byte record"), std::string::npos) << r.err;
  // That OK replaced the bad value.
  UseRegistry();
  reg::RegKey data;
  ASSERT_EQ(data.Open(kDemoData, reg::RegAccess::Read), reg::kRegOk);
  std::uint32_t type = 0;
  std::string bytes;
  EXPECT_EQ(data.QueryValue("psdriver Settings", type, bytes), reg::kRegOk);
  // The OK run stored a full record in place of the short value.
  EXPECT_EQ(bytes.size(), 1246u);
}

}  // namespace
