// Reading a whole regular file, on top of OpenRegularFile.
#include "platform/file/RegularFile.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace platform::file {

// Reads in 64 KiB pieces until `limit` bytes are held or a read comes up short. ferror then tells
// an error from the end of the file. With limit 100, a single read of 100 bytes fills it.
bool ReadRegularFile(const char* path, std::string& bytes, std::string& error, std::size_t limit) {
  bytes.clear();
  std::FILE* f = OpenRegularFile(path, "rb", error);
  if (!f) return false;
  char buffer[65536];
  while (bytes.size() < limit) {
    const std::size_t want = std::min(sizeof buffer, limit - bytes.size());
    const std::size_t n = std::fread(buffer, 1, want, f);
    bytes.append(buffer, n);
    if (n < want) break;
  }
  const bool failed = std::ferror(f) != 0;
  std::fclose(f);
  if (failed) {
    error = std::string("read ") + path + ": read failed";
    return false;
  }
  return true;
}

}  // namespace platform::file
