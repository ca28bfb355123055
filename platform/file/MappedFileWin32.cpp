// Win32 implementation of MappedFile: CreateFile, a read-only file mapping,
// one view of all of it; the file and mapping handles close once the view
// exists.
#include <windows.h>

#include <string>

#include "platform/file/MappedFile.h"
#include "platform/text/Wide.h"

namespace platform::file {
namespace {

// The error text reads "step PATH: system message", the same form the POSIX version gives.
std::string Failure(const char* step, const char* path, DWORD err) {
  return std::string(step) + " " + path + ": " + text::SystemErrorText(err);
}

}  // namespace

bool MappedFile::Open(const char* path) {
  // Any old view is released first so a failed open leaves none, and error_ is cleared so Error()
  // is "" after success.
  Unmap();
  error_.clear();
  // The share flags let other processes keep reading and writing the file while it is open.
  HANDLE file = ::CreateFileW(text::Utf8ToWide(path).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                              nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    error_ = Failure("open", path, ::GetLastError());
    return false;
  }
  // Pipes, consoles and other handles that are not disk files are refused before the size is read.
  if (::GetFileType(file) != FILE_TYPE_DISK) {
    error_ = std::string("map ") + path + ": not a regular file";
    ::CloseHandle(file);
    return false;
  }
  LARGE_INTEGER size{};
  if (!::GetFileSizeEx(file, &size)) {
    error_ = Failure("stat", path, ::GetLastError());
    ::CloseHandle(file);
    return false;
  }
  // A zero-length file cannot be mapped, so it fails here with its own message.
  if (size.QuadPart <= 0) {
    error_ = std::string("map ") + path + ": empty file";
    ::CloseHandle(file);
    return false;
  }
  // A size of 0, 0 maps the whole file. The error is saved before CloseHandle, which could
  // overwrite it.
  HANDLE mapping = ::CreateFileMappingW(file, nullptr, PAGE_READONLY, 0, 0, nullptr);
  const DWORD mapErr = ::GetLastError();
  ::CloseHandle(file);
  if (!mapping) {
    error_ = Failure("map", path, mapErr);
    return false;
  }
  // A length of 0 views the whole mapping, and size_ comes from GetFileSizeEx.
  void* view = ::MapViewOfFile(mapping, FILE_MAP_READ, 0, 0, 0);
  const DWORD viewErr = ::GetLastError();
  ::CloseHandle(mapping);  // the view keeps the mapping alive
  if (!view) {
    error_ = Failure("map", path, viewErr);
    return false;
  }
  data_ = static_cast<const unsigned char*>(view);
  size_ = static_cast<std::size_t>(size.QuadPart);
  return true;
}

void MappedFile::Unmap() {
  if (data_ != nullptr) {
    ::UnmapViewOfFile(data_);
    data_ = nullptr;
    size_ = 0;
  }
}

}  // namespace platform::file
