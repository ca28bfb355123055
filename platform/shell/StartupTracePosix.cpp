/*
 * Appends one line per trace mark to the file named by PSDLG_TRACE_FILE. The file is opened with
 * O_APPEND for each mark, so lines from several processes go in whole. The variable and the
 * program name are each looked up once and cached.
 */
#include "platform/shell/StartupTrace.h"

#include <fcntl.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace platform::shell {

namespace {

// The variable is read on the first call only; later changes to the environment are ignored.
const char* TraceFile() {
  static const char* const file = [] {
    const char* name = std::getenv("PSDLG_TRACE_FILE");
    return name && *name ? name : nullptr;
  }();
  return file;
}

}  // namespace

bool TraceEnabled() { return TraceFile() != nullptr; }

void TraceMark(const char* what) {
  const char* file = TraceFile();
  if (!file) return;
  static char program[64] = "";
  if (!*program) {
    char path[256];
    ssize_t n = ::readlink("/proc/self/exe", path, sizeof path - 1);
    // readlink does not terminate the text, and a failure leaves the name empty.
    path[n > 0 ? n : 0] = '\0';
    const char* base = std::strrchr(path, '/');
    std::snprintf(program, sizeof program, "%s", base ? base + 1 : path);
  }
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  char line[256];
  int length = std::snprintf(line, sizeof line, "%lld %s %s\n",
                             static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec, program, what);
  int fd = ::open(file, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
  if (fd < 0) return;
  if (length > 0) {
    // snprintf reports the untruncated length, so a long line is cut to 255 bytes and loses its
    // newline.
    ssize_t written = ::write(fd, line, static_cast<size_t>(length) < sizeof line ? length : sizeof line - 1);
    (void)written;
  }
  ::close(fd);
}

}  // namespace platform::shell
