// The printer's pages in a real window: psdriver starts psdlg on the demo
// printer, snmpd answers on a loopback port, and the Consumables page with
// its bars is photographed. A silent printer keeps the window painting while
// the page waits for it.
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

#include "platform/net/Udp.h"
#include "snmp/SnmpdAgent.h"
#include "support/TempDir.h"
#include "support/Watchdog.h"
#include "x11/X11Support.h"

namespace {

using namespace std::chrono_literals;
using snmptest::SnmpdAgent;

std::string ReadFile(const std::string& path) {
  std::ifstream in(path);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

bool WaitForFile(const std::string& path, std::chrono::milliseconds limit) {
  auto end = std::chrono::steady_clock::now() + limit;
  while (std::chrono::steady_clock::now() < end) {
    std::error_code ec;
    if (std::filesystem::file_size(path, ec) > 0 && !ec) return true;
    std::this_thread::sleep_for(50ms);
  }
  return false;
}

int Xdotool(std::vector<std::string> args, std::string* out = nullptr) {
  args.insert(args.begin(), "xdotool");
  return x11_test::Run(args, out);
}

class PrinterPagesWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string why;
    if (x11_test::SharedDisplay(&why).empty()) GTEST_SKIP() << "no X server for real-window tests: " << why;
    ASSERT_FALSE(dir_.path().empty());
    registry_ = dir_.File("registry.sqlite");
    const std::string dde = dir_.File("dde");
    ASSERT_EQ(mkdir(dde.c_str(), 0700), 0);
    setenv("PSDLG_REGISTRY", registry_.c_str(), 1);
    setenv("PSDLG_DDE_DIR", dde.c_str(), 1);
    unsetenv("PSDLG_UI");
    unsetenv("PSDLG_SCRIPT");
    const std::string setup = std::string(PSDLG_SOURCE_DIR) + "/examples/demo-setup.sh";
    ASSERT_EQ(x11_test::Run({"sh", setup, psdriver_, registry_}), 0);
  }

  // Starts psdriver with the printer pages and waits for the sheet; returns
  // the X window id.
  std::string StartSheet(const std::string& frameName) {
    const std::string frame = dir_.File(frameName);
    setenv("PSDLG_FIRST_FRAME_FILE", frame.c_str(), 1);
    out_ = dir_.File(frameName + ".out");
    driver_ = x11_test::Start({"sh", "-c",
                               "exec \"$0\" properties --printer DEMO --printer-pages --set snmpCommunity=public "
                               "--diff > \"$1\" 2>&1",
                               psdriver_, out_});
    EXPECT_GT(driver_, 0);
    if (!WaitForFile(frame, 30s)) {
      ADD_FAILURE() << "the sheet never reached the screen; psdriver said: " << ReadFile(out_);
      return {};
    }
    std::string ids;
    EXPECT_EQ(Xdotool({"search", "--sync", "--onlyvisible", "--name", "."}, &ids), 0);
    std::string id = ids.substr(0, ids.find('\n'));
    EXPECT_EQ(Xdotool({"windowfocus", "--sync", id}), 0);
    return id;
  }
  // ctrl+Tab from Layout to the Consumables page (the sixth tab).
  void GoToConsumables() {
    for (int i = 0; i < 5; ++i) {
      ASSERT_EQ(Xdotool({"key", "ctrl+Tab"}), 0);
      std::this_thread::sleep_for(300ms);
    }
  }

  const std::string psdriver_ = std::string(PSDLG_BINARY_DIR) + "/psdriver/psdriver";
  test_support::TempDir dir_{"psdlg-x11-printer"};
  std::string registry_, out_;
  int driver_ = -1;
  test_support::Watchdog watchdog_{std::chrono::seconds(150)};
};

TEST_F(PrinterPagesWindowTest, ConsumablesWithTheirBarsServedBySnmpd) {
  if (SnmpdAgent::FindSnmpd().empty()) GTEST_SKIP() << "snmpd is not installed (Debian package snmpd)";
  const std::string printer = dir_.File("printer.json");
  std::ofstream(printer) << R"({"scalars": {"disk": 1},
      "rows": [[1, "Fach 1", 400, 500, "Blatt", 2], [2, "Fach 2", 125, 500, "Blatt", 2],
               [3, "Mehrzweckfach", 0, 100, "Blatt", 2], [4, "Ausgabe oben", 180, 250, "Blatt", 3],
               [5, "Toner Schwarz", 80, 100, "%", 4], [6, "Toner Cyan", 35, 100, "%", 5],
               [7, "Toner Magenta", 60, 100, "%", 5], [8, "Toner Gelb", 10, 100, "%", 5],
               [9, "Trommel", 21000, 30000, "Seiten", 6], [10, "Fixiereinheit", 50000, 100000, "Seiten", 7]]})";
  SnmpdAgent agent;
  std::string error;
  ASSERT_TRUE(agent.Start("public", error, printer)) << error;
  setenv("PSDLG_SNMP_PORT", std::to_string(agent.Port()).c_str(), 1);
  setenv("PSDLG_SNMP_WAIT_MS", "2000", 1);

  const std::string id = StartSheet("first-frame-snmpd");
  ASSERT_FALSE(id.empty());
  GoToConsumables();
  std::this_thread::sleep_for(800ms);
  auto shot = x11_test::Screenshot(std::stoul(id), "psdlg-consumables-snmpd");
  ASSERT_TRUE(shot.ok) << shot.error;
  EXPECT_GT(shot.dark, 0.003);
  // The bars' fill (navy) covers part of the window.
  EXPECT_GT(x11_test::ColourShare(shot.png, "#000080"), 0.002) << shot.png;

  ASSERT_EQ(Xdotool({"key", "ctrl+Tab"}), 0);  // the Settings page probes the printer too
  std::this_thread::sleep_for(800ms);
  auto settings = x11_test::Screenshot(std::stoul(id), "psdlg-settings-snmpd");
  ASSERT_TRUE(settings.ok) << settings.error;
  // With the mouse from the community edit straight to "Schnell konfigurieren":
  // the press takes the focus from the edit, which probes the printer again;
  // the click then configures (the printer reports its disk). A point of the
  // page in dialog units; its client area starts 10 px right of and 34 px
  // below the sheet's corner.
  auto clickPage = [&](int xdu, int ydu) {
    return Xdotool({"mousemove", "--window", id, std::to_string(10 + xdu * 6 / 4 + 6),
                    std::to_string(34 + ydu * 13 / 8 + 6), "click", "1"});
  };
  ASSERT_EQ(clickPage(90, 139), 0);  // 1145
  std::this_thread::sleep_for(300ms);
  ASSERT_EQ(clickPage(141, 95), 0);  // 1144
  std::this_thread::sleep_for(1500ms);
  ASSERT_EQ(clickPage(260, 139), 0);  // 1148, so that Return means OK
  std::this_thread::sleep_for(300ms);
  ASSERT_EQ(Xdotool({"key", "Return"}), 0);  // OK
  EXPECT_EQ(x11_test::Reap(driver_), 0);
  const std::string reply = ReadFile(out_);
  EXPECT_NE(reply.find("OK"), std::string::npos) << reply;
  EXPECT_NE(reply.find("printerAddress"), std::string::npos) << "the address found for the port goes back: " << reply;
  EXPECT_NE(reply.find("optionalDisk=1"), std::string::npos) << "quick configuration fits the disk: " << reply;
}

TEST_F(PrinterPagesWindowTest, ASilentPrinterLeavesTheWindowPaintingWhileThePageWaits) {
  // A UDP port on loopback that receives but never answers.
  namespace net = platform::net;
  std::uint8_t major, minor;
  ASSERT_EQ(net::StartSocketLayer(1, 1, &major, &minor), 0);
  net::SocketHandle silent = net::kInvalidSocket;
  ASSERT_EQ(net::OpenUdpSocket(&silent), 0);
  ASSERT_EQ(net::BindSocket(silent, 0x7F000001, 0), 0);
  std::uint16_t port = 0;
  ASSERT_EQ(net::LocalPort(silent, &port), 0);
  setenv("PSDLG_SNMP_PORT", std::to_string(port).c_str(), 1);
  // Exchanges of 5 s in all (five sends each): the page waits 5 s for the
  // scalars and 5 s for the first GET of the walk.
  setenv("PSDLG_SNMP_WAIT_MS", "5000", 1);

  const std::string id = StartSheet("first-frame-silent");
  ASSERT_FALSE(id.empty());
  for (int i = 0; i < 4; ++i) {  // to the Fonts page, the one before
    ASSERT_EQ(Xdotool({"key", "ctrl+Tab"}), 0);
    std::this_thread::sleep_for(300ms);
  }
  std::this_thread::sleep_for(500ms);
  auto before = x11_test::Screenshot(std::stoul(id), "psdlg-silent-0-fonts");
  ASSERT_TRUE(before.ok) << before.error;
  ASSERT_EQ(Xdotool({"key", "ctrl+Tab"}), 0);  // the Consumables page now waits for the printer
  // The Consumables page is drawn while the query waits. A window that did
  // not paint during the wait would go on showing the Fonts page.
  x11_test::Shot waiting;
  auto differs = [&] { return waiting.colours != before.colours || waiting.dark != before.dark; };
  const auto start = std::chrono::steady_clock::now();
  do {
    std::this_thread::sleep_for(200ms);
    waiting = x11_test::Screenshot(std::stoul(id), "psdlg-silent-1-waiting");
    ASSERT_TRUE(waiting.ok) << waiting.error;
  } while (!differs() && std::chrono::steady_clock::now() - start < 4s);
  EXPECT_TRUE(differs()) << "still the Fonts page: " << before.png << " " << waiting.png;
  // Input during the wait is not taken: Return (OK) is dropped.
  ASSERT_EQ(Xdotool({"key", "Return"}), 0);
  std::this_thread::sleep_for(11s);  // both queries give up
  auto after = x11_test::Screenshot(std::stoul(id), "psdlg-silent-2-no-information");
  ASSERT_TRUE(after.ok) << after.error;
  ASSERT_EQ(Xdotool({"key", "Escape"}), 0);  // Cancel
  EXPECT_EQ(x11_test::Reap(driver_), 0);
  const std::string reply = ReadFile(out_);
  EXPECT_NE(reply.find("Cancel"), std::string::npos) << "the Return pressed during the wait must not have been OK: "
                                                      << reply;
  net::CloseSocket(silent);
  net::StopSocketLayer();
}

}  // namespace
