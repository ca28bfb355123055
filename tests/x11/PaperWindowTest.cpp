// The Paper page and its two dialogs in a real window: psdriver starts psdlg
// on the demo printer with the custom paper size chosen, real X input
// (xdotool) opens the page, the advanced paper management dialog and the
// custom paper size dialog, each is photographed, and the record comes back
// to the driver with the size the user left alone.
#include <unistd.h>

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
using x11_test::ClickAt;
using x11_test::FindWindow;
using x11_test::Xdotool;

using namespace std::chrono_literals;

TEST(PaperWindow, PageAndBothDialogsThroughRealInput) {
  test_support::Watchdog watchdog(std::chrono::seconds(120));
  std::string why;
  if (x11_test::SharedDisplay(&why).empty()) GTEST_SKIP() << "no X server for real-window tests: " << why;
  x11_test::DemoSheet demo("psdlg-x11-paper");
  ASSERT_TRUE(demo.Prepare(why)) << why;
  const x11_test::XWindow sheet = demo.Start(
      "--set paperSize=257 --set paperSource=257 --set mediaType=1 --set outputBin=1 --set coverPageEnabled=1 "
      "--set coverPageSource=7 --set customMinWidth=762 --set customMaxWidth=2159 --set customMinHeight=1397 "
      "--set customMaxHeight=3556 --set customWidth=210 --set customHeight=297 --set customUnit=1 "
      "--set feedDirection=9 --dump",
      why);
  ASSERT_FALSE(sheet.id.empty()) << why;
  // A point of the page: its client area starts 7 x 21 dialog units into the sheet.
  auto at = [&](int xdu, int ydu, int dx, int dy) { return ClickAt(sheet, 7 + xdu, 21 + ydu, dx, dy); };

  // The Paper page, second tab.
  ASSERT_EQ(Xdotool({"key", "ctrl+Tab"}), 0);
  std::this_thread::sleep_for(500ms);
  auto page = x11_test::Screenshot(std::stoul(sheet.id), "paper-104-page");
  ASSERT_TRUE(page.ok) << page.error;
  EXPECT_GE(page.colours, 3);
  EXPECT_GT(page.dark, 0.003);

  // "Erweitertes Papiermanagement" (1024) opens dialog 121.
  ASSERT_EQ(Xdotool(at(7, 130, 30, 7)), 0);
  const std::string advanced = FindWindow("Erweitertes Papiermanagement").id;
  ASSERT_FALSE(advanced.empty()) << demo.Output();
  std::this_thread::sleep_for(400ms);
  auto shot121 = x11_test::Screenshot(std::stoul(advanced), "paper-121-advanced");
  ASSERT_TRUE(shot121.ok) << shot121.error;
  EXPECT_EQ(shot121.width, PxX(resources::Dialog(resources::kAdvancedPaperDialog).cx));
  EXPECT_GT(shot121.dark, 0.003);
  ASSERT_EQ(Xdotool({"key", "Escape"}), 0);
  std::this_thread::sleep_for(400ms);

  // "Konfigurieren" (1026), shown for the custom size, opens dialog 192.
  ASSERT_EQ(Xdotool({"windowfocus", "--sync", sheet.id}), 0);
  ASSERT_EQ(Xdotool(at(184, 16, 20, 7)), 0);
  const std::string custom = FindWindow("benutzerdefiniertes").id;
  ASSERT_FALSE(custom.empty()) << demo.Output();
  std::this_thread::sleep_for(400ms);
  auto shot192 = x11_test::Screenshot(std::stoul(custom), "paper-192-custom-size");
  ASSERT_TRUE(shot192.ok) << shot192.error;
  EXPECT_EQ(shot192.width, PxX(resources::Dialog(resources::kCustomPaperDialog).cx));
  EXPECT_GT(shot192.dark, 0.003);
  ASSERT_EQ(Xdotool({"key", "Escape"}), 0);
  std::this_thread::sleep_for(400ms);

  // The sheet's OK button, the first of the three right-aligned below the
  // page (Enter would press Konfigurieren, which has the focus).
  ASSERT_EQ(Xdotool({"windowfocus", "--sync", sheet.id}), 0);
  const int okLeft = page.width - PxX(7) - 3 * PxX(50) - 2 * PxX(4);
  const int okTop = page.height - PxY(7) - PxY(14);
  ASSERT_EQ(Xdotool({"mousemove", "--sync", std::to_string(sheet.x + okLeft + 20), std::to_string(sheet.y + okTop + 8), "click",
                     "1"}),
            0);
  EXPECT_EQ(demo.Reap(), 0);
  std::string reply = demo.Output();
  EXPECT_EQ(reply.rfind("OK\n", 0), 0u) << reply;
  for (const char* line : {"\npaperSize=257\n", "\npaperSource=257\n", "\ncoverPageEnabled=1\n",
                           "\ncustomWidth=210\n", "\ncustomUnit=1\n", "\nduplexMode=1\n"})
    EXPECT_NE(reply.find(line), std::string::npos) << line << reply;
}

}  // namespace
