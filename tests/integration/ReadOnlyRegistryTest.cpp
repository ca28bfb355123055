// A registry the user may read but not write, as an administrator sets one
// up: the demo printer is registered, then the registry file and its folder
// are made read-only, and the programs run as a user who does not own them.
// Root ignores file modes, so when the tests run as root the programs run
// as "nobody" (setpriv); otherwise they run as the user, who then meets the
// modes directly. Every program must read the registry; every write must
// fail with a message saying why and leave the file as it was.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/ShellCommand.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using test_support::Outcome;

const std::string kBin = PSDLG_BINARY_DIR;
const std::string kPsdriver = kBin + "/psdriver/psdriver";
const std::string kSetup = std::string(PSDLG_SOURCE_DIR) + "/examples/demo-setup.sh";
const std::string kPrinterKey = "'System\\CurrentControlSet\\Control\\Print\\Printers\\DEMO'";
const std::string kReadOnlyMessage = "the registry file is read-only for this user; nothing was changed";

constexpr int kNobody = 65534;

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

class ReadOnlyRegistryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(dir_.path().empty());
    asRoot_ = ::geteuid() == 0;
    if (asRoot_ && !fs::exists("/usr/bin/setpriv") && !fs::exists("/bin/setpriv"))
      GTEST_SKIP() << "running as root without setpriv: no user for whom file modes count";
    const std::string reg = dir_.File("reg");
    home_ = dir_.File("home");
    registry_ = reg + "/registry.sqlite";
    fs::create_directories(reg);
    fs::create_directories(home_);
    Outcome setup = test_support::RunShell("sh " + kSetup + " " + kPsdriver + " " + registry_ + " 2>&1");
    ASSERT_EQ(setup.status, 0) << setup.out;
    // The folders on the way stay passable for the other user; its home is
    // its own.
    fs::permissions(dir_.path(), fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec);
    if (asRoot_) ASSERT_EQ(::chown(home_.c_str(), kNobody, kNobody), 0);
    // The administrator's registry: file and folder read-only.
    fs::permissions(registry_, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    fs::permissions(reg, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                             fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
    before_ = ReadFile(registry_);
    ASSERT_FALSE(before_.empty());
    Outcome probe = Run(kPsdriver + " --version");
    if (probe.status != 0) GTEST_SKIP() << "the programs cannot be run as the other user: " << probe.err;
  }

  void TearDown() override {
    // Writable again, so that the temporary folder can be removed.
    std::error_code ec;
    fs::permissions(dir_.File("reg"), fs::perms::owner_all, fs::perm_options::add, ec);
  }

  // A command line run as the user without write access, with the registry,
  // its own state, cache and link folders, and no display.
  Outcome Run(const std::string& command) {
    std::string prefix = "env -u PSDLG_SCRIPT -u DISPLAY PSDLG_UI=headless PSDLG_REGISTRY=" + registry_ +
                         " HOME=" + home_ + " XDG_STATE_HOME=" + home_ + " XDG_CACHE_HOME=" + home_ +
                         " PSDLG_DDE_DIR=" + home_ + "/dde ";
    if (asRoot_) prefix += "setpriv --reuid=" + std::to_string(kNobody) + " --regid=" + std::to_string(kNobody) +
                           " --clear-groups ";
    return test_support::RunShell(prefix + command, dir_.File("stderr"));
  }

  void ExpectFileUnchanged() {
    EXPECT_EQ(ReadFile(registry_), before_) << "the registry file changed";
    for (const char* log : {"-wal", "-shm", "-journal"})
      EXPECT_FALSE(fs::exists(registry_ + log)) << registry_ + log << " was left beside the file";
  }

  test_support::TempDir dir_;
  bool asRoot_ = false;
  std::string home_, registry_, before_;
};

TEST_F(ReadOnlyRegistryTest, EveryProgramReadsIt) {
  // psdriver: the printer's values.
  Outcome show = Run(kPsdriver + " reg show " + kPrinterKey);
  EXPECT_EQ(show.status, 0) << show.err;
  EXPECT_NE(show.out.find("\"Printer Driver\" REG_SZ \"HALVOR-KVX CL2400\""), std::string::npos) << show.out;
  EXPECT_EQ(show.err, "");

  // wmrender (started by psdriver): the printer's papers and fonts are read,
  // so the watermark is printed and measured.
  const std::string ps = home_ + "/out.ps";
  Outcome mark = Run(kPsdriver + " watermark --printer DEMO --text VERTRAULICH --out " + ps);
  EXPECT_EQ(mark.status, 0) << mark.out << mark.err;
  EXPECT_NE(mark.out.find("wmrender exit 0"), std::string::npos) << mark.out;
  EXPECT_NE(mark.out.find("escape 4999:"), std::string::npos) << mark.out;
  EXPECT_NE(ReadFile(ps).find("%!PS"), std::string::npos) << "no printer output";

  // psdlg: the sheet opens on the printer's record and PPD and goes through
  // every page; the driver stand-in cannot keep the result and says why.
  std::ofstream(home_ + "/pages.script") << "page \"Papier\"\npage \"Funktionen\"\npage \"\xC3\x9C" "berlagerung\"\n"
                                            "page \"Schriftart\"\npage \"Info\"\nok\n";
  Outcome sheet = Run(kPsdriver + " properties --printer DEMO --script " + home_ + "/pages.script --diff");
  EXPECT_EQ(sheet.status, 0) << sheet.out << sheet.err;
  EXPECT_NE(sheet.out.find("psdlg exit status 0"), std::string::npos) << sheet.out << sheet.err;
  EXPECT_NE(sheet.err.find(kReadOnlyMessage), std::string::npos) << sheet.err;

  ExpectFileUnchanged();
}

TEST_F(ReadOnlyRegistryTest, EveryWriteFailsAndChangesNothing) {
  std::ofstream(home_ + "/new.reg") << "REGEDIT4\n\n[HKEY_LOCAL_MACHINE\\Neu]\n\"Wert\"=\"1\"\n";
  const struct {
    const char* what;
    std::string command;
  } writes[] = {
      {"import", kPsdriver + " reg import " + home_ + "/new.reg"},
      {"a new printer", kPsdriver + " printer add NEU --ppd " + std::string(PSDLG_SOURCE_DIR) + "/examples/KVXML16.ppd"},
      {"removing a printer", kPsdriver + " printer remove DEMO"},
  };
  for (const auto& write : writes) {
    Outcome out = Run(write.command);
    EXPECT_NE(out.status, 0) << write.what << ": reported as done\n" << out.out << out.err;
    EXPECT_NE(out.err.find(kReadOnlyMessage), std::string::npos) << write.what << ": " << out.err;
    ExpectFileUnchanged();
  }
  // Still readable after the refused writes, and still as it was.
  Outcome list = Run(kPsdriver + " printer list");
  EXPECT_EQ(list.status, 0) << list.err;
  EXPECT_NE(list.out.find("DEMO"), std::string::npos) << list.out;
  EXPECT_EQ(list.out.find("NEU"), std::string::npos) << list.out;
}

}  // namespace
