// psdriver in front of real CUPS queues: a private cupsd started in the
// test's own folder (its own configuration, listening only on a socket in
// that folder), queues added with lpadmin from our example PPDs, the sheet
// run with UI scripts, and what was stored read back with lpoptions and
// from the server's copy of the PPD. Nothing of the system's CUPS set-up is
// read or touched: CUPS_SERVER, HOME and the registry point into the folder.
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "support/DemoPrinter.h"
#include "support/ShellCommand.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;

namespace {

const std::string kExamples = std::string(PSDLG_SOURCE_DIR) + "/examples/";
const std::string kFixtures = std::string(PSDLG_SOURCE_DIR) + "/tests/integration/fixtures/";

using test_support::kPsdriver;
using test_support::Outcome;
using test_support::ReadFile;
using ::testing::HasSubstr;
using ::testing::Not;

// One cupsd of our own in a private folder.
class PrivateCupsd {
 public:
  explicit PrivateCupsd(const std::string& root) : root_(root) {}
  ~PrivateCupsd() { Stop(); }

  const std::string& Socket() const { return socket_; }

  // Writes the configuration (`locations` is added to it) and starts cupsd
  // in the foreground as a child; waits for its socket.
  bool Start(const std::string& locations = "") {
    socket_ = root_ + "/cups.sock";
    for (const char* d : {"spool", "cache", "state", "log", "ppd"}) fs::create_directories(root_ + "/" + d);
    // cupsd drops to the lp user for some work; the folder must be reachable.
    ::chmod(root_.c_str(), 0755);
    std::ofstream(root_ + "/cupsd.conf") << "Listen " << socket_ << "\n"
                                         << "LogLevel warn\nDefaultAuthType None\nWebInterface No\nBrowsing No\n"
                                            "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
                                         << locations
                                         << "<Policy default>\n  <Limit All>\n    Order deny,allow\n  </Limit>\n"
                                            "</Policy>\n";
    std::ofstream(root_ + "/cups-files.conf")
        << "User lp\nGroup lp\nServerRoot " << root_ << "\nRequestRoot " << root_ << "/spool\nCacheDir " << root_
        << "/cache\nStateDir " << root_ << "/state\nTempDir " << root_ << "/spool\nErrorLog " << root_
        << "/log/error_log\nAccessLog " << root_ << "/log/access_log\nPageLog " << root_
        << "/log/page_log\nServerBin /usr/lib/cups\nDataDir /usr/share/cups\nFileDevice Yes\n";
    pid_ = ::fork();
    if (pid_ == 0) {
      std::string conf = root_ + "/cupsd.conf", files = root_ + "/cups-files.conf";
      ::execl("/usr/sbin/cupsd", "cupsd", "-f", "-c", conf.c_str(), "-s", files.c_str(), static_cast<char*>(nullptr));
      ::_exit(127);
    }
    for (int i = 0; i < 200; ++i) {
      struct stat st;
      if (::stat(socket_.c_str(), &st) == 0) return true;
      int status;
      if (::waitpid(pid_, &status, WNOHANG) == pid_) {
        pid_ = -1;
        return false;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(25));
    }
    return false;
  }

  void Stop() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGTERM);
    int status;
    ::waitpid(pid_, &status, 0);
    pid_ = -1;
    ::unlink(socket_.c_str());
  }

 private:
  std::string root_;
  std::string socket_;
  pid_t pid_ = -1;
};

class CupsQueueTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (::geteuid() != 0) GTEST_SKIP() << "a private cupsd that drops to the lp user needs root";
    if (::access("/usr/sbin/cupsd", X_OK) != 0) GTEST_SKIP() << "cupsd is not installed";
    ASSERT_FALSE(dir_.path().empty());
    home_ = dir_.File("home");
    fs::create_directories(home_);
    ASSERT_TRUE(cupsd_.Start()) << ReadFile(dir_.File("log/error_log"));
  }

  // Runs a command with the private server, home, registry and DDE names.
  Outcome Shell(const std::string& command) {
    std::string errFile = dir_.File("stderr");
    return test_support::RunShell(
        "env -u PSDLG_UI -u PSDLG_SCRIPT -u DISPLAY -u CUPS_USER CUPS_SERVER=" + cupsd_.Socket() + " HOME=" + home_ +
            " PSDLG_REGISTRY=" + dir_.File("registry.sqlite") + " PSDLG_DDE_DIR=" + dir_.File("dde") + " " + command,
        errFile);
  }

  void AddQueue(const std::string& name, const std::string& ppd, const std::string& options = "") {
    Outcome r = Shell("lpadmin -p " + name + " -E -v file:///dev/null" + (ppd.empty() ? "" : " -P " + ppd) + " " +
                      options);
    ASSERT_EQ(r.status, 0) << r.out << r.err;
  }

  // A queue whose PPD our compiler refuses. lpadmin checks a PPD before it
  // sends it, so the server's copy is replaced behind its back.
  void AddBrokenQueue() {
    AddQueue("broken", kExamples + "KVXML16.ppd");
    fs::copy_file(kFixtures + "long-keyword.ppd", dir_.File("ppd/broken.ppd"), fs::copy_options::overwrite_existing);
  }

  Outcome Edit(const std::string& queue, const std::string& script, const std::string& options = "") {
    std::string path = dir_.File("script-" + std::to_string(++scripts_));
    std::ofstream(path) << script;
    return Shell(kPsdriver + " cups edit " + queue + " --script " + path + " " + options);
  }

  // What lpoptions reports for the queue: the server's defaults and ours.
  std::string LpOptions(const std::string& queue) { return " " + Shell("lpoptions -p " + queue).out; }

  test_support::TempDir dir_{"psdlg-cups"};
  std::string home_;
  PrivateCupsd cupsd_{dir_.path()};
  int scripts_ = 0;
};

// Landscape, long-edge duplex, two pages per sheet.
constexpr const char* kLayoutScript =
    "click 1001\n"
    "click 1004\n"
    "select 1006 \"2\"\n"
    "ok\n";

TEST_F(CupsQueueTest, ChoicesInTheSheetBecomeTheUsersOwnDefaults) {
  AddQueue("kvx", kExamples + "KVXCL24.ppd", "-o Optionalduplexer=True");
  Outcome r = Edit("kvx", kLayoutScript);
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_THAT(r.out, HasSubstr("OK\npsdlg exit status 0\n"));
  EXPECT_THAT(r.out, HasSubstr("stored for kvx as your own defaults: orientation-requested=4 "
                               "sides=two-sided-long-edge number-up=2\n"));
  std::string options = LpOptions("kvx");
  for (const char* o : {" orientation-requested=4", " sides=two-sided-long-edge", " number-up=2"})
    EXPECT_THAT(options, HasSubstr(o)) << o << " in" << options;
  EXPECT_THAT(ReadFile(home_ + "/.cups/lpoptions"), HasSubstr("Dest kvx ")) << "the user's own options file";

  // The next run starts from those options: nothing new to store.
  r = Edit("kvx", "expect 1001 checked\nexpect 1004 checked\nexpect 1006 selected \"2\"\nok\n");
  EXPECT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_THAT(r.out, HasSubstr("nothing changed for kvx\n"));
}

TEST_F(CupsQueueTest, PaperChosenOnThePaperPageBecomesThePpdOption) {
  AddQueue("kvx", kExamples + "KVXCL24.ppd");
  Outcome r = Edit("kvx", "page \"Papier\"\nselect 1020 \"Letter\"\nok\n");
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_THAT(r.out, HasSubstr("stored for kvx as your own defaults: PageSize=Letter\n"));
  EXPECT_THAT(LpOptions("kvx"), HasSubstr(" PageSize=Letter")) << LpOptions("kvx");
}

TEST_F(CupsQueueTest, SystemStoresTheQueuesDefaultsOnTheServer) {
  AddQueue("kvx", kExamples + "KVXCL24.ppd", "-o Optionalduplexer=True");
  Outcome r = Edit("kvx", kLayoutScript, "--system");
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_THAT(r.out, HasSubstr("stored for kvx as the queue's defaults on the server:"));
  EXPECT_FALSE(fs::exists(home_ + "/.cups/lpoptions")) << "nothing of the user's own";
  std::string options = LpOptions("kvx");
  for (const char* o : {" orientation-requested=4", " number-up=2"})
    EXPECT_THAT(options, HasSubstr(o)) << o << " in" << options;
  // The server keeps a PPD queue's duplex default in its copy of the PPD, as
  // lpadmin -o Duplex=... would leave it.
  std::string ppd = ReadFile(dir_.File("ppd/kvx.ppd"));
  EXPECT_THAT(ppd, HasSubstr("*DefaultDuplex: DuplexNoTumble")) << "server PPD";
  EXPECT_THAT(ppd, HasSubstr("*DefaultOptionalduplexer: True"));

  // The next run (another user, no options of their own) starts from the
  // server's defaults.
  r = Edit("kvx", "expect 1001 checked\nexpect 1004 checked\nexpect 1006 selected \"2\"\nok\n");
  EXPECT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_THAT(r.out, HasSubstr("nothing changed for kvx\n"));
}

TEST_F(CupsQueueTest, TheRecordStartsFromTheQueuesDefaultsAndCancelStoresNothing) {
  AddQueue("kvx", kExamples + "KVXCL24.ppd", "-o Optionalduplexer=True -o PageSize=Letter -o MediaType=ThinPaper");
  ASSERT_EQ(Shell("lpoptions -p kvx -o sides=two-sided-short-edge -o orientation-requested=5").status, 0);
  Outcome r = Edit("kvx", "expect 1005 checked\nexpect 1002 checked\nok\n", "--dump");
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  for (const char* line : {"\npaperSize=1\n", "\nduplexMode=3\n", "\norientation=270\n", "\noptionalDuplexer=1\n"})
    EXPECT_THAT(r.out, HasSubstr(line)) << line << " in " << r.out;
  EXPECT_THAT(r.out, Not(HasSubstr("\nmediaType=1\n"))) << "thin paper is not plain paper";
  EXPECT_THAT(r.out, HasSubstr("nothing changed for kvx\n"));

  std::string before = ReadFile(home_ + "/.cups/lpoptions");
  r = Edit("kvx", "click 1000\ncancel\n");
  EXPECT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_THAT(r.out, HasSubstr("Cancel\npsdlg exit status 0\nnothing stored for kvx\n"));
  EXPECT_EQ(ReadFile(home_ + "/.cups/lpoptions"), before);
}

TEST_F(CupsQueueTest, FieldsWithoutAQueueOptionStayWithThePrinterOfTheQueue) {
  AddQueue("kvx", kExamples + "KVXCL24.ppd", "-o Optionalstacker=True");
  Outcome r = Edit("kvx", "click 1009\nok\n", "--dump");
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_THAT(r.out, HasSubstr("\nno queue option for: offsetStacking\n"));
  EXPECT_THAT(r.out, HasSubstr("nothing changed for kvx\n"));
  r = Edit("kvx", "expect 1009 checked\nok\n");
  EXPECT_EQ(r.status, 0) << r.out << r.err;
}

TEST_F(CupsQueueTest, ListTellsWhichQueuesHaveAPpdThatCompiles) {
  AddQueue("kvx", kExamples + "KVXML16.ppd");
  AddQueue("raw", "");
  AddBrokenQueue();
  Outcome r = Shell(kPsdriver + " cups list");
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_THAT(r.out, HasSubstr("kvx\tPPD compiles"));
  EXPECT_THAT(r.out, HasSubstr("raw\tno PPD"));
  EXPECT_THAT(r.out, HasSubstr("broken\tPPD does not compile: status 4 (aborted) at line 9"));
}

TEST_F(CupsQueueTest, ErrorsAUserCanActOnEndWithStatusOne) {
  AddQueue("raw", "");
  AddBrokenQueue();
  AddQueue("kvx", kExamples + "KVXCL24.ppd");
  struct Case {
    std::string command;
    const char* message;
  } cases[] = {
      {"env CUPS_SERVER=" + dir_.File("none.sock") + " " + kPsdriver + " cups edit kvx",
       "psdriver cups: cannot reach the CUPS server "},
      {kPsdriver + " cups edit nosuch", "has no queue named nosuch"},
      {kPsdriver + " cups edit raw", "the queue raw has no PPD file (a raw or driverless queue)"},
      {kPsdriver + " cups edit broken", "the PPD of broken does not compile: status 4 (aborted) at line 9"},
      {kPsdriver + " cups edit kvx --script " + kFixtures + "failing.script",
       "psdlg did not end normally (a UI script that failed ends it with status 3); nothing stored"},
  };
  for (const Case& c : cases) {
    Outcome r = Shell(c.command);
    EXPECT_EQ(r.status, 1) << c.command << "\n" << r.out << r.err;
    EXPECT_THAT(r.err, HasSubstr(c.message)) << c.command << "\n" << r.err;
  }
}

TEST_F(CupsQueueTest, AServerThatRefusesTheChangeIsReported) {
  AddQueue("kvx", kExamples + "KVXCL24.ppd");
  cupsd_.Stop();
  // Nobody may change a queue any more.
  ASSERT_TRUE(cupsd_.Start("<Location /admin>\n  AuthType Default\n  Require user nobody\n</Location>\n"));
  Outcome r = Edit("kvx", "click 1001\nok\n", "--system");
  EXPECT_EQ(r.status, 1) << r.out << r.err;
  EXPECT_THAT(r.err, HasSubstr("psdriver cups: changing the defaults of kvx: the server does not allow it ("));
  EXPECT_THAT(LpOptions("kvx"), Not(HasSubstr(" orientation-requested=4"))) << "nothing changed on the server";
}

}  // namespace
