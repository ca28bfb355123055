#include "platform/file/MappedFile.h"

#include <utility>

// Moving a mapping is the same on every system; opening and unmapping are
// the system's (MappedFilePosix.cpp, MappedFileWin32.cpp).
namespace platform::file {

MappedFile::MappedFile(MappedFile&& other) noexcept
    : data_(other.data_), size_(other.size_), error_(std::move(other.error_)) {
  other.data_ = nullptr;
  other.size_ = 0;
}

MappedFile& MappedFile::operator=(MappedFile&& other) noexcept {
  if (this != &other) {
    Unmap();
    data_ = other.data_;
    size_ = other.size_;
    error_ = std::move(other.error_);
    other.data_ = nullptr;
    other.size_ = 0;
  }
  return *this;
}

}  // namespace platform::file
