#include "platform/gdi/System.h"

#include <unistd.h>

#include <climits>

namespace platform::gdi {

PlatformVersion GetPlatformVersion() { return PlatformVersion{}; }

std::string ExecutablePath() {
  char buffer[PATH_MAX + 1];
  ssize_t n = readlink("/proc/self/exe", buffer, PATH_MAX);
  if (n <= 0) return {};
  return std::string(buffer, static_cast<size_t>(n));
}

}  // namespace platform::gdi
