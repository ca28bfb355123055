// A sweep over the real-world PPD corpus (PSDLG_PPD_CORPUS) through a
// private cupsd: every PPD becomes a queue, and `psdriver cups edit` with a
// script that looks at the Paper and Layout tabs and presses OK must store
// nothing. Not part of the normal run: it takes long and runs only when
// PSDLG_CUPS_SWEEP is set; PSDLG_CUPS_SWEEP_STRIDE=N takes every N-th PPD
// (default 1), PSDLG_CUPS_SWEEP_OFFSET=K starts at the K-th,
// PSDLG_CUPS_SWEEP_COUNT=C stops after C of them, and
// PSDLG_CUPS_SWEEP_PSDRIVER names another psdriver (with psdlg beside it),
// so that a long sweep can run on copies while the tree is rebuilt.
//
// Prints how many PPDs were swept, how many the server or our compiler
// refused (not counted as failures: the PPD is broken), how many stored
// nothing, and every PPD where OK alone stored something or the edit failed.
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/PrivateCupsd.h"
#include "support/ShellCommand.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using test_support::Outcome;

std::string Psdriver() {
  const char* other = std::getenv("PSDLG_CUPS_SWEEP_PSDRIVER");
  return other && *other ? other : std::string(PSDLG_BINARY_DIR) + "/psdriver/psdriver";
}

std::size_t EnvNumber(const char* name, std::size_t fallback) {
  const char* v = std::getenv(name);
  return v && *v ? std::strtoul(v, nullptr, 10) : fallback;
}

TEST(CupsCorpusSweep, OkAloneStoresNothingForEveryPpdThatCompiles) {
  const char* corpus = std::getenv("PSDLG_PPD_CORPUS");
  if (!std::getenv("PSDLG_CUPS_SWEEP") || !corpus || !fs::is_directory(corpus))
    GTEST_SKIP() << "set PSDLG_CUPS_SWEEP=1 and PSDLG_PPD_CORPUS to sweep the corpus";
  if (::geteuid() != 0) GTEST_SKIP() << "a private cupsd that drops to the lp user needs root";

  std::vector<std::string> ppds;
  for (const auto& e : fs::recursive_directory_iterator(corpus))
    if (e.is_regular_file()) ppds.push_back(e.path().string());
  std::sort(ppds.begin(), ppds.end());
  const std::size_t stride = std::max<std::size_t>(1, EnvNumber("PSDLG_CUPS_SWEEP_STRIDE", 1));
  const std::size_t offset = EnvNumber("PSDLG_CUPS_SWEEP_OFFSET", 0);
  const std::size_t count = EnvNumber("PSDLG_CUPS_SWEEP_COUNT", ppds.size());

  test_support::TempDir dir("psdlg-sweep");
  test_support::PrivateCupsd cupsd(dir.path());
  ASSERT_TRUE(cupsd.Start());
  const std::string home = dir.File("home");
  fs::create_directories(home);
  const std::string script = dir.File("ok.script");
  std::ofstream(script) << "page \"Papier\"\npage \"Layout\"\nok\n";
  auto shell = [&](const std::string& command) {
    return test_support::RunShell("env -u PSDLG_UI -u PSDLG_SCRIPT -u DISPLAY -u CUPS_USER CUPS_SERVER=" +
                                      cupsd.Socket() + " HOME=" + home + " PSDLG_REGISTRY=" +
                                      dir.File("registry.sqlite") + " PSDLG_DDE_DIR=" + dir.File("dde") + " " +
                                      command,
                                  dir.File("stderr"));
  };

  std::size_t swept = 0, refused = 0, notCompiling = 0, nothing = 0;
  std::vector<std::string> failures;
  auto tally = [&](const char* what) {
    std::printf("%s %zu PPDs (every %zu from %zu): %zu refused by lpadmin, %zu do not compile, %zu stored nothing, "
                "%zu failed\n",
                what, swept, stride, offset, refused, notCompiling, nothing, failures.size());
    std::fflush(stdout);
  };
  for (std::size_t i = offset; i < ppds.size() && swept < count; i += stride) {
    if (swept > 0 && swept % 100 == 0) tally("so far");
    ++swept;
    const std::string queue = "q" + std::to_string(i);
    Outcome added = shell("lpadmin -p " + queue + " -E -v file:///dev/null -P '" + ppds[i] + "'");
    if (added.status != 0) {
      ++refused;
      continue;
    }
    Outcome r = shell(Psdriver() + " cups edit " + queue + " --script " + script);
    if (r.status == 0 && r.out.find("nothing changed for " + queue + "\n") != std::string::npos) {
      ++nothing;
    } else if (r.status == 1 && r.err.find("does not compile") != std::string::npos) {
      ++notCompiling;
    } else {
      std::string out = r.out.substr(r.out.find("psdlg exit status") == std::string::npos ? 0 : r.out.find("psdlg exit status"));
      failures.push_back(ppds[i] + ": " + out + r.err);
      std::printf("FAILED %s\n", failures.back().c_str());
      std::fflush(stdout);
    }
    shell("lpadmin -x " + queue);
  }
  tally("swept");
  EXPECT_TRUE(failures.empty());
}

}  // namespace
