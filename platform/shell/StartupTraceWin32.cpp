// Start-up marks on Windows: the wall clock from GetSystemTimePreciseAsFileTime
// as nanoseconds since 1970, each line appended in one write.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/shell/StartupTrace.h"
#include "platform/text/Wide.h"

namespace platform::shell {

void TraceMark(const char* what) {
  // Read once per process, on the first mark.
  static const char* const file = [] {
    const char* name = std::getenv("PSDLG_TRACE_FILE");
    return name && *name ? name : nullptr;
  }();
  if (!file) return;
  static char program[64] = "";
  if (!*program) {
    char path[MAX_PATH + 1] = "";
    const DWORD n = ::GetModuleFileNameA(nullptr, path, MAX_PATH);
    path[n <= MAX_PATH ? n : 0] = '\0';
    // The program name is the part after the last backslash, cached and cut to 63 characters.
    const char* base = std::strrchr(path, '\\');
    std::snprintf(program, sizeof program, "%s", base ? base + 1 : path);
  }
  FILETIME now{};
  ::GetSystemTimePreciseAsFileTime(&now);
  const long long ticks = (static_cast<long long>(now.dwHighDateTime) << 32 | now.dwLowDateTime) -
                          116444736000000000LL;  // 100 ns since 1601 -> since 1970
  char line[256];
  // Ticks are 100 ns each, so multiplying by 100 gives nanoseconds.
  const int length = std::snprintf(line, sizeof line, "%lld %s %s\n", ticks * 100, program, what);
  // FILE_APPEND_DATA puts each write at the end of the file, and the sharing flags let other
  // processes keep the file open and write to it at the same time.
  HANDLE h = ::CreateFileW(text::Utf8ToWide(file).c_str(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE,
                           nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) return;
  DWORD written = 0;
  // The length is clamped the same way as on POSIX: a truncated line keeps 255 bytes and has no
  // newline.
  if (length > 0)
    ::WriteFile(h, line, static_cast<DWORD>(length) < sizeof line ? length : sizeof line - 1, &written, nullptr);
  ::CloseHandle(h);
}

}  // namespace platform::shell
