// POSIX implementation of MappedFile: open, fstat, mmap, close.
#include "platform/file/MappedFile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform::file {
namespace {

std::string Failure(const char* step, const char* path, int err) {
  return std::string(step) + " " + path + ": " + std::strerror(err);
}

}  // namespace

bool MappedFile::Open(const char* path) {
  Unmap();
  error_.clear();
  int fd;
  do {
    fd = ::open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);  // a named pipe must not wait for a writer
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) {
    error_ = Failure("open", path, errno);
    return false;
  }
  struct stat st;
  if (::fstat(fd, &st) != 0) {
    error_ = Failure("stat", path, errno);
    ::close(fd);
    return false;
  }
  if (!S_ISREG(st.st_mode)) {
    error_ = Failure("map", path, S_ISDIR(st.st_mode) ? EISDIR : ENODEV);
    ::close(fd);
    return false;
  }
  if (st.st_size <= 0) {
    error_ = std::string("map ") + path + ": empty file";
    ::close(fd);
    return false;
  }
  const auto size = static_cast<std::size_t>(st.st_size);
  int flags = MAP_PRIVATE;
#ifdef MAP_POPULATE
  flags |= MAP_POPULATE;  // the whole file is read anyway: fault it in at once
#endif
  void* view = ::mmap(nullptr, size, PROT_READ, flags, fd, 0);
  const int mapErr = errno;
  ::close(fd);  // the view stays valid without the descriptor
  if (view == MAP_FAILED) {
    error_ = Failure("map", path, mapErr);
    return false;
  }
  data_ = static_cast<const unsigned char*>(view);
  size_ = size;
  return true;
}

void MappedFile::Unmap() {
  if (data_ != nullptr) {
    ::munmap(const_cast<unsigned char*>(data_), size_);
    data_ = nullptr;
    size_ = 0;
  }
}

}  // namespace platform::file
