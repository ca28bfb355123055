// What a program asks of the platform about itself: which platform family
// and version it runs on. (Where its executable lies: platform/shell.)
#pragma once

#include <cstdint>

namespace platform::gdi {

constexpr uint32_t kPlatformWin32Windows = 1;  // the 95/98/Me family
constexpr uint32_t kPlatformWin32Nt = 2;       // the NT family

struct PlatformVersion {
  uint32_t platformId = kPlatformWin32Nt;
  uint32_t majorVersion = 5;
  uint32_t minorVersion = 1;
};

// This layer behaves as the NT family: vertical glyph increments follow
// device coordinates.
PlatformVersion GetPlatformVersion();

}  // namespace platform::gdi
