// Names that differ only in case, through psdriver's registry and printer
// commands: the registry treats them as the same name, so do the messages
// and the printers' files.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/ShellCommand.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;

namespace {

// The trailing space lets Psdriver append its arguments directly; PSDLG_BINARY_DIR and
// PSDLG_SOURCE_DIR must be defined when the test is built.
const std::string kPsdriver = std::string(PSDLG_BINARY_DIR) + "/psdriver/psdriver ";
const std::string kExamples = std::string(PSDLG_SOURCE_DIR) + "/examples";

class NameCaseTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Stops the test before any psdriver run when the temporary folder could not be made; the
    // variable is overwritten so every psdriver child uses this test's registry file.
    ASSERT_FALSE(dir_.path().empty());
    ::setenv("PSDLG_REGISTRY", dir_.File("registry.sqlite").c_str(), 1);
  }
  // Unsets the variable so later tests in the same process do not inherit this test's registry.
  void TearDown() override { ::unsetenv("PSDLG_REGISTRY"); }
  // Runs psdriver; returns its exit status, output and errors in output_.
  int Psdriver(const std::string& args) {
    // Stderr is merged into stdout, so error messages are checked through output_ together with
    // normal output.
    test_support::Outcome r = test_support::RunShell(kPsdriver + args + " 2>&1");
    output_ = r.out;
    return r.status;
  }
  std::vector<std::string> PrinterFolders() const {
    std::vector<std::string> names;
    // The error_code overload means a printers folder that does not exist gives an empty list
    // rather than an exception, which is what the removal check relies on.
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(dir_.File("printers"), ec)) names.push_back(e.path().filename());
    return names;
  }
  test_support::TempDir dir_{"name-case"};
  std::string output_;
};

}  // namespace

TEST_F(NameCaseTest, RegShowPrintsTheStoredCaseAndErrorsNameTheRootOnce) {
  // The key is imported with mixed case, so the stored case differs from every spelling looked up
  // below.
  std::ofstream(dir_.File("in.reg")) << "REGEDIT4\n[HKEY_LOCAL_MACHINE\\Software\\Halvor\\Demo]\n\"v\"=\"1\"\n";
  ASSERT_EQ(0, Psdriver("reg import " + dir_.File("in.reg"))) << output_;
  // Three spellings: no root, the short root in capitals, and the full root, each in a different
  // case from the stored key.
  for (const char* typed : {"software\\HALVOR\\demo", "HKLM\\SOFTWARE\\halvor\\DEMO",
                            "HKEY_LOCAL_MACHINE\\Software\\Halvor\\Demo"}) {
    ASSERT_EQ(0, Psdriver(std::string("reg show '") + typed + "'")) << output_;
    // rfind with position 0 only matches at the start, so the output must begin with the key
    // header in its stored case.
    EXPECT_EQ(0u, output_.rfind("[HKEY_LOCAL_MACHINE\\Software\\Halvor\\Demo]\n", 0)) << typed << ": " << output_;
  }
  // A short root in lower case, the full root, and no root at all; each error must name the full
  // root exactly once.
  for (const char* command : {"reg show 'hklm\\Nowhere\\x'", "reg export 'HKEY_LOCAL_MACHINE\\Nowhere\\x'",
                              "reg show 'Nowhere\\x'"}) {
    EXPECT_EQ(1, Psdriver(command)) << output_;
    EXPECT_NE(std::string::npos, output_.find("HKEY_LOCAL_MACHINE\\Nowhere\\x")) << command << ": " << output_;
    EXPECT_EQ(std::string::npos, output_.find("HKEY_LOCAL_MACHINE\\hklm")) << output_;
    EXPECT_EQ(std::string::npos, output_.find("HKEY_LOCAL_MACHINE\\HKEY_LOCAL_MACHINE")) << output_;
  }
}

TEST_F(NameCaseTest, PrinterAddedAgainInAnotherCaseKeepsOneFolderAndRemoveLeavesNone) {
  // The leading space lets this string be appended straight after the printer name.
  const std::string ppd = " --ppd " + kExamples + "/KVXCL24.ppd --address 10.0.0.1";
  ASSERT_EQ(0, Psdriver("printer add demo" + ppd)) << output_;
  ASSERT_EQ(0, Psdriver("printer add DEMO" + ppd)) << output_;
  // The second add in another case reuses the folder named in the first add's case.
  EXPECT_EQ((std::vector<std::string>{"demo"}), PrinterFolders());
  // A file the sheet or the user left in the folder goes with it.
  std::ofstream(dir_.File("printers/demo/notes.txt")) << "x";
  // Removal uses a third spelling and must still delete the folder along with the extra file.
  ASSERT_EQ(0, Psdriver("printer remove Demo")) << output_;
  EXPECT_EQ((std::vector<std::string>{}), PrinterFolders());
}
