// Typing into an editable combo box in a real FLTK window drops the list's
// selection, as a real combo box does.
#include <FL/Fl.H>
#include <FL/Fl_Window.H>

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "platform/loop/MessageLoop.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/fltk/FltkBackend.h"
#include "support/Watchdog.h"
#include "x11/X11Support.h"

namespace {

using namespace platform::ui;
namespace loop = platform::loop;

// The trailing 20 on the combo box is its text limit, as the 8 in the back end test's input dialog
// cuts "Briefpapier" to "Briefpap"; 20 leaves room for "LetterX".
constexpr ControlTemplate kControls[] = {
    {1108, ControlKind::DropDownCombo, nullptr, 7, 7, 80, 50, 0, 20},
    {1, ControlKind::PushButton, "OK", 7, 40, 50, 14, style::kDefaultButton},
    {2, ControlKind::PushButton, "Abbrechen", 60, 40, 50, 14, 0},
};
constexpr DialogTemplate kTemplate{902, "Kombination", 120, 60, kControls};

class ComboDialog final : public Dialog {
 public:
  ComboDialog() : Dialog(kTemplate) {}
  // Selecting index 1 puts "Letter" into the edit part, so the typed X lands after a text that
  // came from the list.
  bool OnInitDialog() override {
    for (const char* text : {"A4", "Letter"}) GetDlgItem(1108)->AddString(text);
    GetDlgItem(1108)->SetCurSel(1);
    return true;
  }
  void OnOK() override {
    selection = GetDlgItem(1108)->GetCurSel();
    text = GetDlgItemText(1108);
    Dialog::OnOK();
  }
  // -2 is neither a list index nor the -1 for no selection, so the last check fails if OnOK never
  // ran.
  int selection = -2;
  std::string text;
};

}  // namespace

TEST(FltkCombo, TypingDropsTheSelection) {
  std::string why;
  if (x11_test::SharedDisplay(&why).empty()) GTEST_SKIP() << "no X server for real-window tests: " << why;
  test_support::Watchdog watchdog(std::chrono::seconds(60));
  loop::MessageLoop::Current().Reset();
  std::string error;
  std::unique_ptr<Backend> backend = platform::ui::fltk::CreateBackend(error);
  ASSERT_TRUE(backend) << error;
  ComboDialog dialog;
  int xdotool = -1;
  auto& l = loop::MessageLoop::Current();
  // A one-shot timer inside the modal run; the 300 ms give the window time to be mapped before
  // Fl::first_window() is read.
  l.SetTimer(300, [&](loop::TimerId id) {
    l.KillTimer(id);
    Fl_Window* w = Fl::first_window();
    // Into the edit part, after the shown item, then Enter for OK.
    const int x = w->x_root() + x11_test::PxX(7) + 20, y = w->y_root() + x11_test::PxY(7) + 8;
    // The && chain stops at the first failing xdotool call, so Return is pressed only after the
    // click, End and X went through; End puts the caret after "Letter".
    xdotool = x11_test::Start({"sh", "-c",
                               "xdotool mousemove --sync " + std::to_string(x) + " " + std::to_string(y) +
                                   " click 1 sleep 0.15 key End && xdotool type --delay 40 X && "
                                   "xdotool sleep 0.2 key Return"});
  });
  EXPECT_EQ(dialog.DoModal(), kIdOk);
  // Reaped only when the script was started; its exit status 0 shows every xdotool step succeeded.
  if (xdotool > 0) EXPECT_EQ(x11_test::Reap(xdotool), 0);
  EXPECT_EQ(dialog.text, "LetterX");
  EXPECT_EQ(dialog.selection, -1) << "the typed text stands alone";
  backend.reset();
  loop::MessageLoop::Current().Reset();
}
