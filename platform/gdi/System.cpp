/*
 * Reports the defaults of PlatformVersion, which are the NT family, major 5, minor 1.
 */
#include "platform/gdi/System.h"

namespace platform::gdi {

PlatformVersion GetPlatformVersion() { return PlatformVersion{}; }

}  // namespace platform::gdi
