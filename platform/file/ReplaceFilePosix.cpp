// rename() replaces the target in one step.
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/file/ReplaceFile.h"

namespace platform::file {

bool ReplaceFile(const std::string& from, const std::string& to, std::string& error) {
  if (std::rename(from.c_str(), to.c_str()) == 0) return true;
  error = "cannot replace " + to + ": " + std::strerror(errno);
  return false;
}

}  // namespace platform::file
