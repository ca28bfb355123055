// Command-line splitting (as Windows splits) and starting programs without a
// shell: real programs started, missing ones reported, no shell meaning.
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "platform/shell/Shell.h"
#include "support/TempDir.h"

namespace shell = platform::shell;
namespace fs = std::filesystem;
using Args = std::vector<std::string>;

namespace {

// Waits up to five seconds for a file the started program writes.
std::string WaitForFile(const std::string& path) {
  for (int i = 0; i < 500; ++i) {
    std::ifstream in(path);
    std::string text((std::istreambuf_iterator<char>(in)), {});
    if (!text.empty() && text.back() == '\n') return text;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return "(nothing written)";
}

void WriteScript(const std::string& path, const std::string& body, bool executable = true) {
  std::ofstream(path) << "#!/bin/sh\n" << body;
  ::chmod(path.c_str(), executable ? 0700 : 0600);
}

TEST(SplitCommandLine, FollowsTheWindowsRules) {
  struct Case {
    const char* line;
    Args args;
  } cases[] = {
      {"", {}},
      {"   \t ", {}},
      {"prog", {"prog"}},
      {"  prog a  b\tc ", {"prog", "a", "b", "c"}},
      {"C:\\Programme\\HKProfDl.exe 1", {"C:\\Programme\\HKProfDl.exe", "1"}},
      // The program name: quotes group, backslashes stay.
      {"\"C:\\Program Files\\x.exe\" 2", {"C:\\Program Files\\x.exe", "2"}},
      {"\"C:\\dir\\\" a", {"C:\\dir\\", "a"}},
      // Arguments: quotes group and vanish.
      {"p \"a b\" c\"d e\"f", {"p", "a b", "cd ef"}},
      {"p \"\"", {"p", ""}},
      // Backslashes: literal unless before a quote.
      {"p a\\b\\\\c", {"p", "a\\b\\\\c"}},
      {"p a\\\\\"b c\"", {"p", "a\\b c"}},      // 2n: n backslashes, the quote groups
      {"p a\\\"b", {"p", "a\"b"}},              // 2n+1: n backslashes and a literal quote
      {"p \"a\"\"b\"", {"p", "a\"b"}},          // "" inside quotes: one quote
      {"p \"unclosed arg", {"p", "unclosed arg"}},
      // No shell meaning: these are plain characters.
      {"p ; rm -rf x | y > z $HOME `id`", {"p", ";", "rm", "-rf", "x", "|", "y", ">", "z", "$HOME", "`id`"}},
  };
  for (const Case& c : cases) EXPECT_EQ(shell::SplitCommandLine(c.line), c.args) << "line: " << c.line;
}

TEST(StartProgram, RunsTheProgramWithItsArgumentsAndNoShell) {
  test_support::TempDir dir;
  std::string out = dir.File("out");
  std::string program = dir.File("record-args");
  // Writes each argument on its own line, then an end marker.
  WriteScript(program, "for a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" + out + ".tmp'; echo end >> '" + out +
                           ".tmp'; mv '" + out + ".tmp' '" + out + "'\n");
  std::string error;
  // Characters a shell would act on reach the program untouched.
  ASSERT_TRUE(shell::StartCommandLine("\"" + program + "\" one \"two words\" ;id $HOME", error)) << error;
  EXPECT_EQ(WaitForFile(out), "one\ntwo words\n;id\n$HOME\nend\n");
}

TEST(StartProgram, ConvertsWindows1252ArgumentsToUtf8) {
  test_support::TempDir dir;
  std::string out = dir.File("out");
  std::string program = dir.File("echo-arg");
  WriteScript(program, "printf '%s\\n' \"$1\" > '" + out + ".tmp'; mv '" + out + ".tmp' '" + out + "'\n");
  std::string error;
  ASSERT_TRUE(shell::StartProgram({program, "Gr\xF6\xDF" "e"}, error)) << error;
  EXPECT_EQ(WaitForFile(out), "Gr\xC3\xB6\xC3\x9F" "e\n");
}

TEST(StartProgram, ReportsWhatCannotBeStarted) {
  test_support::TempDir dir;
  std::string notExecutable = dir.File("plain");
  WriteScript(notExecutable, "exit 0\n", false);
  struct Case {
    const char* what;
    Args args;
  } cases[] = {
      {"no arguments", {}},
      {"an empty program name", {""}},
      {"a missing path", {dir.File("missing"), "1"}},
      {"a name not on the PATH", {"no-such-program-psdlg-test"}},
      {"a file that is not executable", {notExecutable}},
      {"a folder", {dir.path()}},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(shell::StartProgram(c.args, error)) << c.what;
    EXPECT_FALSE(error.empty()) << c.what;
  }
}

TEST(StartProgram, FindsProgramsOnThePath) {
  test_support::TempDir dir;
  std::string marker = dir.File("made-by-touch");
  std::string error;
  ASSERT_TRUE(shell::StartProgram({"touch", marker}, error)) << error;
  bool made = false;
  for (int i = 0; i < 500 && !made; ++i) {
    made = fs::exists(marker);
    if (!made) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_TRUE(made);
}

TEST(OwnExecutablePath, NamesThisTestProgram) {
  std::string path = shell::OwnExecutablePath();
  ASSERT_FALSE(path.empty());
  EXPECT_TRUE(fs::path(path).is_absolute());
  EXPECT_EQ(fs::path(path).filename(), "shell_tests");
  EXPECT_TRUE(fs::equivalent(path, "/proc/self/exe"));
}

}  // namespace
