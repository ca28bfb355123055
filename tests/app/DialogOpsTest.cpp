// The shared dialog operations: the digit check with its message, the 8.3
// file-name rule, and starting the download program from its App Paths keys
// (a real program started, or the error message).
#include <sys/stat.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "app/DialogOps.h"
#include "platform/registry/Registry.h"
#include "platform/ui/headless/HeadlessBackend.h"
#include "support/TempDir.h"

using platform::ui::headless::HeadlessBackend;
namespace reg = platform::registry;

namespace {

const std::string kDigitsMessage = "Ung\xFCltiger Eintrag, Zeichen sind keine Ziffern";
const std::string kLaunchMessage = "HALVOR-KVX Download Manager kann nicht gestartet werden.";

// Mode 1 takes an optional sign and digits. Mode 2 takes digits with at most one point and an
// optional plus sign, but no minus. Empty text is refused silently, and mode 0 accepts anything.
TEST(ValidateDigits, JudgesEachCharacterAndExplainsRefusals) {
  struct Case {
    const char* text;
    int mode;
    bool ok;
    bool message;  // a refusal shows the message
  } cases[] = {
      {"123", 1, true, false},
      {"-12", 1, true, false},
      {"+12", 1, true, false},
      {"-", 1, false, true},        // a sign needs digits after it
      {"1-", 1, false, true},
      {"1.5", 1, false, true},
      {"", 1, false, false},        // empty: refused silently
      {"8.27", 2, true, false},
      {".5", 2, true, false},
      {"+8.2", 2, true, false},
      {"8,27", 2, false, true},     // a comma is no decimal point here
      {"1.2.3", 2, false, true},
      {"-8.2", 2, false, true},
      {"+", 2, false, true},
      {"", 2, false, false},
      {"abc", 0, true, false},      // other modes take anything
      {"", 7, false, false},
  };
  for (const Case& c : cases) {
    // A fresh backend per case starts with no recorded message boxes, so the count below belongs
    // to this one call.
    HeadlessBackend ui("");
    EXPECT_EQ(app::ValidateDigits(c.text, c.mode), c.ok) << '"' << c.text << "\" mode " << c.mode;
    // This is fatal so that MessageBoxes()[0] is only read when it exists.
    ASSERT_EQ(ui.MessageBoxes().size(), c.message ? 1u : 0u) << '"' << c.text << "\" mode " << c.mode;
    if (c.message) {
      EXPECT_EQ(ui.MessageBoxes()[0].text, kDigitsMessage);
      EXPECT_EQ(ui.MessageBoxes()[0].caption, app::ProgramTitle());
      // Only the button bits are compared; any other flag bits of the box type are left unchecked.
      EXPECT_EQ(ui.MessageBoxes()[0].type & platform::ui::mb::kButtonsMask, platform::ui::mb::kOk);
    }
  }
}

// Only the part after the last backslash is judged: BRIEF.OVL passes while BRIEFKOPF1.OVL fails,
// so the directory part does not count. Without a dot, nine characters pass and ten fail. The
// empty name passes.
TEST(IsDosFileName, KeepsTheEightDotThreeRule) {
  struct Case {
    const char* name;
    bool ok;
  } cases[] = {
      {"ABCDEFGH.TXT", true},
      {"ABCDEFGHI.TX", false},   // nine before the dot
      {"ABCDEF.TEXT", false},    // four after it
      {"ABCDEFGHI", true},       // nine without a dot
      {"ABCDEFGHIJ", false},
      {"C:\\FORMULAR\\BRIEF.OVL", true},
      {"C:\\FORMULAR\\BRIEFKOPF1.OVL", false},
      {"", true},
      {"A.B", true},
  };
  for (const Case& c : cases) EXPECT_EQ(app::IsDosFileName(c.name), c.ok) << c.name;
}

class LaunchDownloadManagerTest : public ::testing::Test {
 protected:
  // Each test gets its own registry file in its temporary directory. TearDown closes the file and
  // clears the path so later tests never reach this test's file after the directory is removed.
  void SetUp() override { reg::SetRegistryDatabase(dir_.File("registry.sqlite")); }
  void TearDown() override {
    reg::CloseRegistryDatabase();
    reg::SetRegistryDatabase("");
  }

  // The command becomes the key's default (empty-named) value. A failing ASSERT here ends only
  // this helper, not the test that called it.
  void Register(const char* program, const std::string& command) {
    reg::RegKey key;
    ASSERT_EQ(key.Create(std::string("SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Paths\\") + program),
              reg::kRegOk);
    ASSERT_EQ(key.SetString("", command), reg::kRegOk);
  }
  // A program that writes its arguments (one line: "args:" and each one).
  std::string MakeProgram(const std::string& name) {
    std::string path = dir_.File(name);
    std::string out = dir_.File(name + ".out");
    // The script writes to a .tmp file and then renames it, so Output never sees a half-written
    // file. "$*" joins the arguments with spaces, so a call with no arguments writes just "args:".
    std::ofstream(path) << "#!/bin/sh\nprintf 'args:%s\\n' \"$*\" > '" << out << ".tmp'; mv '" << out << ".tmp' '"
                        << out << "'\n";
    ::chmod(path.c_str(), 0700);
    return path;
  }
  std::string Output(const std::string& name) {
    std::string path = dir_.File(name + ".out");
    // Polls 500 times at 10 ms, about five seconds, because the started program runs on its own. A
    // missing or empty file means it has not finished yet.
    for (int i = 0; i < 500; ++i) {
      std::ifstream in(path);
      std::string text((std::istreambuf_iterator<char>(in)), {});
      if (!text.empty()) return text;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // "(not run)" never equals an expected output, so the failure message shows that nothing was
    // written.
    return "(not run)";
  }

  test_support::TempDir dir_;
};

TEST_F(LaunchDownloadManagerTest, WithoutKeysShowsTheMessageOnceAndStartsNothing) {
  HeadlessBackend ui("");
  EXPECT_FALSE(app::LaunchDownloadManager(" 1"));
  ASSERT_EQ(ui.MessageBoxes().size(), 1u);
  EXPECT_EQ(ui.MessageBoxes()[0].text, kLaunchMessage);
  // The caption here is a fixed text, unlike the digit check, which uses ProgramTitle().
  EXPECT_EQ(ui.MessageBoxes()[0].caption, "Fehler");
  EXPECT_TRUE(ui.MessageBoxes()[0].type & platform::ui::mb::kTaskModal);
}

TEST_F(LaunchDownloadManagerTest, StartsTheFirstProgramWithTheArgument) {
  // Both programs are registered; only the first one's output is checked, and it receives the
  // argument without the leading space.
  Register("HKProfDl.exe", MakeProgram("hkprofdl"));
  Register("KVXProDw.exe", MakeProgram("kvxprodw"));
  HeadlessBackend ui("");
  EXPECT_TRUE(app::LaunchDownloadManager(" 2"));
  EXPECT_EQ(Output("hkprofdl"), "args:2\n");
  EXPECT_TRUE(ui.MessageBoxes().empty());
}

TEST_F(LaunchDownloadManagerTest, FallsBackToTheSecondProgramWithoutArguments) {
  Register("KVXProDw.exe", MakeProgram("kvxprodw"));
  HeadlessBackend ui("");
  // The second program is started with no arguments even though " 0" was passed.
  EXPECT_TRUE(app::LaunchDownloadManager(" 0"));
  EXPECT_EQ(Output("kvxprodw"), "args:\n");
  EXPECT_TRUE(ui.MessageBoxes().empty());
}

TEST_F(LaunchDownloadManagerTest, AProgramThatCannotStartCountsAsNotStarted) {
  // If this command were run through a shell, the part after the semicolon would create the
  // "injected" file; the test expects it never appears.
  Register("HKProfDl.exe", dir_.File("gone") + " ; touch " + dir_.File("injected"));
  Register("KVXProDw.exe", dir_.File("also-gone"));
  HeadlessBackend ui("");
  EXPECT_FALSE(app::LaunchDownloadManager(" 1"));
  ASSERT_EQ(ui.MessageBoxes().size(), 1u);
  EXPECT_EQ(ui.MessageBoxes()[0].text, kLaunchMessage);
  // The 50 ms pause gives any started process time to create the file before its absence is
  // checked.
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_FALSE(std::ifstream(dir_.File("injected")).good()) << "the command line went through a shell";
}

TEST_F(LaunchDownloadManagerTest, AnOverlongRegisteredCommandIsNotRead) {
  // The script path followed by 300 spaces and "x" is refused with one message rather than run.
  Register("HKProfDl.exe", MakeProgram("hkprofdl") + std::string(300, ' ') + "x");
  HeadlessBackend ui("");
  EXPECT_FALSE(app::LaunchDownloadManager(" 1"));
  EXPECT_EQ(ui.MessageBoxes().size(), 1u);
}

}  // namespace
