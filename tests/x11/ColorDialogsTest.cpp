// The colour dialogs in real windows on a private Xvfb server: the colour
// options (112), CRD (116), ICC (117) and profile manager (118) dialogs run
// against the colour fixture PPD and a registry file with stored sets,
// profiles and a loaded colour-space file, each photographed while it runs;
// the profile manager is opened from the ICC dialog as a nested modal window.
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/DriverContext.h"
#include "pages/ColorTestSupport.h"
#include "pages/features/ColorOptionsDlg.h"
#include "pages/features/ColorSetStore.h"
#include "pages/features/CrdDlg.h"
#include "pages/features/IccDlg.h"
#include "pages/features/ProfileStore.h"
#include "platform/loop/MessageLoop.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/Ui.h"
#include "platform/ui/fltk/FltkBackend.h"
#include "resources/Dialogs.h"
#include "support/Watchdog.h"
#include "x11/X11Support.h"

namespace {

using x11_test::PxX;
using x11_test::PxY;

namespace ui = platform::ui;
namespace loop = platform::loop;

class ColorDialogsX11Test : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string why;
    if (x11_test::SharedDisplay(&why).empty()) GTEST_SKIP() << "no X server for real-window tests: " << why;
    loop::MessageLoop::Current().Reset();
    std::string error;
    backend_ = ui::fltk::CreateBackend(error);
    ASSERT_TRUE(backend_) << error;
    ASSERT_NE(ppd_.get(), nullptr);

    SettingsRecord& r = context_.record;
    r.SetText("printerName", "Farbdrucker");
    r.SetText("modelName", "HALVOR-KVX CL2400");
    r.SetText("colorSetName", "Foto gespeichert");
    for (auto [name, value] : std::vector<std::pair<const char*, int>>{
             {"colorSetCode", 4}, {"iccMatching", 1}, {"colorSeparations", 1}, {"rgbSource", 108},
             {"colorSimulation", 114}, {"destinationProfile", 137}, {"crdDefault", 1}, {"crdImages", 4},
             {"crdText", 1}, {"crdGraphics", 2}, {"crdColorSpace", 131}})
      r.SetInt(name, value);
    r.SetText("rgbSourceProfileName", "Buero Etage 4 kalibriert");
    r.SetText("csaProfileName", "Hausfarben.csa");
    ASSERT_TRUE(features::StoreColorSet(r, "Foto gespeichert", features::PackColorSetRecord(r)));
    ASSERT_TRUE(features::StoreColorSet(r, "Benutzer", features::PackColorSetRecord(r)));
    ASSERT_TRUE(features::StoreProfile(r, {"Buero Etage 4 kalibriert", "", "BUERO4.ICC"}, features::kStoredRgbSource));
    ASSERT_TRUE(features::StoreProfile(r, {"Zeitungsdruck", "", "ZEITUNG.ICC"}, features::kStoredSimulation));
    ASSERT_TRUE(features::StoreProfile(r, {"Proof matt", "", "PROOFM.ICC"}, features::kStoredSimulation));
    ASSERT_TRUE(features::StoreProfile(r, {"Hausfarben.csa", "Hausfarben.csa", "/daten/Hausfarben.csa"},
                                       features::kStoredColorSpace));
    context_.database = ppd_.get();
  }
  void TearDown() override {
    backend_.reset();
    loop::MessageLoop::Current().Reset();
  }

  // Runs `step(n)` for n = 0, 1, ... every `ms` milliseconds while the loop
  // runs, until it returns false.
  void Every(unsigned ms, std::function<bool(int)> step) {
    auto& l = loop::MessageLoop::Current();
    auto count = std::make_shared<int>(0);
    l.SetTimer(ms, [step, count, &l](loop::TimerId id) {
      if (!step((*count)++)) l.KillTimer(id);
    });
  }

  // Photographs `dialog` once it shows, then closes it with Cancel.
  x11_test::Shot Photograph(ui::Dialog& dialog, const std::string& name) {
    x11_test::Shot shot;
    Every(200, [&](int) {
      shot = x11_test::Screenshot(x11_test::FrontXid(), name);
      dialog.EndDialog(ui::kIdCancel);
      return false;
    });
    EXPECT_EQ(dialog.DoModal(), ui::kIdCancel);
    return shot;
  }

  static void ExpectDrawn(const x11_test::Shot& shot, int id) {
    ASSERT_TRUE(shot.ok) << shot.error;
    const ui::DialogTemplate& t = resources::Dialog(id);
    EXPECT_EQ(shot.width, PxX(t.cx)) << shot.png;
    EXPECT_EQ(shot.height, PxY(t.cy)) << shot.png;
    EXPECT_GE(shot.colours, 3) << shot.png;
    EXPECT_GT(shot.dark, 0.003) << shot.png;
  }

  test_support::Watchdog watchdog_{std::chrono::seconds(90)};
  color_test::TempRegistry registry_;
  color_test::Ppd ppd_{"color.ppd"};
  app::DriverContext context_;
  std::unique_ptr<ui::Backend> backend_;
};

TEST_F(ColorDialogsX11Test, ColourOptionsAndCrdDialogs) {
  {
    CColorOptionsDlg dialog(context_);
    ExpectDrawn(Photograph(dialog, "color-options-112"), resources::kColorOptionsDialog);
  }
  {
    CCrdDlg dialog(context_);
    ExpectDrawn(Photograph(dialog, "color-crd-116"), resources::kCrdDialog);
  }
}

TEST_F(ColorDialogsX11Test, IccDialogAndTheProfileManagerOpenedFromIt) {
  CIccDlg icc(context_);
  x11_test::Shot iccShot, managerShot;
  auto& l = loop::MessageLoop::Current();
  Every(250, [&](int n) {
    switch (n) {
      case 0:
        iccShot = x11_test::Screenshot(x11_test::FrontXid(), "color-icc-117");
        // The button's click opens the manager in a nested modal run: from a
        // timer of its own, so that this one keeps ticking inside that run.
        l.SetTimer(10, [&](loop::TimerId id) {
          l.KillTimer(id);
          icc.GetDlgItem(1423)->SendNotify(ui::Notify::Clicked);
        });
        return true;
      case 1:
        return true;
      case 2: {
        auto* manager = dynamic_cast<ui::Dialog*>(ui::FrontWindow());
        EXPECT_TRUE(manager && manager->ResourceId() == resources::kProfileManagerDialog);
        managerShot = x11_test::Screenshot(x11_test::FrontXid(), "color-profiles-118");
        if (manager) manager->EndDialog(ui::kIdOk);
        return true;
      }
      default:
        icc.EndDialog(ui::kIdCancel);
        return false;
    }
  });
  EXPECT_EQ(icc.DoModal(), ui::kIdCancel);
  ExpectDrawn(iccShot, resources::kIccDialog);
  ExpectDrawn(managerShot, resources::kProfileManagerDialog);
}

}  // namespace
