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

#include <gtest/gtest.h>

#include "support/PrivateCupsd.h"
#include "support/ShellCommand.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;

namespace {

const std::string kPsdriver = std::string(PSDLG_BINARY_DIR) + "/psdriver/psdriver";
const std::string kExamples = std::string(PSDLG_SOURCE_DIR) + "/examples/";
const std::string kFixtures = std::string(PSDLG_SOURCE_DIR) + "/tests/integration/fixtures/";

using test_support::Outcome;

bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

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
  test_support::PrivateCupsd cupsd_{dir_.path()};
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
  EXPECT_TRUE(Has(r.out, "OK\npsdlg exit status 0\n")) << r.out;
  EXPECT_TRUE(Has(r.out, "stored for kvx as your own defaults: orientation-requested=4 sides=two-sided-long-edge "
                         "number-up=2\n"))
      << r.out;
  std::string options = LpOptions("kvx");
  for (const char* o : {" orientation-requested=4", " sides=two-sided-long-edge", " number-up=2"})
    EXPECT_TRUE(Has(options, o)) << o << " in" << options;
  EXPECT_TRUE(Has(ReadFile(home_ + "/.cups/lpoptions"), "Dest kvx ")) << "the user's own options file";

  // The next run starts from those options: nothing new to store.
  r = Edit("kvx", "expect 1001 checked\nexpect 1004 checked\nexpect 1006 selected \"2\"\nok\n");
  EXPECT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_TRUE(Has(r.out, "nothing changed for kvx\n")) << r.out;
}

TEST_F(CupsQueueTest, PaperChosenOnThePaperPageBecomesThePpdOption) {
  AddQueue("kvx", kExamples + "KVXCL24.ppd");
  Outcome r = Edit("kvx", "page \"Papier\"\nselect 1020 \"Letter\"\nok\n");
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_TRUE(Has(r.out, "stored for kvx as your own defaults: PageSize=Letter\n")) << r.out;
  EXPECT_TRUE(Has(LpOptions("kvx"), " PageSize=Letter")) << LpOptions("kvx");
}

TEST_F(CupsQueueTest, SystemStoresTheQueuesDefaultsOnTheServer) {
  AddQueue("kvx", kExamples + "KVXCL24.ppd", "-o Optionalduplexer=True");
  Outcome r = Edit("kvx", kLayoutScript, "--system");
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_TRUE(Has(r.out, "stored for kvx as the queue's defaults on the server:")) << r.out;
  EXPECT_FALSE(fs::exists(home_ + "/.cups/lpoptions")) << "nothing of the user's own";
  std::string options = LpOptions("kvx");
  for (const char* o : {" orientation-requested=4", " number-up=2"})
    EXPECT_TRUE(Has(options, o)) << o << " in" << options;
  // The server keeps a PPD queue's duplex default in its copy of the PPD, as
  // lpadmin -o Duplex=... would leave it.
  std::string ppd = ReadFile(dir_.File("ppd/kvx.ppd"));
  EXPECT_TRUE(Has(ppd, "*DefaultDuplex: DuplexNoTumble")) << "server PPD";
  EXPECT_TRUE(Has(ppd, "*DefaultOptionalduplexer: True"));

  // The next run (another user, no options of their own) starts from the
  // server's defaults.
  r = Edit("kvx", "expect 1001 checked\nexpect 1004 checked\nexpect 1006 selected \"2\"\nok\n");
  EXPECT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_TRUE(Has(r.out, "nothing changed for kvx\n")) << r.out;
}

TEST_F(CupsQueueTest, TheRecordStartsFromTheQueuesDefaultsAndCancelStoresNothing) {
  AddQueue("kvx", kExamples + "KVXCL24.ppd", "-o Optionalduplexer=True -o PageSize=Letter -o MediaType=ThinPaper");
  ASSERT_EQ(Shell("lpoptions -p kvx -o sides=two-sided-short-edge -o orientation-requested=5").status, 0);
  Outcome r = Edit("kvx", "expect 1005 checked\nexpect 1002 checked\nok\n", "--dump");
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  for (const char* line : {"\npaperSize=1\n", "\nduplexMode=3\n", "\norientation=270\n", "\noptionalDuplexer=1\n"})
    EXPECT_TRUE(Has(r.out, line)) << line << " in " << r.out;
  EXPECT_FALSE(Has(r.out, "\nmediaType=1\n")) << "thin paper is not plain paper";
  EXPECT_TRUE(Has(r.out, "nothing changed for kvx\n")) << r.out;

  std::string before = ReadFile(home_ + "/.cups/lpoptions");
  r = Edit("kvx", "click 1000\ncancel\n");
  EXPECT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_TRUE(Has(r.out, "Cancel\npsdlg exit status 0\nnothing stored for kvx\n")) << r.out;
  EXPECT_EQ(ReadFile(home_ + "/.cups/lpoptions"), before);
}

TEST_F(CupsQueueTest, FieldsWithoutAQueueOptionStayWithThePrinterOfTheQueue) {
  AddQueue("kvx", kExamples + "KVXCL24.ppd", "-o Optionalstacker=True");
  Outcome r = Edit("kvx", "click 1009\nok\n", "--dump");
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_TRUE(Has(r.out, "\nno queue option for: offsetStacking\n")) << r.out;
  EXPECT_TRUE(Has(r.out, "nothing changed for kvx\n")) << r.out;
  r = Edit("kvx", "expect 1009 checked\nok\n");
  EXPECT_EQ(r.status, 0) << r.out << r.err;
}

TEST_F(CupsQueueTest, ListTellsWhichQueuesHaveAPpdThatCompiles) {
  AddQueue("kvx", kExamples + "KVXML16.ppd");
  AddQueue("raw", "");
  AddBrokenQueue();
  Outcome r = Shell(kPsdriver + " cups list");
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_TRUE(Has(r.out, "kvx\tPPD compiles")) << r.out;
  EXPECT_TRUE(Has(r.out, "raw\tno PPD")) << r.out;
  EXPECT_TRUE(Has(r.out, "broken\tPPD does not compile: status 4 (aborted) at line 9")) << r.out;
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
    EXPECT_TRUE(Has(r.err, c.message)) << c.command << "\n" << r.err;
  }
}

TEST_F(CupsQueueTest, AServerThatRefusesTheChangeIsReported) {
  AddQueue("kvx", kExamples + "KVXCL24.ppd");
  cupsd_.Stop();
  // Nobody may change a queue any more.
  ASSERT_TRUE(cupsd_.Start("<Location /admin>\n  AuthType Default\n  Require user nobody\n</Location>\n"));
  Outcome r = Edit("kvx", "click 1001\nok\n", "--system");
  EXPECT_EQ(r.status, 1) << r.out << r.err;
  EXPECT_TRUE(Has(r.err, "psdriver cups: changing the defaults of kvx: the server does not allow it (")) << r.err;
  EXPECT_FALSE(Has(LpOptions("kvx"), " orientation-requested=4")) << "nothing changed on the server";
}

}  // namespace
