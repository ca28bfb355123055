// The modal-style wait around blocking work: the window in front takes no
// input while it lasts, the wait cursor shows, and a socket wait runs the
// message loop (so windows keep painting) instead of sleeping.
#include "platform/ui/ModalWait.h"

#include <chrono>
#include <vector>

#include <gtest/gtest.h>

#include "platform/loop/MessageLoop.h"
#include "platform/net/Udp.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/headless/HeadlessBackend.h"
#include "support/Watchdog.h"

namespace {

using namespace platform::ui;
namespace net = platform::net;
using platform::loop::MessageLoop;
using namespace std::chrono_literals;

// A UDP socket on loopback that nobody sends to.
class SilentSocket {
 public:
  SilentSocket() {
    std::uint8_t major, minor;
    EXPECT_EQ(net::StartSocketLayer(1, 1, &major, &minor), 0);
    EXPECT_EQ(net::OpenUdpSocket(&socket_), 0);
    EXPECT_EQ(net::BindSocket(socket_, 0x7F000001, 0), 0);
  }
  ~SilentSocket() {
    net::CloseSocket(socket_);
    net::StopSocketLayer();
  }
  net::SocketHandle get() const { return socket_; }

 private:
  net::SocketHandle socket_ = net::kInvalidSocket;
};

class CursorBackend final : public Backend {
 public:
  int ShowMessageBox(const MessageBoxRequest&) override { return kIdOk; }
  bool ShowOpenFileDialog(const OpenFileRequest&, std::string&) override { return false; }
  void ShowHelp(const HelpRequest&) override {}
  void ShowWaitCursor(bool on) override { calls.push_back(on); }
  std::vector<bool> calls;
};

class ModalWaitTest : public ::testing::Test {
 protected:
  void SetUp() override { MessageLoop::Current().Reset(); }
  void TearDown() override { MessageLoop::Current().Reset(); }
  test_support::Watchdog watchdog_{10s};
};

TEST_F(ModalWaitTest, SocketWaitsRunTheLoopOnlyWhileItLasts) {
  SilentSocket socket;
  auto& loop = MessageLoop::Current();
  int ticks = 0;
  loop.SetTimer(5, [&](platform::loop::TimerId) { ++ticks; });
  bool ready = true;
  {
    ModalWait wait;
    {
      ModalWait inner;  // nested waits count as one
    }
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(net::WaitForData(socket.get(), 150, &ready), 0);
    EXPECT_FALSE(ready);
    EXPECT_GE(std::chrono::steady_clock::now() - start, 140ms);  // the whole time, not cut short
    EXPECT_GT(ticks, 3);  // the timer ran during the wait
  }
  ticks = 0;
  EXPECT_EQ(net::WaitForData(socket.get(), 60, &ready), 0);
  EXPECT_EQ(ticks, 0);  // sleeping outside the loop again
}

TEST_F(ModalWaitTest, DataArrivingDuringTheWaitIsReported) {
  SilentSocket socket;
  std::uint16_t port = 0;
  ASSERT_EQ(net::LocalPort(socket.get(), &port), 0);
  auto& loop = MessageLoop::Current();
  // A timer of the loop sends the datagram: it can only run inside the wait.
  SilentSocket sender;
  loop.SetTimer(20, [&](platform::loop::TimerId id) {
    net::SendDatagramTo(sender.get(), "hi", 2, 0x7F000001, port);
    loop.KillTimer(id);
  });
  ModalWait wait;
  bool ready = false;
  EXPECT_EQ(net::WaitForData(socket.get(), 5000, &ready), 0);
  EXPECT_TRUE(ready);
}

TEST_F(ModalWaitTest, AQuitAbandonsTheWaitAndStaysPosted) {
  SilentSocket socket;
  MessageLoop::Current().PostQuit(0);
  ModalWait wait;
  bool ready = true;
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(net::WaitForData(socket.get(), 5000, &ready), 0);
  EXPECT_FALSE(ready);
  EXPECT_LT(std::chrono::steady_clock::now() - start, 2s);
  platform::loop::Message m;
  EXPECT_FALSE(MessageLoop::Current().GetMessage(m));
}

TEST_F(ModalWaitTest, ShowsTheWaitCursorOnce) {
  CursorBackend backend;
  SetBackend(&backend);
  {
    ModalWait outer;
    ModalWait inner;
  }
  SetBackend(nullptr);
  EXPECT_EQ(backend.calls, (std::vector<bool>{true, false}));
}

constexpr ControlTemplate kControls[] = {
    {10, ControlKind::PushButton, "Warten", 5, 5, 40, 14, 0},
};
constexpr DialogTemplate kTemplate = {990, "Warten", 100, 40, kControls};

// A dialog whose button does blocking work inside a ModalWait.
class WaitingDialog : public Dialog {
 public:
  WaitingDialog() : Dialog(kTemplate) {}
  void OnWait() {
    SilentSocket socket;
    ModalWait wait;
    enabledDuring = IsWindowEnabled();
    {
      ModalWait inner;
    }
    enabledAfterInner = IsWindowEnabled();
    bool ready = false;
    net::WaitForData(socket.get(), 30, &ready);
  }
  const MessageMap* GetMessageMap() const override {
    static const MessageMap map = MakeMessageMap<WaitingDialog>({{10, Notify::Clicked, &WaitingDialog::OnWait}});
    return &map;
  }
  bool enabledDuring = true;
  bool enabledAfterInner = true;
};

TEST_F(ModalWaitTest, TheWindowInFrontTakesNoInputWhileItLasts) {
  headless::HeadlessBackend script("click 10\nok\n");
  ASSERT_TRUE(script.Parsed()) << script.FailureMessage();
  WaitingDialog dialog;
  EXPECT_EQ(dialog.DoModal(), kIdOk);  // the script went on after the wait: enabled again
  EXPECT_FALSE(script.Failed()) << script.FailureMessage();
  EXPECT_FALSE(dialog.enabledDuring);
  EXPECT_FALSE(dialog.enabledAfterInner);
}

}  // namespace
