// Win32 implementation of the regular-file helpers: the path is opened as a
// wide name, refused unless it is a file on disk (not a folder, pipe or
// device), then handed to stdio in binary mode.
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <algorithm>
#include <cstring>

#include "platform/file/RegularFile.h"
#include "platform/text/Wide.h"

namespace platform::file {

std::FILE* OpenRegularFile(const char* path, const char* mode, std::string& error) {
  const bool write = std::strchr(mode, '+') != nullptr || std::strchr(mode, 'w') != nullptr;
  const std::wstring wide = text::Utf8ToWide(path);
  const DWORD attributes = ::GetFileAttributesW(wide.c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) {
    error = std::string(path) + " is a folder";
    return nullptr;
  }
  HANDLE h = ::CreateFileW(wide.c_str(), GENERIC_READ | (write ? GENERIC_WRITE : 0),
                           FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) {
    error = std::string("open ") + path + ": " + text::SystemErrorText(::GetLastError());
    return nullptr;
  }
  if (::GetFileType(h) != FILE_TYPE_DISK) {
    error = std::string(path) + " is not a regular file";
    ::CloseHandle(h);
    return nullptr;
  }
  const int fd = ::_open_osfhandle(reinterpret_cast<intptr_t>(h), (write ? _O_RDWR : _O_RDONLY) | _O_BINARY);
  if (fd < 0) {
    error = std::string("open ") + path + ": no descriptor left";
    ::CloseHandle(h);
    return nullptr;
  }
  std::FILE* f = ::_fdopen(fd, mode);
  if (!f) {
    error = std::string("open ") + path + ": " + std::strerror(errno);
    ::_close(fd);
    return nullptr;
  }
  error.clear();
  return f;
}

}  // namespace platform::file
