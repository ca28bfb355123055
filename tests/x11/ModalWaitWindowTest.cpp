// A modal-style wait in a real window: an edit whose loss of focus waits for
// a silent socket inside a ModalWait (as the printer pages' probe does), and
// a mouse click on a button that takes the focus from it. The click must not
// be lost to the wait its own press started.
#include <FL/Fl.H>
#include <FL/Fl_Window.H>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/loop/MessageLoop.h"
#include "platform/net/Udp.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/ModalWait.h"
#include "platform/ui/fltk/FltkBackend.h"
#include "support/Watchdog.h"
#include "x11/X11Support.h"

namespace {

using x11_test::PxX;
using x11_test::PxY;

using namespace platform::ui;
namespace loop = platform::loop;
namespace net = platform::net;

constexpr int kEdit = 10;
constexpr int kCheck = 11;
constexpr int kButton = 12;

constexpr ControlTemplate kControls[] = {
    {kEdit, ControlKind::Edit, nullptr, 5, 5, 80, 12, 0},
    {kCheck, ControlKind::CheckBox, "Pr\xFC" "fen", 5, 25, 80, 10, 0},
    {kButton, ControlKind::PushButton, "Weiter", 5, 45, 60, 14, 0},
};
constexpr DialogTemplate kTemplate = {991, "Warten", 120, 70, kControls};

// Leaving the edit waits 400 ms for a socket nobody sends to, the way a
// page waits for a silent printer.
class ProbingDialog final : public Dialog {
 public:
  ProbingDialog() : Dialog(kTemplate) {
    std::uint8_t major, minor;
    net::StartSocketLayer(1, 1, &major, &minor);
    net::OpenUdpSocket(&socket_);
    net::BindSocket(socket_, 0x7F000001, 0);
  }
  ~ProbingDialog() override {
    net::CloseSocket(socket_);
    net::StopSocketLayer();
  }
  void OnControlNotify(const Notification& n) override {
    if (n.code == Notify::KillFocus && n.id == kEdit) {
      events.push_back("left the edit");
      ModalWait wait;
      bool ready = false;
      net::WaitForData(socket_, 400, &ready);
    } else if (n.code == Notify::Clicked) {
      events.push_back(n.id == kButton ? "clicked the button" : "clicked the check box");
      EndDialog(kIdOk);
    }
    Dialog::OnControlNotify(n);
  }
  std::vector<std::string> events;

 private:
  net::SocketHandle socket_ = net::kInvalidSocket;
};

class ModalWaitWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string why;
    if (x11_test::SharedDisplay(&why).empty()) GTEST_SKIP() << "no X server for real-window tests: " << why;
    loop::MessageLoop::Current().Reset();
    std::string error;
    backend_ = platform::ui::fltk::CreateBackend(error);
    ASSERT_TRUE(backend_) << error;
  }
  void TearDown() override {
    backend_.reset();
    loop::MessageLoop::Current().Reset();
  }
  std::unique_ptr<Backend> backend_;
};

TEST_F(ModalWaitWindowTest, AClickThatTakesTheFocusFromAWaitingEditIsNotLost) {
  test_support::Watchdog watchdog(std::chrono::seconds(60));
  struct Case {
    const char* what;
    int target;
    std::vector<std::string> events;
  } cases[] = {
      {"a push button", kButton, {"left the edit", "clicked the button"}},
      {"a check box", kCheck, {"left the edit", "clicked the check box"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ProbingDialog dialog;
    int xdotool = -1;
    auto& l = loop::MessageLoop::Current();
    const loop::TimerId start = l.SetTimer(300, [&](loop::TimerId id) {
      l.KillTimer(id);
      Fl_Window* w = Fl::first_window();
      const int ox = w->x_root(), oy = w->y_root();
      auto at = [&](int xdu, int ydu) {
        return std::vector<std::string>{"mousemove", "--sync", std::to_string(ox + PxX(xdu) + 6),
                                        std::to_string(oy + PxY(ydu) + 6), "click", "1", "sleep", "0.3"};
      };
      // Into the edit, then one click on the target; its press takes the
      // focus from the edit, which then waits.
      std::vector<std::string> args = {"xdotool"};
      for (auto part : {at(5, 5), at(5, c.target == kButton ? 45 : 25)}) args.insert(args.end(), part.begin(), part.end());
      xdotool = x11_test::Start(args);
    });
    // The dialog ends with the click, or with Cancel when the click was lost.
    const loop::TimerId stop = l.SetTimer(4000, [&](loop::TimerId id) {
      l.KillTimer(id);
      dialog.EndDialog(kIdCancel);
    });
    dialog.DoModal();
    l.KillTimer(start);
    l.KillTimer(stop);
    if (xdotool > 0) {
      EXPECT_EQ(x11_test::Reap(xdotool), 0);
    }
    EXPECT_EQ(dialog.events, c.events);
  }
}

}  // namespace
