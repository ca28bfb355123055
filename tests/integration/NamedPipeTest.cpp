// Files named on a command line or in a settings record that are named pipes
// with no writer: every program refuses them at once with an error that
// names the file, instead of waiting forever for a writer.
#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/TempDir.h"

namespace {

struct Result {
  int status;  // 124 when the time limit ended it
  std::string output;
};

// Runs a shell command line under a time limit, with its error output.
Result RunLimited(const std::string& command) {
  std::string line = "timeout 20 " + command + " 2>&1";
  FILE* p = ::popen(line.c_str(), "r");
  Result r{-1, ""};
  if (!p) return r;
  char buf[4096];
  std::size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) r.output.append(buf, n);
  int status = ::pclose(p);
  r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}

}  // namespace

TEST(NamedPipe, EveryProgramRefusesItWithoutWaiting) {
  test_support::TempDir dir("named-pipe");
  ASSERT_FALSE(dir.path().empty());
  ::setenv("PSDLG_DDE_DIR", dir.File("dde").c_str(), 1);
  ::setenv("PSDLG_REGISTRY", dir.File("registry.sqlite").c_str(), 1);
  const std::string pipe = dir.File("pipe.ppd");  // the driver file "pipe.drv" leads to it
  ASSERT_EQ(0, ::mkfifo(pipe.c_str(), 0600));
  std::ofstream(dir.File("ok.script")) << "ok\n";
  const std::string psdriver = std::string(PSDLG_BINARY_DIR) + "/psdriver/psdriver ";
  const std::string wmrender = std::string(PSDLG_BINARY_DIR) + "/wmrender/wmrender ";

  struct Case {
    std::string command;
    bool namesFile;  // the error names the pipe (psdlg's failed load is silent)
  } cases[] = {
      {psdriver + "ppd dump " + pipe, true},
      {psdriver + "reg import " + pipe, true},
      {psdriver + "record show " + pipe, true},
      {psdriver + "printer add P --ppd " + pipe, true},
      {psdriver + "watermark --printer P --record " + pipe + " --out " + dir.File("w.ps"), true},
      {psdriver + "properties --script " + pipe, true},
      // psdlg at start-up: the record's driver file leads to the pipe; no
      // database, so no sheet and no reply.
      {psdriver + "properties --set driverFilePath=" + dir.File("pipe.drv") + " --script " + dir.File("ok.script"),
       false},
      {wmrender + pipe, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    Result r = RunLimited(c.command);
    EXPECT_NE(124, r.status) << "waited for a writer";
    if (c.namesFile) {
      EXPECT_NE(0, r.status) << r.output;
      EXPECT_NE(std::string::npos, r.output.find(pipe)) << r.output;
    }
  }
  const Result startUp = RunLimited(psdriver + "properties --set driverFilePath=" + dir.File("pipe.drv") + " --script " +
                             dir.File("ok.script"));
  EXPECT_NE(std::string::npos, startUp.output.find("no reply\npsdlg exit status 0\n")) << startUp.output;
  EXPECT_NE(0, RunLimited(wmrender + pipe).status);
  ::unsetenv("PSDLG_DDE_DIR");
  ::unsetenv("PSDLG_REGISTRY");
}
