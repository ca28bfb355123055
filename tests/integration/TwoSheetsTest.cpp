// A second `psdriver properties` while a sheet is open: its own psdlg cannot
// take the driver link's service, and psdriver must neither talk to the
// open sheet's psdlg nor disturb its conversation. The open sheet is played
// by this test program, holding the service and recording every transaction.
#include <stdio.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "platform/dde/Dde.h"
#include "platform/loop/MessageLoop.h"
#include "support/TempDir.h"
#include "support/Watchdog.h"

using namespace std::chrono_literals;
namespace dde = platform::dde;
using platform::loop::MessageLoop;

TEST(TwoSheets, SecondPropertiesLeavesTheOpenSheetAlone) {
  test_support::Watchdog watchdog(60s);
  test_support::TempDir dir("two-sheets");
  ASSERT_FALSE(dir.path().empty());
  ::setenv("PSDLG_DDE_DIR", dir.File("dde").c_str(), 1);
  MessageLoop::Current().Reset();

  std::vector<dde::Transaction> seen;
  dde::Instance instance = 0;
  ASSERT_TRUE(dde::Initialize(
      instance,
      [&](dde::Transaction t, unsigned, dde::Conversation, dde::StringHandle, dde::StringHandle,
          dde::DataHandle) -> std::uintptr_t {
        seen.push_back(t);
        return t == dde::Transaction::Poke ? dde::kAck : 1;
      },
      dde::kStandard));
  dde::StringHandle service = dde::CreateStringHandle(instance, "ZQPSSRV");
  ASSERT_TRUE(dde::NameService(instance, service, dde::NameServiceCommand::Register));

  std::ofstream(dir.File("ok.script")) << "ok\n";
  const std::string command = "timeout 15 " + std::string(PSDLG_BINARY_DIR) +
                              "/psdriver/psdriver properties --script " + dir.File("ok.script") + " 2>&1";
  std::atomic<bool> done{false};
  std::string output;
  int status = -1;
  std::thread second([&] {
    FILE* p = ::popen(command.c_str(), "r");
    char buf[4096];
    std::size_t n;
    while (p && (n = std::fread(buf, 1, sizeof buf, p)) > 0) output.append(buf, n);
    int raw = p ? ::pclose(p) : -1;
    status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    done = true;
  });
  // The open sheet's loop keeps serving while the second run goes on.
  auto timer = MessageLoop::Current().SetTimer(5);
  MessageLoop::Current().RunUntil([&] { return done.load(); });
  MessageLoop::Current().KillTimer(timer);
  second.join();

  EXPECT_EQ(1, status) << output;
  EXPECT_NE(std::string::npos, output.find("another property sheet is open")) << output;
  EXPECT_TRUE(seen.empty()) << "the open sheet saw " << seen.size() << " transactions";

  dde::FreeStringHandle(instance, service);
  dde::Uninitialize(instance);
  MessageLoop::Current().Reset();
  ::unsetenv("PSDLG_DDE_DIR");
}
