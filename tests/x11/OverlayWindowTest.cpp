// The Overlay page and the watermark editor in a real window: psdriver starts
// psdlg on the demo printer with a stored watermark profile, the page and the
// editor are photographed, and an angle typed through real X input and saved
// comes back to the driver.
#include <sys/stat.h>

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
using x11_test::XWindow;
using x11_test::FindWindow;
using x11_test::ClickAt;

using namespace std::chrono_literals;

TEST(OverlayWindow, PageAndEditorOnScreenAndAnAngleSavedThroughRealInput) {
  test_support::Watchdog watchdog(std::chrono::seconds(150));
  std::string why;
  if (x11_test::SharedDisplay(&why).empty()) GTEST_SKIP() << "no X server for real-window tests: " << why;
  const std::string bin = PSDLG_BINARY_DIR;
  const std::string psdriver = bin + "/psdriver/psdriver";
  ASSERT_TRUE(std::filesystem::exists(psdriver)) << psdriver;

  test_support::TempDir dir("psdlg-x11-overlay");
  ASSERT_FALSE(dir.path().empty());
  const std::string registry = dir.File("registry.db"), dde = dir.File("dde"), frame = dir.File("first-frame"),
                    out = dir.File("out.txt"), seed = dir.File("seed.script");
  ASSERT_EQ(mkdir(dde.c_str(), 0700), 0);
  setenv("PSDLG_REGISTRY", registry.c_str(), 1);
  setenv("PSDLG_DDE_DIR", dde.c_str(), 1);
  unsetenv("PSDLG_UI");
  unsetenv("PSDLG_SCRIPT");
  ASSERT_EQ(x11_test::Run({"sh", std::string(PSDLG_SOURCE_DIR) + "/examples/demo-setup.sh", psdriver, registry}), 0);

  // A stored profile, added by a scripted run.
  std::ofstream(seed) << "page \"\xC3\x9C" "berlagerung\"\nclick 1082\ntype 1360 \"Hausmarke\"\n"
                         "type 1361 \"STRENG VERTRAULICH\"\nselect 1368 \"Blau\"\nok\nok\n";
  std::string seeded;
  ASSERT_EQ(x11_test::Run({psdriver, "properties", "--printer", "DEMO", "--script", seed}, &seeded), 0) << seeded;

  setenv("PSDLG_FIRST_FRAME_FILE", frame.c_str(), 1);
  int driver = x11_test::Start({"sh", "-c",
                                "exec \"$0\" properties --printer DEMO --set optionalDisk=1 "
                                "--set overlayAllPages.enabled=1 --set overlayComplex.enabled=1 "
                                "--set overlayFirst=2 --set overlayCycle=3 --set watermarkCode=8 "
                                "--set watermarkName=Hausmarke --dump > \"$1\" 2>&1",
                                psdriver, out});
  ASSERT_GT(driver, 0);
  ASSERT_TRUE(WaitForFile(frame, 30s)) << "the sheet never reached the screen; psdriver said: " << ReadFile(out);
  XWindow sheet = FindWindow(".");
  ASSERT_FALSE(sheet.id.empty());
  ASSERT_EQ(Xdotool({"windowfocus", "--sync", sheet.id}), 0);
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

  EXPECT_EQ(x11_test::Reap(driver), 0);
  std::string reply = ReadFile(out);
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
