// A read-only view of a whole file in memory.
//
// The view is made by the operating system's file mapping where it has one;
// the file itself is closed as soon as the view exists, so the view is all
// that is held. Portable interface: no system types appear here.
#pragma once

#include <cstddef>
#include <string>

namespace platform::file {

class MappedFile {
 public:
  MappedFile() = default;
  ~MappedFile() { Unmap(); }
  MappedFile(MappedFile&& other) noexcept;
  MappedFile& operator=(MappedFile&& other) noexcept;
  MappedFile(const MappedFile&) = delete;
  MappedFile& operator=(const MappedFile&) = delete;

  // Opens `path` (UTF-8) for reading, reads its size and maps all of it
  // read-only. On failure returns false, holds no view, and Error() names the
  // step and the cause. An empty file cannot be mapped: it fails too.
  bool Open(const char* path);

  // Releases the view (nothing when none is held).
  void Unmap();

  bool IsOpen() const { return data_ != nullptr; }
  const unsigned char* Data() const { return data_; }   // null when not open
  std::size_t Size() const { return size_; }            // bytes in the view
  const std::string& Error() const { return error_; }   // last failure, "" after success

 private:
  const unsigned char* data_ = nullptr;  // start of the mapped view
  std::size_t size_ = 0;                 // length of the view in bytes
  std::string error_;                    // "open PATH: reason" and the like
};

}  // namespace platform::file
