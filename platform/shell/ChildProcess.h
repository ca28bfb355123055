// Programs this one runs and watches: a child started with extra
// environment and waited for with a time limit (the server of a link that
// is not running yet), and a program run to its end for its exit code (the
// renderer). Unlike StartProgram these take their paths and
// arguments in UTF-8, as the file system has them, and pass them unchanged.
// Portable interface: no system types appear here.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace platform::shell {

class ChildProcess {
 public:
  ChildProcess() = default;
  // A child still running when the object goes is killed and reaped.
  ~ChildProcess();
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  // Starts the program at `path` (UTF-8) without arguments and without a
  // shell, with this process's environment plus `environment` (name, value;
  // they replace inherited values of the same name). False with `error` when
  // it cannot be started.
  bool Start(const std::string& path, const std::vector<std::pair<std::string, std::string>>& environment,
             std::string& error);
  // Waits up to `timeoutMs` (-1: no limit) for the child to end. True when it
  // ended; `exitStatus` is its exit code, or 128 + the signal that ended it.
  bool Wait(int timeoutMs, int& exitStatus);
  // Ends the child at once (no effect when it is not running).
  void Kill();
  bool Running() const { return pid_ > 0; }
  // The child's process id while it runs, else 0.
  int Pid() const { return pid_ > 0 ? pid_ : 0; }

 private:
  int pid_ = -1;
};

// True when `path` names an executable regular file.
bool IsExecutableFile(const std::string& path);

// Starts `program` (a path, or a name looked up in PATH) with `args`
// (without the program itself) directly, without a shell, and waits for it.
// `exitCode` receives its exit status as a signed byte (so an exit of -1
// reads back as -1), or 128 + the signal number when a signal ended it.
// Returns false, with `error` (for people) when given, when it cannot be
// started or waited for.
bool RunProgram(const std::string& program, const std::vector<std::string>& args, int* exitCode,
                std::string* error = nullptr);

// RunProgram with the program's standard output written to the file
// `stdoutPath` (created or truncated), for a caller that reads it afterwards;
// with a `stderrPath`, its standard error goes to that file the same way.
bool RunProgramToFile(const std::string& program, const std::vector<std::string>& args,
                      const std::string& stdoutPath, int* exitCode, std::string* error = nullptr,
                      const std::string& stderrPath = "");

}  // namespace platform::shell
