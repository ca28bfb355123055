// Starting programs on POSIX systems: fork twice so that the started program
// is nobody's child to wait for, report a failed exec back through a pipe
// that closes on a successful one.
#include <errno.h>
#include <fcntl.h>
#include <limits.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/shell/Shell.h"
#include "platform/text/Cp1252.h"

namespace platform::shell {
namespace {

// Writes all of `size` bytes, retrying on interruption; async-signal-safe.
void WriteAll(int fd, const void* data, size_t size) {
  const char* p = static_cast<const char*>(data);
  while (size > 0) {
    ssize_t w = ::write(fd, p, size);
    if (w < 0 && errno == EINTR) continue;
    if (w <= 0) return;
    p += w;
    size -= static_cast<size_t>(w);
  }
}

// Closes every descriptor from `first` up, so that the started program
// inherits none of ours (sockets of the link, the registry file).
void CloseFrom(int first) {
#ifdef SYS_close_range
  if (::syscall(SYS_close_range, static_cast<unsigned>(first), ~0u, 0u) == 0) return;
#endif
  long max = ::sysconf(_SC_OPEN_MAX);
  if (max < 0 || max > 65536) max = 65536;
  for (int fd = first; fd < max; ++fd) ::close(fd);
}

}  // namespace

bool StartProgram(const std::vector<std::string>& args, std::string& error) {
  if (args.empty() || args[0].empty()) {
    error = "no program named";
    return false;
  }
  // Everything the children use is prepared before fork.
  std::vector<std::string> utf8;
  utf8.reserve(args.size());
  for (const std::string& a : args) utf8.push_back(text::Cp1252ToUtf8(a));
  std::vector<char*> argv;
  for (std::string& a : utf8) argv.push_back(a.data());
  argv.push_back(nullptr);

  int pipeFds[2];
  if (::pipe2(pipeFds, O_CLOEXEC) != 0) {
    error = std::string("pipe: ") + std::strerror(errno);
    return false;
  }
  pid_t middle = ::fork();
  if (middle < 0) {
    int e = errno;
    ::close(pipeFds[0]);
    ::close(pipeFds[1]);
    error = std::string("fork: ") + std::strerror(e);
    return false;
  }
  if (middle == 0) {
    // The middle child: start the program in a grandchild and leave at once,
    // so the program is adopted and never left as a zombie of ours.
    ::close(pipeFds[0]);
    ::setsid();
    pid_t child = ::fork();
    if (child < 0) {
      int e = errno;
      WriteAll(pipeFds[1], &e, sizeof e);
      ::_exit(127);
    }
    if (child == 0) {
      // Keep the error pipe as descriptor 3 and close everything above it.
      int report = pipeFds[1];
      if (report != 3) {
        if (::dup3(report, 3, O_CLOEXEC) < 0) {
          int e = errno;
          WriteAll(report, &e, sizeof e);
          ::_exit(127);
        }
        report = 3;
      }
      CloseFrom(4);
      ::signal(SIGPIPE, SIG_DFL);
      ::execvp(argv[0], argv.data());
      int e = errno;
      WriteAll(report, &e, sizeof e);
      ::_exit(127);
    }
    ::_exit(0);
  }
  ::close(pipeFds[1]);
  int status = 0;
  while (::waitpid(middle, &status, 0) < 0 && errno == EINTR) {
  }
  int childErrno = 0;
  ssize_t got;
  do {
    got = ::read(pipeFds[0], &childErrno, sizeof childErrno);
  } while (got < 0 && errno == EINTR);
  ::close(pipeFds[0]);
  if (got == static_cast<ssize_t>(sizeof childErrno)) {
    error = "cannot start " + utf8[0] + ": " + std::strerror(childErrno);
    return false;
  }
  return true;
}

std::string ProgramFile(std::string_view name) { return std::string(name); }

std::string OwnExecutablePath() {
  char buffer[PATH_MAX + 1];
  ssize_t n = ::readlink("/proc/self/exe", buffer, PATH_MAX);
  if (n <= 0) return {};
  return std::string(buffer, static_cast<size_t>(n));
}

}  // namespace platform::shell

namespace platform::shell {

std::string SystemDirectory() {
  std::string base;
  if (const char* data = std::getenv("XDG_DATA_HOME"); data && *data == '/') {
    base = data;
  } else if (const char* home = std::getenv("HOME"); home && *home) {
    base = std::string(home) + "/.local/share";
  } else {
    return {};
  }
  std::string path;
  if (!text::Utf8ToCp1252(base + "/psdlg", path)) return {};
  return path;
}

bool FolderExists(std::string_view path) {
  if (path.empty()) return false;
  struct stat st;
  return ::stat(text::Cp1252ToUtf8(path).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace platform::shell
