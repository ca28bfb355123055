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
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "support/DemoPrinter.h"
#include "support/PrivateCupsd.h"
#include "support/ShellCommand.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;

namespace {

const std::string kExamples = std::string(PSDLG_SOURCE_DIR) + "/examples/";
const std::string kFixtures = std::string(PSDLG_SOURCE_DIR) + "/tests/integration/fixtures/";
// Trimmed copies of real-world PPDs (comments and font lists left out).
const std::string kRealWorld = kFixtures + "real-world/";

using test_support::kPsdriver;
using test_support::Outcome;
using test_support::ReadFile;
using ::testing::HasSubstr;
using ::testing::Not;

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
  EXPECT_THAT(r.out, HasSubstr("OK\npsdlg exit status 0\n")) << r.out;
  // The queue's PPD has a Duplex option: the queue reads duplex from there.
  EXPECT_THAT(r.out, HasSubstr("stored for kvx as your own defaults: orientation-requested=4 Duplex=DuplexNoTumble "
                         "number-up=2\n"))
      << r.out;
  std::string options = LpOptions("kvx");
  for (const char* o : {" orientation-requested=4", " Duplex=DuplexNoTumble", " number-up=2"})
    EXPECT_THAT(options, HasSubstr(o)) << o << " in" << options;
  EXPECT_THAT(ReadFile(home_ + "/.cups/lpoptions"), HasSubstr("Dest kvx ")) << "the user's own options file";

  // The next run starts from those options: nothing new to store.
  r = Edit("kvx", "expect 1001 checked\nexpect 1004 checked\nexpect 1006 selected \"2\"\nok\n");
  EXPECT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_THAT(r.out, HasSubstr("nothing changed for kvx\n")) << r.out;
}

TEST_F(CupsQueueTest, PaperChosenOnThePaperPageBecomesThePpdOption) {
  AddQueue("kvx", kExamples + "KVXCL24.ppd");
  Outcome r = Edit("kvx", "page \"Papier\"\nselect 1020 \"Letter\"\nok\n");
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_THAT(r.out, HasSubstr("stored for kvx as your own defaults: PageSize=Letter\n")) << r.out;
  EXPECT_THAT(LpOptions("kvx"), HasSubstr(" PageSize=Letter")) << LpOptions("kvx");
}

TEST_F(CupsQueueTest, SystemStoresTheQueuesDefaultsOnTheServer) {
  AddQueue("kvx", kExamples + "KVXCL24.ppd", "-o Optionalduplexer=True");
  Outcome r = Edit("kvx", kLayoutScript, "--system");
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_THAT(r.out, HasSubstr("stored for kvx as the queue's defaults on the server:")) << r.out;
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
  EXPECT_THAT(r.out, HasSubstr("nothing changed for kvx\n")) << r.out;
}

TEST_F(CupsQueueTest, TheRecordStartsFromTheQueuesDefaultsAndCancelStoresNothing) {
  AddQueue("kvx", kExamples + "KVXCL24.ppd", "-o Optionalduplexer=True -o PageSize=Letter -o MediaType=ThinPaper");
  ASSERT_EQ(Shell("lpoptions -p kvx -o sides=two-sided-short-edge -o orientation-requested=5").status, 0);
  Outcome r = Edit("kvx", "expect 1005 checked\nexpect 1002 checked\nok\n", "--dump");
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  for (const char* line : {"\npaperSize=1\n", "\nduplexMode=3\n", "\norientation=270\n", "\noptionalDuplexer=1\n"})
    EXPECT_THAT(r.out, HasSubstr(line)) << line << " in " << r.out;
  EXPECT_THAT(r.out, Not(HasSubstr("\nmediaType=1\n"))) << "thin paper is not plain paper";
  EXPECT_THAT(r.out, HasSubstr("nothing changed for kvx\n")) << r.out;

  std::string before = ReadFile(home_ + "/.cups/lpoptions");
  r = Edit("kvx", "click 1000\ncancel\n");
  EXPECT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_THAT(r.out, HasSubstr("Cancel\npsdlg exit status 0\nnothing stored for kvx\n")) << r.out;
  EXPECT_EQ(ReadFile(home_ + "/.cups/lpoptions"), before);
}

TEST_F(CupsQueueTest, FieldsWithoutAQueueOptionStayWithThePrinterOfTheQueue) {
  AddQueue("kvx", kExamples + "KVXCL24.ppd", "-o Optionalstacker=True");
  Outcome r = Edit("kvx", "click 1009\nok\n", "--dump");
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_THAT(r.out, HasSubstr("\nno queue option for: offsetStacking\n")) << r.out;
  EXPECT_THAT(r.out, HasSubstr("nothing changed for kvx\n")) << r.out;
  r = Edit("kvx", "expect 1009 checked\nok\n");
  EXPECT_EQ(r.status, 0) << r.out << r.err;
}

TEST_F(CupsQueueTest, ListTellsWhichQueuesHaveAPpdThatCompiles) {
  AddQueue("kvx", kExamples + "KVXML16.ppd");
  AddQueue("raw", "");
  AddBrokenQueue();
  Outcome r = Shell(kPsdriver + " cups list");
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_THAT(r.out, HasSubstr("kvx\tPPD compiles")) << r.out;
  EXPECT_THAT(r.out, HasSubstr("raw\tno PPD")) << r.out;
  EXPECT_THAT(r.out, HasSubstr("broken\tPPD does not compile: status 4 (aborted) at line 9")) << r.out;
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
  EXPECT_THAT(r.err, HasSubstr("psdriver cups: changing the defaults of kvx: the server does not allow it (")) << r.err;
  EXPECT_THAT(LpOptions("kvx"), Not(HasSubstr(" orientation-requested=4"))) << "nothing changed on the server";
}

// Real-world PPDs, whose option keywords are mostly outside the code
// tables: one choice per list of the Paper page that the tables do not know
// (tray, paper, media type, output bin), each stored under its own keyword.
struct Choice {
  int list;
  const char* text;    // the item as the list shows it
  const char* option;  // what lpoptions then reports
};
struct RealWorldPpd {
  const char* queue;
  const char* ppd;
  std::vector<Choice> choices;
};

const std::vector<RealWorldPpd>& RealWorldPpds() {
  static const std::vector<RealWorldPpd> ppds = {
      {"ricoh", "ricoh-mp-w6700.ppd",
       {{1020, "A0", "PageSize=A0"},
        {1021, "Tray 2", "InputSlot=2Tray"},
        {1022, "Film", "MediaType=Film"},
        {1023, "Rear Paper Exit", "OutputBin=External"}}},
      // Its default paper size (A4) and A3 have no translation.
      {"oce", "oce-ppc3093.ppd",
       {{1020, "A3", "PageSize=A3"}, {1021, "Tray 3", "InputSlot=Tray3"}, {1023, "Upper Output Bin", "OutputBin=UpperBin"}}},
      // Duplex is the maker's own ARDuplex option.
      {"sharp", "sharp-ar705.ppd",
       {{1020, "8K", "PageSize=8K"},
        {1021, "Tray 4", "InputSlot=Tray4"},
        {1022, "Color", "MediaType=Color"},
        {1023, "Saddle Stitch Tray", "OutputBin=Output3"}}},
      // Two media types outside the tables rule out duplex.
      {"gx", "ricoh-gx-e3350n.ppd",
       {{1020, "B5JIS", "PageSize=B5JIS"}, {1021, "Bypass Tray", "InputSlot=BypassTray"},
        {1022, "Thick", "MediaType=Thick"}}},
      // Japanese texts in Shift-JIS, which Windows-1252 cannot show: the keywords.
      {"brother", "brother-5070dn-sjis.ppd", {{1021, "Tray2", "InputSlot=Tray2"}}},
      // Line ends CRLF.
      {"kyocera", "kyocera-fs600-crlf.ppd",
       {{1021, "Cassette 2", "InputSlot=PF16"}, {1020, "Envelope #10", "PageSize=Env10"}}},
  };
  return ppds;
}

TEST_F(CupsQueueTest, EveryChoiceOfARealWorldPpdReachesTheQueueAndComesBack) {
  for (const RealWorldPpd& p : RealWorldPpds()) {
    SCOPED_TRACE(p.ppd);
    AddQueue(p.queue, kRealWorld + p.ppd);
    // Looking at every tab and pressing OK stores nothing.
    Outcome r = Edit(p.queue, "page \"Papier\"\npage \"Layout\"\nok\n");
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    EXPECT_THAT(r.out, HasSubstr(std::string("nothing changed for ") + p.queue + "\n")) << r.out;
    for (const Choice& c : p.choices) {
      SCOPED_TRACE(c.text);
      r = Edit(p.queue, "page \"Papier\"\nselect " + std::to_string(c.list) + " \"" + c.text + "\"\nok\n");
      ASSERT_EQ(r.status, 0) << r.out << r.err;
      EXPECT_THAT(r.out, HasSubstr(std::string(" ") + c.option + "\n")) << r.out;
      EXPECT_THAT(LpOptions(p.queue) + " ", HasSubstr(std::string(" ") + c.option + " ")) << LpOptions(p.queue);
      // The next run shows it and has nothing new to store.
      r = Edit(p.queue, "page \"Papier\"\nexpect " + std::to_string(c.list) + " selected \"" + c.text + "\"\nok\n");
      EXPECT_EQ(r.status, 0) << r.out << r.err;
      EXPECT_THAT(r.out, HasSubstr(std::string("nothing changed for ") + p.queue + "\n")) << r.out;
    }
  }
}

TEST_F(CupsQueueTest, DuplexIsStoredUnderTheOptionTheQueueReads) {
  struct Case {
    const char* queue;
    const char* ppd;
    const char* longEdge;  // lpoptions after choosing long-edge duplex
    const char* oneSided;  // and after choosing one-sided again
  } cases[] = {
      {"sharp", "sharp-ar705.ppd", "ARDuplex=DuplexNoTumble", "ARDuplex=None"},
      {"gx", "ricoh-gx-e3350n.ppd", "Duplex=DuplexNoTumble", "Duplex=None"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ppd);
    AddQueue(c.queue, kRealWorld + c.ppd);
    // A user's own sides option the PPD's duplex option would overrule.
    ASSERT_EQ(Shell(std::string("lpoptions -p ") + c.queue + " -o sides=two-sided-short-edge").status, 0);
    Outcome r = Edit(c.queue, "click 1004\nok\n");
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    std::string options = LpOptions(c.queue) + " ";
    EXPECT_THAT(options, HasSubstr(std::string(" ") + c.longEdge + " ")) << options;
    EXPECT_THAT(options, Not(HasSubstr(" sides="))) << "the contradicting sides option is removed:" << options;
    r = Edit(c.queue, "expect 1004 checked\nclick 1003\nok\n");
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    options = LpOptions(c.queue) + " ";
    EXPECT_THAT(options, HasSubstr(std::string(" ") + c.oneSided + " ")) << options;
    r = Edit(c.queue, "expect 1003 checked\npage \"Papier\"\nok\n");
    EXPECT_THAT(r.out, HasSubstr(std::string("nothing changed for ") + c.queue + "\n")) << r.out;
  }
}

TEST_F(CupsQueueTest, LookingAtThePaperTabKeepsTheUsersDuplex) {
  // Before every media type had a code of its own, the list showed the last
  // of the media types outside the tables, which rules out duplex here.
  AddQueue("gx", kRealWorld + "ricoh-gx-e3350n.ppd");
  ASSERT_EQ(Shell("lpoptions -p gx -o Duplex=DuplexTumble").status, 0);
  Outcome r = Edit("gx", "expect 1005 checked\npage \"Papier\"\nexpect 1022 selected \"Plain\"\npage \"Layout\"\nok\n");
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_THAT(r.out, HasSubstr("nothing changed for gx\n")) << r.out;
  EXPECT_THAT(LpOptions("gx") + " ", HasSubstr(" Duplex=DuplexTumble ")) << LpOptions("gx");
}

TEST_F(CupsQueueTest, LongAndNonAsciiQueueNamesCanBeEdited) {
  const std::string names[] = {"B\xC3\xBCro-50%", "Drucker_im_zweiten_Stock_neben_der_K\xC3\xBC" "che",
                               "\xE5\x8D\xB0\xE5\x88\xB7\xE6\xA9\x9F"};
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    AddQueue("'" + name + "'", kRealWorld + "ricoh-mp-w6700.ppd");
    Outcome r = Shell(kPsdriver + " cups list");
    EXPECT_THAT(r.out, HasSubstr(name + "\tPPD compiles")) << r.out << r.err;
    r = Edit("'" + name + "'", "page \"Papier\"\nselect 1021 \"Tray 2\"\nok\n");
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    EXPECT_THAT(LpOptions("'" + name + "'"), HasSubstr(" InputSlot=2Tray")) << LpOptions("'" + name + "'");
    r = Edit("'" + name + "'", "page \"Papier\"\nexpect 1021 selected \"Tray 2\"\nok\n");
    EXPECT_THAT(r.out, HasSubstr("nothing changed for " + name + "\n")) << r.out << r.err;
  }
}

TEST_F(CupsQueueTest, AQueueNamedLikeAPrinterOfTheUsersLeavesThatPrinterAlone) {
  ASSERT_EQ(Shell(kPsdriver + " printer add DEMO --ppd " + kExamples + "KVXCL24.ppd --address 10.1.2.3 --monitor kvx")
                .status,
            0);
  auto demo = [&]() {
    std::string list = "\n" + Shell(kPsdriver + " printer list").out;
    std::size_t at = list.find("\nDEMO\t");
    return at == std::string::npos ? std::string() : list.substr(at, list.find('\n', at + 1) - at);
  };
  const std::string before = demo();
  ASSERT_THAT(before, HasSubstr("port=KVX_10.1.2.3")) << before;
  AddQueue("DEMO", kRealWorld + "ricoh-mp-w6700.ppd");
  Outcome r = Edit("DEMO", "page \"Papier\"\nselect 1021 \"Tray 2\"\nok\n");
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_THAT(r.out, HasSubstr("the queue DEMO is the driver's printer DEMO~")) << r.out;
  EXPECT_THAT(LpOptions("DEMO"), HasSubstr(" InputSlot=2Tray"));
  EXPECT_EQ(demo(), before) << "the user's printer is unchanged";
}

TEST_F(CupsQueueTest, SystemComparesWithTheServersDefaultsOnly) {
  AddQueue("kvx", kExamples + "KVXCL24.ppd");
  // The user's own options say five copies; the server says one.
  ASSERT_EQ(Shell("lpoptions -p kvx -o copies=5").status, 0);
  Outcome r = Edit("kvx", "page \"Papier\"\nselect 1020 \"A5\"\nok\n", "--system");
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_THAT(r.out, Not(HasSubstr("copies="))) << "the user's own copies are not the server's to store:" << r.out;
  // The server's PPD keeps its default page's other lines in step.
  std::string ppd = ReadFile(dir_.File("ppd/kvx.ppd"));
  for (const char* line : {"*DefaultPageSize: A5", "*DefaultPageRegion: A5", "*DefaultImageableArea: A5",
                           "*DefaultPaperDimension: A5"})
    EXPECT_THAT(ppd, HasSubstr(line)) << line;
}

TEST_F(CupsQueueTest, AFailedStoreKeepsNothingForTheNextRun) {
  AddQueue("kvx", kExamples + "KVXCL24.ppd");
  cupsd_.Stop();
  ASSERT_TRUE(cupsd_.Start("<Location /admin>\n  AuthType Default\n  Require user nobody\n</Location>\n"));
  Outcome r = Edit("kvx", "click 1001\nclick 1009\nok\n", "--system");
  EXPECT_EQ(r.status, 1) << r.out << r.err;
  // The refused landscape and the offset stacking that went with it are
  // not shown as if they had been stored.
  r = Edit("kvx", "expect 1000 checked\nexpect 1009 unchecked\nok\n", "--system");
  EXPECT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_THAT(r.out, HasSubstr("nothing changed for kvx\n")) << r.out;

  // A user option removed behind the sheet's back is no longer shown.
  ASSERT_EQ(Shell("lpoptions -p kvx -o orientation-requested=4").status, 0);
  r = Edit("kvx", "expect 1001 checked\nok\n");
  EXPECT_EQ(r.status, 0) << r.out << r.err;
  ASSERT_EQ(Shell("lpoptions -p kvx -r orientation-requested").status, 0);
  r = Edit("kvx", "expect 1000 checked\nok\n");
  EXPECT_EQ(r.status, 0) << r.out << r.err;
}

TEST_F(CupsQueueTest, ACustomPaperSizeReachesTheQueueAndComesBack) {
  AddQueue("kvx", kExamples + "KVXCL24.ppd");
  // Custom sizes come from the multipurpose tray, which the page chooses with them.
  ASSERT_EQ(Shell("lpoptions -p kvx -o PageSize=Custom.4x6in -o InputSlot=Multipurpose").status, 0);
  Outcome r = Edit("kvx", "page \"Papier\"\nexpect 1020 selected \"Benutzerdefin. Papierformat\"\nok\n", "--dump");
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  for (const char* line : {"\npaperSize=257\n", "\ncustomWidth=101.6\n", "\ncustomHeight=152.4\n"})
    EXPECT_THAT(r.out, HasSubstr(line)) << line << " in " << r.out;
  EXPECT_THAT(r.out, HasSubstr("nothing changed for kvx\n")) << r.out;

  r = Edit("kvx", "page \"Papier\"\nselect 1020 \"Letter\"\nok\n");
  EXPECT_THAT(LpOptions("kvx"), HasSubstr(" PageSize=Letter")) << LpOptions("kvx");
  // Choosing the custom size again stores it with the size the record keeps.
  r = Edit("kvx", "page \"Papier\"\nselect 1020 \"Benutzerdefin. Papierformat\"\nok\n");
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_THAT(r.out, HasSubstr(" PageSize=Custom.101.60x152.40mm\n")) << r.out;
  EXPECT_THAT(LpOptions("kvx"), HasSubstr(" PageSize=Custom.101.60x152.40mm")) << LpOptions("kvx");
}

TEST_F(CupsQueueTest, WarningsNameTheQueueAndPrintersOfDeletedQueuesGo) {
  AddQueue("ricoh", kRealWorld + "ricoh-mp-w6700.ppd");  // no dpi in its default resolution
  AddQueue("gone", kRealWorld + "ricoh-mp-w6700.ppd");
  Outcome r = Edit("ricoh", "ok\n");
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_THAT(r.err, HasSubstr("the PPD of ricoh: no dpi")) << r.err;
  EXPECT_THAT(r.err, Not(HasSubstr("/queue.ppd"))) << r.err;
  ASSERT_EQ(Edit("gone", "ok\n").status, 0);
  ASSERT_EQ(Shell("lpadmin -x gone").status, 0);
  r = Shell(kPsdriver + " cups list");
  EXPECT_THAT(r.out, HasSubstr("removed the driver's printer gone: its queue is gone\n")) << r.out << r.err;
  std::string printers = Shell(kPsdriver + " printer list").out;
  EXPECT_THAT(printers, Not(HasSubstr("gone\t"))) << printers;
  EXPECT_THAT(printers, HasSubstr("ricoh\t")) << printers;
}

TEST_F(CupsQueueTest, ThePpdsCollateDefaultIsWhatTheSheetShows) {
  AddQueue("oce", kRealWorld + "oce-ppc3093.ppd");  // *DefaultCollate: True
  Outcome r = Edit("oce", "ok\n", "--dump");
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_THAT(r.out, HasSubstr("\ncollate=1\n")) << r.out;
  EXPECT_THAT(r.out, HasSubstr("nothing changed for oce\n")) << r.out;
}

// Korean and Chinese PPDs of the real-world corpus (too large to copy as
// fixtures): their media types' translations are texts Windows-1252 cannot
// show, which once came out as look-alike question marks that the
// constraint walk confused, so OK alone changed the media type.
TEST_F(CupsQueueTest, KoreanAndChinesePpdsStoreNothingOnOkAlone) {
  const char* corpus = std::getenv("PSDLG_PPD_CORPUS");
  if (!corpus) GTEST_SKIP() << "PSDLG_PPD_CORPUS is not set";
  const std::string folder = std::string(corpus) + "/openprinting/KONICA_MINOLTA/";
  if (!fs::exists(folder + "KOC451KX.ppd")) GTEST_SKIP() << "the corpus lacks " << folder << "KOC451KX.ppd";
  for (const char* name : {"KOC451KX", "KOC451TCX", "KOC451SCX"}) {
    SCOPED_TRACE(name);
    AddQueue(name, folder + name + ".ppd");
    Outcome r = Edit(name, "page \"Papier\"\npage \"Layout\"\nok\n");
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    EXPECT_THAT(r.out, HasSubstr(std::string("nothing changed for ") + name + "\n")) << r.out;
  }
}

}  // namespace
