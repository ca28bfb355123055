// psdlg in a real window: psdriver starts it on the demo printer, every page
// of the sheet is photographed, and a user working the Layout page through
// real X input (xdotool) gets the record they chose back at the driver.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "resources/Dialogs.h"
#include "support/TempDir.h"
#include "support/Watchdog.h"
#include "x11/X11Support.h"

namespace {

using x11_test::PxX;
using x11_test::PxY;
using x11_test::ReadFile;
using x11_test::WaitForFile;
using x11_test::Xdotool;

using namespace std::chrono_literals;

TEST(PsdlgSheet, DemoPrinterPagesAndALayoutChoiceThroughRealInput) {
  test_support::Watchdog watchdog(std::chrono::seconds(120));
  std::string why;
  if (x11_test::SharedDisplay(&why).empty()) GTEST_SKIP() << "no X server for real-window tests: " << why;
  const std::string bin = PSDLG_BINARY_DIR;
  const std::string psdriver = bin + "/psdriver/psdriver";
  ASSERT_TRUE(std::filesystem::exists(psdriver)) << psdriver;

  test_support::TempDir dir("psdlg-x11");
  ASSERT_FALSE(dir.path().empty());
  const std::string registry = dir.File("registry.db"), dde = dir.File("dde"), frame = dir.File("first-frame"),
                    out = dir.File("out.txt");
  ASSERT_EQ(mkdir(dde.c_str(), 0700), 0);
  setenv("PSDLG_REGISTRY", registry.c_str(), 1);
  setenv("PSDLG_DDE_DIR", dde.c_str(), 1);  // a private service name space: no clash with other runs
  setenv("PSDLG_FIRST_FRAME_FILE", frame.c_str(), 1);
  unsetenv("PSDLG_UI");
  unsetenv("PSDLG_SCRIPT");
  ASSERT_EQ(x11_test::Run({"sh", std::string(PSDLG_SOURCE_DIR) + "/examples/demo-setup.sh", psdriver, registry}), 0);

  int driver = x11_test::Start(
      {"sh", "-c", "exec \"$0\" properties --printer DEMO --diff > \"$1\" 2>&1", psdriver, out});
  ASSERT_GT(driver, 0);
  ASSERT_TRUE(WaitForFile(frame, 30s)) << "the sheet never reached the screen; psdriver said: " << ReadFile(out);
  std::string ids;
  ASSERT_EQ(Xdotool({"search", "--sync", "--onlyvisible", "--name", "."}, &ids), 0);
  std::string id = ids.substr(0, ids.find('\n'));
  ASSERT_FALSE(id.empty());
  ASSERT_EQ(Xdotool({"windowfocus", "--sync", id}), 0);
  std::string geometry;
  ASSERT_EQ(Xdotool({"getwindowgeometry", "--shell", id}, &geometry), 0);
  int wx = 0, wy = 0;
  for (std::istringstream lines(geometry); std::getline(lines, geometry);) {
    if (geometry.rfind("X=", 0) == 0) wx = std::stoi(geometry.substr(2));
    if (geometry.rfind("Y=", 0) == 0) wy = std::stoi(geometry.substr(2));
  }

  // Every page: the sheet is as large as its largest page plus its frame.
  const std::vector<std::pair<int, std::string>> pages = {
      {resources::kLayoutPage, "layout"}, {resources::kPaperPage, "papier"},  {resources::kFeaturesPage, "funktionen"},
      {resources::kOverlayPage, "ueberlagerung"}, {resources::kFontsPage, "schriftart"}, {resources::kAboutPage, "info"}};
  int cx = 0, cy = 0;
  for (const auto& [pageId, name] : pages) {
    cx = std::max(cx, resources::Dialog(pageId).cx);
    cy = std::max(cy, resources::Dialog(pageId).cy);
  }
  for (size_t i = 0; i < pages.size(); ++i) {
    std::this_thread::sleep_for(400ms);
    auto shot = x11_test::Screenshot(std::stoul(id), "psdlg-demo-" + std::to_string(i + 1) + "-" + pages[i].second);
    SCOPED_TRACE(shot.png);
    ASSERT_TRUE(shot.ok) << shot.error;
    EXPECT_EQ(shot.width, PxX(7) + PxX(cx) + PxX(7));
    EXPECT_EQ(shot.height, PxY(21) + PxY(cy) + PxY(7) + PxY(14) + PxY(7));
    EXPECT_GE(shot.colours, 3);
    EXPECT_GT(shot.dark, 0.003);
    ASSERT_EQ(Xdotool({"key", "ctrl+Tab"}), 0);  // the next page; after the last, Layout again
  }
  std::this_thread::sleep_for(400ms);

  // Layout page: "Querformat", then the pages-per-sheet list one item down
  // ("1" to "2"), then Enter for OK.
  auto at = [&](int xdu, int ydu, int dx, int dy) {
    return std::vector<std::string>{"mousemove", "--sync", std::to_string(wx + PxX(7 + xdu) + dx),
                                    std::to_string(wy + PxY(21 + ydu) + dy), "click", "1", "sleep", "0.3"};
  };
  ASSERT_EQ(Xdotool(at(14, 33, 6, 8)), 0);   // radio button 1001
  ASSERT_EQ(Xdotool(at(14, 146, 40, 10)), 0);  // drop-down list 1006 opens
  ASSERT_EQ(Xdotool({"key", "--delay", "150", "Down", "Return"}), 0);
  std::this_thread::sleep_for(300ms);
  x11_test::Screenshot(std::stoul(id), "psdlg-demo-layout-chosen");
  ASSERT_EQ(Xdotool({"key", "Return"}), 0);

  EXPECT_EQ(x11_test::Reap(driver), 0);
  std::string reply = ReadFile(out);
  EXPECT_NE(reply.find("OK"), std::string::npos) << reply;
  EXPECT_NE(reply.find("orientation=2\n"), std::string::npos) << reply;
  EXPECT_NE(reply.find("pagesPerSheet=2\n"), std::string::npos) << reply;
}

}  // namespace
