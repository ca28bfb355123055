// The Overlay page and the watermark editor in a real window: psdriver starts
// psdlg on the demo printer with a stored watermark profile, the page and the
// editor are photographed, and an angle typed through real X input and saved
// comes back to the driver.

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
using x11_test::XWindow;
using x11_test::FindWindow;
using x11_test::ClickAt;

using namespace std::chrono_literals;

TEST(OverlayWindow, PageAndEditorOnScreenAndAnAngleSavedThroughRealInput) {
  test_support::Watchdog watchdog(std::chrono::seconds(150));
  std::string why;
  if (x11_test::SharedDisplay(&why).empty()) GTEST_SKIP() << "no X server for real-window tests: " << why;
  x11_test::DemoSheet demo("psdlg-x11-overlay");
  ASSERT_TRUE(demo.Prepare(why)) << why;
  const std::string psdriver = demo.Psdriver(), seed = demo.Dir().File("seed.script");

  // A stored profile, added by a scripted run.
  std::ofstream(seed) << "page \"\xC3\x9C" "berlagerung\"\nclick 1082\ntype 1360 \"Hausmarke\"\n"
                         "type 1361 \"STRENG VERTRAULICH\"\nselect 1368 \"Blau\"\nok\nok\n";
  std::string seeded;
  ASSERT_EQ(x11_test::Run({psdriver, "properties", "--printer", "DEMO", "--script", seed}, &seeded), 0) << seeded;

  const XWindow sheet = demo.Start(
      "--set optionalDisk=1 --set overlayAllPages.enabled=1 --set overlayComplex.enabled=1 --set overlayFirst=2 "
      "--set overlayCycle=3 --set watermarkCode=8 --set watermarkName=Hausmarke --dump",
      why);
  ASSERT_FALSE(sheet.id.empty()) << why;
  for (int i = 0; i < 3; ++i) ASSERT_EQ(Xdotool({"key", "--delay", "200", "ctrl+Tab"}), 0);
  std::this_thread::sleep_for(500ms);
  auto page = x11_test::Screenshot(std::stoul(sheet.id), "psdlg-overlay-106");
  ASSERT_TRUE(page.ok) << page.error;
  EXPECT_GE(page.colours, 3);
  EXPECT_GT(page.dark, 0.003);

  // "Bearbeiten" opens the editor on the stored profile.
  ASSERT_EQ(Xdotool(ClickAt(sheet, 7 + 15, 21 + 186, 20, 8)), 0);
  XWindow editor = FindWindow("^Wasserzeichen$");
  ASSERT_FALSE(editor.id.empty()) << "the editor did not open";
  std::this_thread::sleep_for(500ms);
  auto dialog = x11_test::Screenshot(std::stoul(editor.id), "psdlg-watermark-115");
  ASSERT_TRUE(dialog.ok) << dialog.error;
  EXPECT_EQ(dialog.width, PxX(resources::Dialog(resources::kWatermarkDialog).cx));
  EXPECT_EQ(dialog.height, PxY(resources::Dialog(resources::kWatermarkDialog).cy));
  EXPECT_GT(dialog.dark, 0.003);

  // The angle: into its edit, all of it replaced by 30, then "Speichern".
  ASSERT_EQ(Xdotool(ClickAt(editor, 165, 85, 10, 8)), 0);
  ASSERT_EQ(Xdotool({"key", "--delay", "100", "ctrl+a", "BackSpace", "3", "0"}), 0);
  std::this_thread::sleep_for(300ms);
  x11_test::Screenshot(std::stoul(editor.id), "psdlg-watermark-115-angle");
  ASSERT_EQ(Xdotool(ClickAt(editor, 7, 236, 20, 8)), 0);
  std::this_thread::sleep_for(500ms);
  x11_test::Screenshot(std::stoul(sheet.id), "psdlg-overlay-106-saved");
  // The sheet's OK button: first of OK, Cancel, Help (50 x 14 units, 4 apart)
  // in the bottom right corner (the focus is on "Bearbeiten", so no Enter).
  std::vector<std::string> ok = {"mousemove", "--sync",
                                 std::to_string(sheet.x + page.width - PxX(7) - 3 * PxX(50) - 2 * PxX(4) + PxX(25)),
                                 std::to_string(sheet.y + page.height - PxY(7) - PxY(7)), "click", "1"};
  ASSERT_EQ(Xdotool(ok), 0);

  EXPECT_EQ(demo.Reap(), 0);
  std::string reply = demo.Output();
  EXPECT_NE(reply.find("OK"), std::string::npos) << reply;
  EXPECT_NE(reply.find("\nwatermarkName=\"Hausmarke\"\n"), std::string::npos) << reply;
  EXPECT_NE(reply.find("\nwatermarkText=\"STRENG VERTRAULICH\"\n"), std::string::npos) << reply;
  EXPECT_NE(reply.find("\nwatermarkAngle=30\n"), std::string::npos) << reply;
  EXPECT_NE(reply.find("\nwatermarkColor=4\n"), std::string::npos) << reply;
  // The two rows ticked without a file name are switched off when the page
  // is left; the complex row's numbers go back to 1.
  EXPECT_NE(reply.find("\noverlayAllPages.enabled=0\n"), std::string::npos) << reply;
  EXPECT_NE(reply.find("\noverlayComplex.enabled=0\n"), std::string::npos) << reply;
  EXPECT_NE(reply.find("\noverlayFirst=1\n"), std::string::npos) << reply;
  // psdlg ends cleanly after showing the face list in the real window.
  EXPECT_NE(reply.find("psdlg exit status 0\n"), std::string::npos) << reply;
}

}  // namespace
