// Child processes (POSIX).
#include "platform/dde/ChildProcess.h"

#include <errno.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <thread>

// The process's current environment, which Start copies as the base of the child's.
extern char** environ;

namespace platform::dde {

ChildProcess::~ChildProcess() {
  // Kill comes before Wait because a Wait(-1) on a child that never ends would hang the
  // destructor.
  if (pid_ > 0) {
    Kill();
    int status = 0;
    Wait(-1, status);
  }
}

bool ChildProcess::Start(const std::string& path, const std::vector<std::pair<std::string, std::string>>& environment,
                         std::string& error) {
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) {
    std::string entry(*e);
    bool replaced = false;
    for (const auto& [name, value] : environment)
      replaced = replaced || entry.compare(0, name.size() + 1, name + "=") == 0;
    if (!replaced) env.push_back(entry);
  }
  for (const auto& [name, value] : environment) env.push_back(name + "=" + value);
  std::vector<char*> envp;
  // envp and argv point into env and arg0, so both must outlive the posix_spawn call.
  for (auto& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  std::string arg0 = path;
  char* argv[] = {arg0.data(), nullptr};
  pid_t pid = -1;
  int rc = ::posix_spawn(&pid, path.c_str(), nullptr, nullptr, argv, envp.data());
  if (rc != 0) {
    // posix_spawn returns the error number instead of setting errno.
    error = "cannot start " + path + ": " + std::strerror(rc);
    return false;
  }
  pid_ = pid;
  return true;
}

bool ChildProcess::Wait(int timeoutMs, int& exitStatus) {
  if (pid_ <= 0) return false;
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs < 0 ? 0 : timeoutMs);
  for (;;) {
    int status = 0;
    // A negative timeout makes waitpid block; otherwise WNOHANG polls every 10 ms until the
    // deadline.
    pid_t r = ::waitpid(pid_, &status, timeoutMs < 0 ? 0 : WNOHANG);
    if (r == pid_) {
      // A child ended by SIGKILL (9) reports 137.
      exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
      pid_ = -1;
      return true;
    }
    // A waitpid failure other than EINTR counts as ended with status -1, so no caller waits
    // forever on a pid that cannot be reaped.
    if (r < 0 && errno != EINTR) {
      pid_ = -1;
      exitStatus = -1;
      return true;
    }
    if (timeoutMs >= 0 && std::chrono::steady_clock::now() >= deadline) return false;
    if (timeoutMs >= 0) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

void ChildProcess::Kill() {
  if (pid_ > 0) ::kill(pid_, SIGKILL);
}

std::string OwnExecutablePath() {
  char buf[4096];
  // readlink does not NUL-terminate, so the string is built from the returned length; "" where
  // /proc/self/exe cannot be read.
  ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
  if (n <= 0) return {};
  return std::string(buf, static_cast<std::size_t>(n));
}

bool IsExecutableFile(const std::string& path) {
  struct stat st {};
  // access checks execute permission for the real user, stat that the path is a regular file.
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(path.c_str(), X_OK) == 0;
}

}  // namespace platform::dde
