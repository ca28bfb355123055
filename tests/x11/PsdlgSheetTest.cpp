// psdlg in a real window: psdriver starts it on the demo printer, every page
// of the sheet is photographed, and a user working the Layout page through
// real X input (xdotool) gets the record they chose back at the driver.
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "resources/Dialogs.h"
#include "support/TempDir.h"
#include "support/Watchdog.h"
#include "x11/DemoSheet.h"
#include "x11/X11Support.h"

namespace {

using x11_test::PxX;
using x11_test::PxY;
using x11_test::Xdotool;

using namespace std::chrono_literals;

TEST(PsdlgSheet, DemoPrinterPagesAndALayoutChoiceThroughRealInput) {
  test_support::Watchdog watchdog(std::chrono::seconds(120));
  std::string why;
  if (x11_test::SharedDisplay(&why).empty()) GTEST_SKIP() << "no X server for real-window tests: " << why;
  x11_test::DemoSheet demo("psdlg-x11");
  ASSERT_TRUE(demo.Prepare(why)) << why;
  const x11_test::XWindow sheet = demo.Start("--diff", why);
  ASSERT_FALSE(sheet.id.empty()) << why;
  const std::string& id = sheet.id;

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
  // A point of the page: its client area starts 7 x 21 dialog units into the sheet.
  auto at = [&](int xdu, int ydu, int dx, int dy) { return x11_test::ClickAt(sheet, 7 + xdu, 21 + ydu, dx, dy, "0.3"); };
  ASSERT_EQ(Xdotool(at(14, 33, 6, 8)), 0);   // radio button 1001
  ASSERT_EQ(Xdotool(at(14, 146, 40, 10)), 0);  // drop-down list 1006 opens
  ASSERT_EQ(Xdotool({"key", "--delay", "150", "Down", "Return"}), 0);
  std::this_thread::sleep_for(300ms);
  x11_test::Screenshot(std::stoul(id), "psdlg-demo-layout-chosen");
  ASSERT_EQ(Xdotool({"key", "Return"}), 0);

  EXPECT_EQ(demo.Reap(), 0);
  std::string reply = demo.Output();
  EXPECT_NE(reply.find("OK"), std::string::npos) << reply;
  EXPECT_NE(reply.find("orientation=2\n"), std::string::npos) << reply;
  EXPECT_NE(reply.find("pagesPerSheet=2\n"), std::string::npos) << reply;
}

}  // namespace
