// The Features page and its dialogs in real windows on a private Xvfb
// server: the page on the sheet, then the graphics options, halftone,
// PostScript options and document options dialogs opened from its buttons,
// each photographed while it is in front (screenshots under the build
// folder's x11-screenshots/).
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/DriverContext.h"
#include "pages/ColorTestSupport.h"
#include "pages/features/Features.h"
#include "platform/loop/MessageLoop.h"
#include "platform/ui/PropertySheet.h"
#include "platform/ui/Ui.h"
#include "platform/ui/UserAction.h"
#include "platform/ui/fltk/FltkBackend.h"
#include "resources/Dialogs.h"
#include "support/Watchdog.h"
#include "x11/X11Support.h"

namespace {

using x11_test::PxX;
using x11_test::PxY;

namespace ui = platform::ui;
namespace loop = platform::loop;

// Runs the Features page on a sheet and walks through its dialogs from timers, then checks each
// screenshot against its template's size.
TEST(FeaturesWindow, ThePageAndItsDialogsAreDrawn) {
  test_support::Watchdog watchdog(std::chrono::seconds(90));
  std::string why;
  if (x11_test::SharedDisplay(&why).empty()) GTEST_SKIP() << "no X server for real-window tests: " << why;
  loop::MessageLoop::Current().Reset();
  std::string error;
  auto backend = ui::fltk::CreateBackend(error);
  ASSERT_TRUE(backend) << error;

  color_test::TempRegistry registry;
  color_test::Ppd ppd("features.ppd");
  ASSERT_NE(ppd.get(), nullptr);
  app::DriverContext context;
  context.database = ppd.get();
  SettingsRecord& r = context.record;
  // The record is filled before the sheet runs, so the page and its dialogs open with these
  // values.
  for (auto [name, value] : std::vector<std::pair<const char*, int>>{
           {"colorDevice", 1}, {"resolutionCode", 6}, {"colorSetCode", 3}, {"tonerSaver", 1}, {"negativeImage", 1},
           {"rotation", 1}, {"defaultHalftone", 1}, {"printQuality", 1}, {"halftoneImages", 9}, {"eodMode", 1},
           {"eodPosition", 2}, {"jobTimeout", 240}, {"useExternalHeader", 1}, {"printPsErrors", 1},
           {"copies", 2}, {"scaling", 100}, {"collate", 1}, {"optionalDisk", 1}, {"proofAndPrint", 1},
           {"emailNotify", 1}})
    r.SetInt(name, value);
  r.SetText("printerName", "Farbdrucker");
  r.SetText("colorSetName", "Graustufen");
  r.SetText("externalHeaderPath", "C:\\PS\\KOPF.PS");
  r.SetText("proofFileName", "PROBE");
  r.SetText("emailAddress", "druck@example.org");

  CFeatures page(context);
  ui::PropertySheet sheet("Funktionstest F1");
  sheet.AddPage(&page);

  // The steps run one after the other from one-shot timers; a step that
  // opens a dialog schedules the next one first, which then runs inside the
  // dialog's own loop.
  struct Shot {
    int id;
    x11_test::Shot shot;
  };
  std::vector<Shot> shots;
  std::vector<std::function<void()>> steps;
  size_t next = 0;
  // Each call arms one 400 ms one-shot timer that runs steps[next] and advances next; everything
  // is captured by reference, so the chain goes on only while steps keep calling schedule.
  std::function<void()> schedule = [&] {
    loop::MessageLoop::Current().SetTimer(400, [&](loop::TimerId id) {
      loop::MessageLoop::Current().KillTimer(id);
      if (next < steps.size()) steps[next++]();
    });
  };
  auto photograph = [&](int id) {
    shots.push_back({id, x11_test::Screenshot(x11_test::FrontXid(), "features-" + std::to_string(id))});
  };
  // schedule() comes before the click because the click can open a dialog whose modal run does not
  // return until it closes; armed afterwards, the next step would never fire.
  auto click = [&](int id) {
    schedule();
    ui::Window* front = ui::FrontWindow();
    // A missing front window or control fails the step; the assertion returns from this lambda
    // only.
    ui::Control* control = front ? ui::FindFrontControl(*front, id) : nullptr;
    ASSERT_NE(control, nullptr) << id;
    EXPECT_TRUE(ui::Click(*control).ok) << id;
  };
  auto closeFront = [&] {
    schedule();
    if (auto* dialog = dynamic_cast<ui::Dialog*>(ui::FrontWindow())) dialog->EndDialog(ui::kIdCancel);
  };
  // Five screenshots in order: page 105, then 111 from 1041, 119 from 1261 inside it, 113 from
  // 1046 and 114 from 1047; the last step sets no timer, which ends the chain.
  steps = {
      [&] { photograph(105); click(1041); },
      [&] { photograph(111); click(1261); },
      [&] { photograph(119); closeFront(); },
      [&] { closeFront(); },
      [&] { click(1046); },
      [&] { photograph(113); closeFront(); },
      [&] { click(1047); },
      [&] { photograph(114); closeFront(); },
      [&] { sheet.EndDialog(ui::kIdCancel); },
  };
  // The first timer is set before DoModal, so step 0 runs inside the sheet's loop.
  schedule();
  EXPECT_EQ(sheet.DoModal(), ui::kIdCancel);
  // next equal to the step count shows every step ran before the sheet closed.
  EXPECT_EQ(next, steps.size());
  backend.reset();
  loop::MessageLoop::Current().Reset();

  ASSERT_EQ(shots.size(), 5u);
  for (const Shot& s : shots) {
    SCOPED_TRACE(s.shot.png);
    ASSERT_TRUE(s.shot.ok) << s.shot.error;
    const auto& t = resources::Dialog(s.id);
    // The page is photographed inside its sheet, so sheet margins and the button row are added;
    // each part is converted to pixels on its own.
    if (s.id == resources::kFeaturesPage) {
      EXPECT_EQ(s.shot.width, PxX(7) + PxX(t.cx) + PxX(7));
      EXPECT_EQ(s.shot.height, PxY(21) + PxY(t.cy) + PxY(7) + PxY(14) + PxY(7));
    } else {
      EXPECT_EQ(s.shot.width, PxX(t.cx));
      EXPECT_EQ(s.shot.height, PxY(t.cy));
    }
    EXPECT_GE(s.shot.colours, 3);
    EXPECT_GT(s.shot.dark, 0.003);
  }
}

}  // namespace
