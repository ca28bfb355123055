// POSIX implementation of the regular-file helpers: open without waiting,
// fstat, then back to blocking reads on the same descriptor.
#include "platform/file/RegularFile.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform::file {

std::FILE* OpenRegularFile(const char* path, const char* mode, std::string& error) {
  // A '+' or 'w' in the mode asks for read-write access, so the descriptor allows what fdopen will
  // need.
  const bool write = std::strchr(mode, '+') != nullptr || std::strchr(mode, 'w') != nullptr;
  int fd;
  do {
    // O_NONBLOCK makes opening a named pipe return at once, and O_NOCTTY stops a terminal from
    // becoming the controlling one.
    fd = ::open(path, (write ? O_RDWR : O_RDONLY) | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) {
    error = std::string("open ") + path + ": " + std::strerror(errno);
    return nullptr;
  }
  struct stat st;
  if (::fstat(fd, &st) != 0) {
    error = std::string("stat ") + path + ": " + std::strerror(errno);
    ::close(fd);
    return nullptr;
  }
  if (!S_ISREG(st.st_mode)) {
    error = std::string(path) + (S_ISDIR(st.st_mode) ? " is a folder" : " is not a regular file");
    ::close(fd);
    return nullptr;
  }
  // Blocking reads come back on the same descriptor. If F_GETFL fails, the descriptor stays
  // non-blocking.
  const int flags = ::fcntl(fd, F_GETFL);
  if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
  // On success the FILE owns fd and fclose closes it, so fd is closed here only on failure.
  std::FILE* f = ::fdopen(fd, mode);
  if (!f) {
    error = std::string("open ") + path + ": " + std::strerror(errno);
    ::close(fd);
    return nullptr;
  }
  error.clear();
  return f;
}

}  // namespace platform::file
