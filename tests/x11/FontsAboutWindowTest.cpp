// The Fonts and Info pages in a real window (FLTK on a private Xvfb server):
// both photographed, the Info page's address buttons in blue, one of them
// held down with the real mouse (drawn pressed) and released (the browser
// starts with its address).
#include <FL/Fl.H>
#include <FL/Fl_Window.H>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/DriverContext.h"
#include "pages/RecordingProgram.h"
#include "model/FontSubstitutionTable.h"
#include "pages/fonts/Fonts.h"
#include "pages/printer/About.h"
#include "platform/loop/MessageLoop.h"
#include "platform/registry/Registry.h"
#include "platform/ui/PropertySheet.h"
#include "platform/ui/Ui.h"
#include "platform/ui/fltk/FltkBackend.h"
#include "support/TempDir.h"
#include "support/Watchdog.h"
#include "x11/X11Support.h"

namespace {

using namespace std::string_literals;
namespace loop = platform::loop;
namespace reg = platform::registry;
namespace ui = platform::ui;

int PxX(int du) { return du * 6 / 4; }
int PxY(int du) { return du * 13 / 8; }

TEST(FontsAboutWindow, BothPagesDrawnAndAnAddressButtonPressedWithTheMouse) {
  test_support::Watchdog watchdog(std::chrono::seconds(90));
  std::string why;
  if (x11_test::SharedDisplay(&why).empty()) GTEST_SKIP() << "no X server for real-window tests: " << why;
  test_support::TempDir dir("psdlg-x11-fonts");
  ASSERT_FALSE(dir.path().empty());
  reg::SetRegistryDatabase(dir.File("registry.sqlite"));
  test_support::RecordingProgram browser(dir.path());
  {
    reg::RegKey key;
    ASSERT_EQ(key.Create(model::PrinterDriverDataKey("DEMO")), reg::kRegOk);
    ASSERT_EQ(key.SetBinary("DfltFontSub", "Arial\0Helvetica\0DejaVu Sans\0Helvetica\0DejaVu Serif\0Times-Roman\0\0"s),
              reg::kRegOk);
    ASSERT_EQ(key.SetMultiString("RESFONT", {"Courier", "Helvetica", "Times-Roman", "Symbol"}), reg::kRegOk);
    ASSERT_EQ(key.Create("SOFTWARE\\CLASSES\\htmlfile\\shell\\open\\command"), reg::kRegOk);
    ASSERT_EQ(key.SetString("", "\"" + browser.Path() + "\""), reg::kRegOk);
  }

  loop::MessageLoop::Current().Reset();
  std::string error;
  std::unique_ptr<ui::Backend> backend = platform::ui::fltk::CreateBackend(error);
  ASSERT_TRUE(backend) << error;

  app::DriverContext context;
  context.record.SetText("modelName", "KVX Color Laser 24");
  context.record.SetText("printerName", "DEMO");
  context.record.SetInt("useFontSubstitution", 1);
  context.record.SetInt("fontDownloadFormat", 1);
  CFonts fonts(context);
  CAbout about(context);
  ui::PropertySheet sheet("KVX Color Laser 24");
  sheet.AddPage(&fonts);
  sheet.AddPage(&about);

  x11_test::Shot fontsShot, aboutShot, pressedShot;
  bool pressedModel = false;
  int xdotool = -1;
  auto& l = loop::MessageLoop::Current();
  int step = 0;
  l.SetTimer(300, [&](loop::TimerId id) {
    switch (step++) {
      case 0:
        fontsShot = x11_test::Screenshot(x11_test::FrontXid(), "fonts-page-107");
        break;
      case 1:
        sheet.SetActivePage(1);
        break;
      case 2: {
        aboutShot = x11_test::Screenshot(x11_test::FrontXid(), "about-page-120");
        // The middle of the web site's button (7, 176, 229 x 14 dialog units).
        Fl_Window* w = Fl::first_window();
        ui::Rect area = sheet.PageArea();
        std::string x = std::to_string(w->x_root() + area.left + PxX(7 + 229 / 2));
        std::string y = std::to_string(w->y_root() + area.top + PxY(176 + 7));
        xdotool = x11_test::Start({"xdotool", "mousemove", "--sync", x, y, "mousedown", "1"});
        break;
      }
      case 3:
        x11_test::Reap(xdotool);
        break;
      case 4:
        pressedModel = about.GetDlgItem(1101)->IsPressed();
        pressedShot = x11_test::Screenshot(x11_test::FrontXid(), "about-page-120-pressed");
        xdotool = x11_test::Start({"xdotool", "mouseup", "1"});
        break;
      case 5:
        x11_test::Reap(xdotool);
        break;
      default:
        if (!browser.Ran() && step < 30) break;
        l.KillTimer(id);
        sheet.EndDialog(ui::kIdOk);
    }
  });
  EXPECT_EQ(sheet.DoModal(), ui::kIdOk);
  backend.reset();
  loop::MessageLoop::Current().Reset();

  for (const x11_test::Shot* shot : {&fontsShot, &aboutShot, &pressedShot}) {
    SCOPED_TRACE(shot->png);
    ASSERT_TRUE(shot->ok) << shot->error;
    EXPECT_EQ(shot->width, PxX(7) + PxX(243) + PxX(7));
    EXPECT_GE(shot->colours, 3);
    EXPECT_GT(shot->dark, 0.003);
  }
  // The two addresses are drawn in blue (the glyphs' cores in pure blue, the
  // rest smoothed); nothing on the Fonts page is.
  EXPECT_GT(x11_test::ColourShare(aboutShot.png, "#0000FF"), 0.0) << aboutShot.png;
  EXPECT_GT(x11_test::ColourShare(pressedShot.png, "#0000FF"), 0.0) << pressedShot.png;
  EXPECT_EQ(x11_test::ColourShare(fontsShot.png, "#0000FF"), 0.0) << fontsShot.png;
  // The radio button that heads the substitution group hides the group
  // frame's line behind it (the line's light edge is pure white; nothing
  // else in the button's rectangle right of its circle is).
  ui::Rect area = sheet.PageArea();
  const std::string crop = fontsShot.png.substr(0, fontsShot.png.size() - 4) + "-radio-1122.png";
  const int left = area.left + PxX(13) + 16, top = area.top + PxY(56);
  ASSERT_EQ(x11_test::Run({"convert", fontsShot.png, "-crop",
                           std::to_string(PxX(133) - PxX(13) - 16) + "x" + std::to_string(PxY(66) - PxY(56)) + "+" +
                               std::to_string(left) + "+" + std::to_string(top),
                           "+repage", crop}),
            0);
  EXPECT_EQ(x11_test::ColourShare(crop, "#FFFFFF"), 0.0) << crop;
  // The product text's lines are centred in their edit (7, 80, 229 x 90
  // dialog units): the first line, trimmed to its glyphs, leaves the same
  // margin on both sides.
  {
    const int inset = 4, lineHeight = 12;
    const int left = area.left + PxX(7) + inset, top = area.top + PxY(80) + inset;
    const int width = PxX(229) - 2 * inset;
    std::string info;
    ASSERT_EQ(x11_test::Run({"convert", aboutShot.png, "-crop",
                             std::to_string(width) + "x" + std::to_string(lineHeight) + "+" + std::to_string(left) +
                                 "+" + std::to_string(top),
                             "+repage", "-fuzz", "20%", "-trim", "-format", "%w %X", "info:-"},
                            &info),
              0);
    int glyphs = 0, offset = 0;
    ASSERT_EQ(std::sscanf(info.c_str(), "%d %d", &glyphs, &offset), 2) << info;
    ASSERT_GT(glyphs, width / 2) << info;  // the line was found
    EXPECT_LE(std::abs(offset - (width - offset - glyphs)), 3) << info << " in " << width;
  }
  EXPECT_TRUE(pressedModel);
  EXPECT_EQ(browser.WaitForArguments(), "http://www.example.com/\n");
  // Leaving with OK stored the default table, copied on the first visit.
  reg::RegKey key;
  ASSERT_EQ(key.Open(model::PrinterDriverDataKey("DEMO"), reg::RegAccess::Read), reg::kRegOk);
  std::uint32_t type = 0;
  std::string fontSub;
  EXPECT_EQ(key.QueryValue("FontSub", type, fontSub), reg::kRegOk);
  EXPECT_EQ(fontSub, "Arial\0Helvetica\0DejaVu Sans\0Helvetica\0DejaVu Serif\0Times-Roman\0\0"s);
  reg::SetRegistryDatabase("");
}

}  // namespace
