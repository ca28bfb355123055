// Child processes on POSIX systems: started with posix_spawn and reaped
// with waitpid.
#include <errno.h>
#include <signal.h>
#include <spawn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <thread>

#include "platform/shell/ChildProcess.h"

extern char** environ;

namespace platform::shell {

// Kill comes before the unbounded Wait so that the wait cannot hang on a child that would never
// end; Wait then reaps it and clears pid_.
ChildProcess::~ChildProcess() {
  if (pid_ > 0) {
    Kill();
    int status = 0;
    Wait(-1, status);
  }
}

bool ChildProcess::Start(const std::string& path, const std::vector<std::pair<std::string, std::string>>& environment,
                         std::string& error) {
  std::vector<std::string> env;
  // Each inherited entry is dropped when it starts with "NAME=" for some override; matching the
  // '=' too means an override of PATH removes "PATH=/bin" but keeps "PATHX=1".
  for (char** e = environ; *e; ++e) {
    std::string entry(*e);
    bool replaced = false;
    for (const auto& [name, value] : environment)
      replaced = replaced || entry.compare(0, name.size() + 1, name + "=") == 0;
    if (!replaced) env.push_back(entry);
  }
  for (const auto& [name, value] : environment) env.push_back(name + "=" + value);
  std::vector<char*> envp;
  // envp and argv point into the strings of env and arg0, so those must stay alive until
  // posix_spawn has returned.
  for (auto& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  std::string arg0 = path;
  char* argv[] = {arg0.data(), nullptr};
  pid_t pid = -1;
  // posix_spawn returns its error number instead of setting errno, hence strerror(rc); the path is
  // used as given, with no PATH search.
  int rc = ::posix_spawn(&pid, path.c_str(), nullptr, nullptr, argv, envp.data());
  if (rc != 0) {
    error = "cannot start " + path + ": " + std::strerror(rc);
    return false;
  }
  pid_ = pid;
  return true;
}

bool ChildProcess::Wait(int timeoutMs, int& exitStatus) {
  if (pid_ <= 0) return false;
  // With a negative timeout the deadline is never checked, and waitpid blocks instead of polling.
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs < 0 ? 0 : timeoutMs);
  int pause = 250;  // microseconds
  for (;;) {
    int status = 0;
    // With WNOHANG, waitpid returns 0 while the child is still running, which falls through to the
    // deadline check.
    pid_t r = ::waitpid(pid_, &status, timeoutMs < 0 ? 0 : WNOHANG);
    if (r == pid_) {
      exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
      pid_ = -1;
      return true;
    }
    // Any waitpid failure other than EINTR is reported as an ended child with status -1, and the
    // pid is forgotten; EINTR simply retries.
    if (r < 0 && errno != EINTR) {
      pid_ = -1;
      exitStatus = -1;
      return true;
    }
    if (timeoutMs >= 0 && std::chrono::steady_clock::now() >= deadline) return false;
    // A child that is about to end (psdlg after its reply) is noticed
    // within a millisecond or two; a long wait still polls only every 10 ms.
    if (timeoutMs >= 0) std::this_thread::sleep_for(std::chrono::microseconds(pause));
    // The pause doubles from 250 µs (500, 1000, … 8000) and then stays at 10000 µs.
    pause = std::min(pause * 2, 10000);
  }
}

void ChildProcess::Kill() {
  // Only the signal is sent: pid_ stays set, and Running() stays true until Wait reaps the child.
  if (pid_ > 0) ::kill(pid_, SIGKILL);
}

bool IsExecutableFile(const std::string& path) {
  struct stat st {};
  // stat follows symbolic links, so a link to an executable regular file also counts.
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(path.c_str(), X_OK) == 0;
}

namespace {

// Runs `program` to its end; with `stdoutPath` (`stderrPath`), its
// standard output (error) goes to that file (created or truncated, mode 0600).
bool Run(const std::string& program, const std::vector<std::string>& args, const std::string* stdoutPath,
         int* exitCode, std::string* error, const std::string* stderrPath = nullptr) {
  std::vector<std::string> words;
  words.push_back(program);
  words.insert(words.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  posix_spawn_file_actions_t actions;
  ::posix_spawn_file_actions_init(&actions);
  if (stdoutPath)
    ::posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, stdoutPath->c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                       0600);
  if (stderrPath)
    ::posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, stderrPath->c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                       0600);
  // A program containing a slash is run as that path; a bare name is looked up in PATH by
  // posix_spawnp.
  int rc = program.find('/') != std::string::npos
               ? ::posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ)
               : ::posix_spawnp(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
  ::posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) {
    if (error) *error = "cannot start '" + program + "': " + std::strerror(rc);
    return false;
  }
  int status = 0;
  // waitpid is retried while a signal interrupts it; any other failure leaves the child unreaped
  // and returns false.
  while (::waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) {
      if (error) *error = "waiting for '" + program + "' failed: " + std::strerror(errno);
      return false;
    }
  }
  int code = 0;
  // The cast makes an exit byte of 255 read as -1, so exit(-1) round-trips.
  if (WIFEXITED(status)) code = static_cast<signed char>(WEXITSTATUS(status));
  else if (WIFSIGNALED(status)) code = 128 + WTERMSIG(status);
  if (exitCode) *exitCode = code;
  return true;
}

}  // namespace

bool RunProgram(const std::string& program, const std::vector<std::string>& args, int* exitCode,
                std::string* error) {
  return Run(program, args, nullptr, exitCode, error);
}

bool RunProgramToFile(const std::string& program, const std::vector<std::string>& args,
                      const std::string& stdoutPath, int* exitCode, std::string* error,
                      const std::string& stderrPath) {
  // An empty stderrPath leaves standard error inherited from this process.
  return Run(program, args, &stdoutPath, exitCode, error, stderrPath.empty() ? nullptr : &stderrPath);
}

}  // namespace platform::shell
