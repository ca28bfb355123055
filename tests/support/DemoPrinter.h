// The demo printer of examples/demo-setup.sh in a private registry, for the
// tests that run psdriver and psdlg as a user does: real processes, the real
// link, the real registry file. Each test gets its own registry and its own
// DDE name space, so tests running at the same time never reach each other's
// psdlg, and no UI settings are inherited from the environment.
#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "support/ShellCommand.h"
#include "support/TempDir.h"

namespace test_support {

inline const std::string kPsdriver = std::string(PSDLG_BINARY_DIR) + "/psdriver/psdriver";
inline const std::string kDemoSetup = std::string(PSDLG_SOURCE_DIR) + "/examples/demo-setup.sh";
inline const std::string kDemoDriverDataKey =
    "System\\CurrentControlSet\\Control\\Print\\Printers\\DEMO\\PrinterDriverDa"
    "ta";

// The whole file (binary); empty when it cannot be read.
inline std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

class DemoPrinterTest : public ::testing::Test {
 protected:
  explicit DemoPrinterTest(const char* prefix) : dir_(prefix) {}

  // Registers the demo printer in the test's registry.
  void SetUp() override {
    ASSERT_FALSE(dir_.path().empty());
    registry_ = dir_.File("registry.sqlite");
    Outcome setup = Shell("sh " + kDemoSetup + " " + kPsdriver + " " + registry_);
    ASSERT_EQ(setup.status, 0) << setup.out << setup.err;
  }

  // Runs a command with the test's registry and DDE name space; standard
  // error comes back in `err`.
  Outcome Shell(const std::string& command) {
    return RunShell("env -u PSDLG_UI -u PSDLG_SCRIPT -u DISPLAY PSDLG_REGISTRY=" + registry_ +
                        " PSDLG_DDE_DIR=" + dir_.File("dde") + " " + command,
                    dir_.File("stderr"));
  }

  // `psdriver properties` for `printer` with a UI script and extra options.
  Outcome Properties(const std::string& script, const std::string& options = "", const std::string& printer = "DEMO") {
    std::string path = dir_.File("script-" + std::to_string(++scripts_));
    std::ofstream(path) << script;
    return Shell(kPsdriver + " properties --printer " + printer + " --script " + path + " " + options);
  }

  // `psdriver reg show` of the demo printer's driver data.
  Outcome DriverData() { return Shell(kPsdriver + " reg show '" + kDemoDriverDataKey + "'"); }

  TempDir dir_;
  std::string registry_;
  int scripts_ = 0;
};

}  // namespace test_support
