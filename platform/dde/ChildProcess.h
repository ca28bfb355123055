// Starting the server program of a conversation and waiting for its end, as
// a DDE client does when the service it needs is not running yet.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace platform::dde {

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

 private:
  int pid_ = -1;
};

// The absolute path of the running program, or "" when unknown.
std::string OwnExecutablePath();
// True when `path` names an executable regular file.
bool IsExecutableFile(const std::string& path);

}  // namespace platform::dde
