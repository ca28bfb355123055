// The driver link between real processes. psdriver plays the driver; psdlg
// is either the real program or this test program re-run as a stand-in
// (PSDLG_TEST_ROLE), which runs the link exactly as psdlg does and reports
// what it received, so that the exchange can be checked from both ends.
#include <stdio.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "link/DriverLink.h"
#include "link/LinkMessage.h"
#include "link/RecordText.h"
#include "platform/dde/Dde.h"
#include "platform/shell/ChildProcess.h"
#include "platform/shell/Shell.h"
#include "support/TempDir.h"
#include "support/Watchdog.h"

using namespace std::chrono_literals;
namespace dde = platform::dde;
namespace shell = platform::shell;

namespace {

// ---- the stand-in for psdlg -------------------------------------------------

void WriteReport(const std::string& text) {
  if (const char* path = std::getenv("PSDLG_TEST_REPORT")) std::ofstream(path) << text;
}

// Runs when the tests would start (every static object of the program
// exists by then), if the program was started as the stand-in.
class StandIn : public ::testing::Environment {
 public:
  void SetUp() override {
    const char* role = std::getenv("PSDLG_TEST_ROLE");
    if (!role) return;
    std::string r = role;
    WriteReport("started\n");
    std::uint32_t window = 0;
    SettingsRecord record;
    bool received = DriverLink::ReceiveSettings(window, record);
    std::ostringstream report;
    report << "received=" << received << "\nwindow=" << window << "\nlatch=" << DriverLink::Latch()
           << "\nbytes=" << DriverLink::ReceivedLength() << "\n";
    if (received) report << FormatRecord(record);
    WriteReport(report.str());
    if (received && r == "ok") DriverLink::ReplyOk(record);
    if (received && r == "cancel") DriverLink::ReplyCancel();
    if (DriverLink::Latch() != DriverLink::kStopped) DriverLink::Stop();
    std::exit(0);
  }
};
const auto* const kStandIn = ::testing::AddGlobalTestEnvironment(new StandIn);

// ---- helpers of the tests ---------------------------------------------------

std::string BinaryDir() { return PSDLG_BINARY_DIR; }
std::string Psdriver() { return BinaryDir() + "/psdriver/psdriver"; }
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

struct Result {
  int status;
  std::string out;
  std::string err;
};

class LinkProcessTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(dir_.path().empty());
    ::setenv("PSDLG_DDE_DIR", dir_.File("dde").c_str(), 1);
    ::setenv("PSDLG_TEST_REPORT", Report().c_str(), 1);
    ::unsetenv("PSDLG_TEST_ROLE");
    ::unsetenv("PSDLG_PATH");
  }
  void TearDown() override {
    ::unsetenv("PSDLG_TEST_ROLE");
    ::unsetenv("PSDLG_PATH");
  }
  std::string Report() const { return dir_.File("report.txt"); }

  // psdlg is this program in the given role, started through a small
  // script that keeps the test framework's banner out of psdriver's output.
  void UseStandIn(const char* role) {
    std::string wrapper = dir_.File("psdlg-stand-in");
    std::ofstream(wrapper) << "#!/bin/sh\nexec '" << shell::OwnExecutablePath() << "' >/dev/null\n";
    std::filesystem::permissions(wrapper, std::filesystem::perms::owner_all);
    ::setenv("PSDLG_PATH", wrapper.c_str(), 1);
    ::setenv("PSDLG_TEST_ROLE", role, 1);
  }

  // Runs psdriver with the words given (each quoted for the shell).
  Result RunPsdriver(const std::vector<std::string>& words) {
    std::string cmd = "'" + Psdriver() + "'";
    for (const auto& w : words) cmd += " '" + w + "'";
    cmd += " 2>'" + dir_.File("stderr.txt") + "'";
    Result r{};
    FILE* p = ::popen(cmd.c_str(), "r");
    if (!p) return {-1, "", "popen failed"};
    char buf[4096];
    std::size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) r.out.append(buf, n);
    int status = ::pclose(p);
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    r.err = ReadFile(dir_.File("stderr.txt"));
    return r;
  }

  test_support::Watchdog watchdog_{60s};
  test_support::TempDir dir_{"link-proc"};
};

// The first lines of psdriver's answer, then the dump.
std::string DumpPart(const std::string& out) {
  std::size_t first = out.find('\n');
  std::size_t second = out.find('\n', first + 1);
  return second == std::string::npos ? "" : out.substr(second + 1);
}

TEST_F(LinkProcessTest, PsdriverGetsTheRecordBackUnchanged) {
  UseStandIn("ok");
  Result r = RunPsdriver({"properties", "--set", "modelName=Demo", "--set", "paperSize=9", "--set",
                          "watermarkText=Größe \"A4\"", "--set", "feedDirection=9", "--out", dir_.File("back.rec"),
                          "--dump"});
  ASSERT_EQ(0, r.status) << r.err;
  EXPECT_EQ(0u, r.out.rfind("OK\npsdlg exit status 0\n", 0)) << r.out;
  SettingsRecord expected;
  expected.SetText("modelName", "Demo");
  expected.SetInt("paperSize", 9);
  expected.SetText("watermarkText", "Gr\xF6\xDF" "e \"A4\"");  // stored as Windows-1252
  expected.SetFeedDirection(9);
  EXPECT_EQ(FormatRecord(expected), DumpPart(r.out));
  EXPECT_NE(std::string::npos, r.out.find("watermarkText=\"Größe \\\"A4\\\"\"\n"));

  // The stand-in saw the same record and psdriver's window handle.
  std::string report = ReadFile(Report());
  EXPECT_NE(std::string::npos, report.find("received=1\n")) << report;
  EXPECT_NE(std::string::npos, report.find("bytes=1258\n")) << report;
  EXPECT_EQ(std::string::npos, report.find("window=0\n")) << report;
  EXPECT_NE(std::string::npos, report.find(FormatRecord(expected))) << report;

  // The saved reply reads back the same way, and the diff against it is empty.
  Result show = RunPsdriver({"record", "show", dir_.File("back.rec")});
  ASSERT_EQ(0, show.status) << show.err;
  EXPECT_EQ(FormatRecord(expected), show.out);
  Result diff = RunPsdriver({"properties", "--record", dir_.File("back.rec"), "--diff"});
  ASSERT_EQ(0, diff.status) << diff.err;
  EXPECT_EQ("OK\npsdlg exit status 0\n", diff.out);
}

// psdlg starts while psdriver reads the printer from the registry; when that
// fails, psdlg is sent nothing, ends without a window, and psdriver reports
// the printer and fails with nothing on standard output.
TEST_F(LinkProcessTest, UnknownPrinterEndsTheStartedPsdlgWithNothingSent) {
  UseStandIn("ok");
  ::setenv("PSDLG_REGISTRY", dir_.File("registry.db").c_str(), 1);
  Result r = RunPsdriver({"properties", "--printer", "NOSUCH", "--dump"});
  ::unsetenv("PSDLG_REGISTRY");
  EXPECT_EQ(1, r.status) << r.out;
  EXPECT_EQ("", r.out);
  EXPECT_NE(std::string::npos, r.err.find("'NOSUCH' is not registered")) << r.err;
  std::string report = ReadFile(Report());
  EXPECT_NE(std::string::npos, report.find("received=0\n")) << report;
  EXPECT_NE(std::string::npos, report.find("bytes=0\n")) << report;
}

TEST_F(LinkProcessTest, CancelAndNoReply) {
  UseStandIn("cancel");
  Result cancel = RunPsdriver({"properties", "--dump"});
  EXPECT_EQ(0, cancel.status) << cancel.err;
  EXPECT_EQ("Cancel\npsdlg exit status 0\n", cancel.out);

  UseStandIn("silent");  // receives, then ends without a reply
  Result none = RunPsdriver({"properties"});
  EXPECT_EQ(1, none.status);
  EXPECT_EQ("no reply\npsdlg exit status 0\n", none.out);
  EXPECT_NE(std::string::npos, ReadFile(Report()).find("received=1\n"));
}

TEST_F(LinkProcessTest, BadInputIsRefusedBeforeAnythingIsSent) {
  UseStandIn("ok");
  std::ofstream(dir_.File("short.rec"), std::ios::binary) << std::string(1244, 'x');
  std::ofstream(dir_.File("long.rec"), std::ios::binary) << std::string(1258, 'x');
  struct Case {
    std::vector<std::string> words;
    const char* message;  // part of the error text
  } cases[] = {
      {{"properties", "--record", dir_.File("short.rec")}, "1246"},
      {{"properties", "--record", dir_.File("long.rec")}, "1246"},
      {{"properties", "--set", "noSuchField=1"}, "unknown field"},
      {{"properties", "--set", "paperSize=40000"}, "does not fit"},
      {{"properties", "--set", "showPrinterPages=-1"}, "does not fit"},
      {{"properties", "--set", "copies=12abc"}, "not a number"},
      {{"properties", "--set", "printerAddress=" + std::string(16, '1')}, "at most 15"},
      {{"properties", "--set", "modelName=\xE2\x82\xAC\xE4\xB8\xAD"}, "Windows-1252"},  // no CJK in the code page
      {{"properties", "--set", "reserved975=123"}, "hex digits"},
      {{"properties", "--set", "paperSize"}, "FIELD=VALUE"},
      {{"properties", "--dump", "--diff"}, "exclude"},
      {{"properties", "--bogus"}, "unknown option"},
      {{"record", "show", dir_.File("short.rec")}, "1246"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.words.back());
    std::filesystem::remove(Report());
    Result r = RunPsdriver(c.words);
    EXPECT_EQ(2, r.status) << r.out;
    EXPECT_NE(std::string::npos, r.err.find(c.message)) << r.err;
    EXPECT_FALSE(std::filesystem::exists(Report())) << "psdlg must not have been started";
  }
}

// The driver's side played by the test itself against the stand-in, for the
// link's edge cases.
class DriverSide : public LinkProcessTest {
 protected:
  void StartStandIn(const char* role) {
    std::string error;
    ASSERT_TRUE(child_.Start(shell::OwnExecutablePath(), {{"PSDLG_TEST_ROLE", role}}, error)) << error;
  }
  bool Connect(const char* topic, std::string& error) {
    for (int i = 0; i < 250; ++i) {
      if (client_.Connect("ZQPSSRV", topic, 2000, error)) return true;
      if (client_.Refused()) return false;
      std::this_thread::sleep_for(20ms);
    }
    return false;
  }
  // Waits for the stand-in's end and returns its report.
  std::string Finish() {
    int status = -1;
    EXPECT_TRUE(child_.Wait(20000, status));
    EXPECT_EQ(0, status) << "the stand-in psdlg ended normally";
    return ReadFile(Report());
  }
  shell::ChildProcess child_;
  dde::DdeClient client_;
};

TEST_F(DriverSide, IgnoredPokesThenShortPokeGivesWindowZero) {
  StartStandIn("ok");
  std::string error;
  ASSERT_TRUE(Connect("DDI", error)) << error;
  ASSERT_TRUE(client_.StartAdvise("Data", "ZQPSFMT", 5000));
  std::vector<std::uint8_t> bytes(28, 0x44);
  ASSERT_TRUE(client_.Poke("Data", "ZQPSFMT", nullptr, 0, 5000));
  ASSERT_TRUE(client_.Poke("Data", "ZQPSFMT", bytes.data(), 28, 5000));
  ASSERT_TRUE(client_.Poke("Data", "ZQPSFMT", bytes.data(), 10, 5000));  // too short for ownerWindow
  std::vector<std::uint8_t> reply;
  ASSERT_TRUE(client_.WaitAdvise(reply, 10000));
  client_.Disconnect();
  std::string report = Finish();
  EXPECT_NE(std::string::npos, report.find("received=1\nwindow=0\n")) << report;
  EXPECT_NE(std::string::npos, report.find("bytes=10\n")) << report;
  ASSERT_EQ(1258u, reply.size());
  LinkMessage m;
  std::memcpy(m.Data(), reply.data(), reply.size());
  EXPECT_EQ(1u, m.Status());
  EXPECT_EQ(0u, m.OwnerWindow());
}

TEST_F(DriverSide, OtherTopicEndsPsdlgWithMinus9) {
  StartStandIn("ok");
  std::string error;
  EXPECT_FALSE(Connect("SYSTEM", error));
  EXPECT_NE(std::string::npos, error.find("refused the conversation")) << error;
  std::string report = Finish();
  EXPECT_NE(std::string::npos, report.find("received=0\n")) << report;
  EXPECT_NE(std::string::npos, report.find("latch=-9\n")) << report;
}

// A raw connection that speaks the frames by hand: a valid connect on "DDI",
// then whatever a broken driver sends.
int RawConversation() {
  std::string path = dde::ServicePath("ZQPSSRV");
  for (int i = 0; i < 250; ++i) {
    int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    std::strncpy(addr.sun_path, path.c_str(), sizeof addr.sun_path - 1);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0) {
      const std::uint8_t frame[] = {15, 0, 0, 0, 1, 7, 0, 'Z', 'Q', 'P', 'S', 'S', 'R', 'V', 3, 0, 'D', 'D', 'I'};
      EXPECT_EQ(ssize_t(sizeof frame), ::write(fd, frame, sizeof frame));
      std::uint8_t reply[6] = {};
      EXPECT_EQ(6, ::read(fd, reply, sizeof reply));
      EXPECT_EQ(1, reply[5]) << "connect accepted";
      return fd;
    }
    ::close(fd);
    std::this_thread::sleep_for(20ms);
  }
  ADD_FAILURE() << "no service";
  return -1;
}

TEST_F(DriverSide, EarlyDisconnectHalfFrameAndGarbageEndPsdlgQuietly) {
  struct Case {
    const char* what;
    std::vector<std::uint8_t> bytes;  // sent after the connect, then the socket closes
  } cases[] = {
      {"disconnect right away", {}},
      {"half a poke frame", {200, 4, 0, 0, 5, 4, 0, 'D'}},
      {"impossible frame size", {0xFF, 0xFF, 0xFF, 0xFF, 5, 0, 0}},
      {"unknown frame type", {1, 0, 0, 0, 0xEE}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove(Report());
    StartStandIn("ok");
    int fd = RawConversation();
    ASSERT_GE(fd, 0);
    if (!c.bytes.empty()) {
      ASSERT_EQ(ssize_t(c.bytes.size()), ::write(fd, c.bytes.data(), c.bytes.size()));
    }
    ::close(fd);
    std::string report = Finish();
    EXPECT_NE(std::string::npos, report.find("received=0\n")) << report;
    EXPECT_NE(std::string::npos, report.find("latch=0\n")) << "ends as a disconnect: " << report;
  }
}

// The real psdlg, as the run command uses it. The record names a PPD so that
// a psdlg with the full property sheet has one to load; the script presses OK.
TEST_F(LinkProcessTest, RealPsdlgAnswersOk) {
  std::string ppd = dir_.File("KVXCL24.ppd");
  std::filesystem::copy_file(std::string(PSDLG_SOURCE_DIR) + "/examples/KVXCL24.ppd", ppd);
  std::ofstream(dir_.File("ok.script")) << "ok\n";
  Result r = RunPsdriver({"properties", "--set", "modelName=Demo", "--set", "paperSize=9", "--set",
                          "driverFilePath=" + ppd, "--script", dir_.File("ok.script"), "--dump"});
  ASSERT_EQ(0, r.status) << r.out << r.err;
  EXPECT_EQ(0u, r.out.rfind("OK\npsdlg exit status 0\n", 0)) << r.out;
  EXPECT_NE(std::string::npos, r.out.find("\nmodelName=\"Demo\"\n")) << r.out;
}

}  // namespace
