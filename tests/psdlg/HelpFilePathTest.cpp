// Where psdlg finds its help file: beside the program in the build tree, in
// the data folder of an installed tree.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "psdlg/DriverApp.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;

namespace {

TEST(HelpFilePathTest, BesideTheProgramElseTheInstalledDataFolder) {
  test_support::TempDir dir("psdlg-help");
  ASSERT_FALSE(dir.path().empty());
  const std::string program = dir.File("bin/psdlg");
  fs::create_directories(dir.File("bin"));
  fs::create_directories(dir.File("share/psdlg"));
  const std::string beside = dir.File("bin/psdlg.html"), installed = dir.File("share/psdlg/psdlg.html");

  // Neither present: the path beside the program.
  EXPECT_EQ(CDriverApp::HelpFilePathFor(program), beside);
  std::ofstream(installed) << "<html></html>";
  EXPECT_EQ(CDriverApp::HelpFilePathFor(program), installed);
  // A file beside the program comes first.
  std::ofstream(beside) << "<html></html>";
  EXPECT_EQ(CDriverApp::HelpFilePathFor(program), beside);
}

}  // namespace
