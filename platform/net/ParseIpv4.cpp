// Dotted IPv4 addresses, read without any name lookup.
#include <cstdint>

#include "platform/net/Udp.h"

namespace platform::net {

bool ParseDottedIpv4(const char* text, std::uint32_t* address) {
  if (!text) return false;
  std::uint32_t result = 0;
  const char* p = text;
  for (int part = 0; part < 4; ++part) {
    if (part > 0) {
      if (*p != '.') return false;
      ++p;
    }
    if (*p < '0' || *p > '9') return false;
    unsigned value = 0;
    int digits = 0;
    while (*p >= '0' && *p <= '9') {
      value = value * 10 + static_cast<unsigned>(*p - '0');
      // Four digits or a value above 255 fails at once, so "256" and "0256" are refused, while
      // "010" is read as ten.
      if (++digits > 3 || value > 255) return false;
      ++p;
    }
    result = (result << 8) | value;
  }
  if (*p != '\0') return false;
  if (address) *address = result;
  return true;
}

}  // namespace platform::net
