// Running a command line through the shell in a test: its exit status, its
// standard output and, sent to a file first, its standard error.
#pragma once

#include <sys/wait.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

namespace test_support {

struct Outcome {
  int status = -1;  // exit status; -1 when the command did not exit normally
  std::string out;  // standard output
  std::string err;  // standard error, when it went to an error file
};

// Runs `command` with /bin/sh. With `errFile`, standard error goes to that
// file and is read back into `err`.
inline Outcome RunShell(const std::string& command, const std::string& errFile = "") {
  Outcome r;
  std::string line = errFile.empty() ? command : command + " 2>" + errFile;
  FILE* pipe = popen(line.c_str(), "r");
  if (!pipe) return r;
  char buffer[4096];
  size_t n;
  while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) r.out.append(buffer, n);
  int status = pclose(pipe);
  r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  if (!errFile.empty()) {
    std::ifstream in(errFile);
    r.err.assign(std::istreambuf_iterator<char>(in), {});
  }
  return r;
}

}  // namespace test_support
