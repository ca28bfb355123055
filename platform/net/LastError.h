// The thread's last error code.
//
// Operations that report failure by a plain 0 (the socket layer, the SNMP
// session) leave the reason here; the caller reads it right after the call.
// Each thread has its own value, so concurrent sessions never see each
// other's codes.
#pragma once

#include <cstdint>

namespace platform::net {

// Stores `code` as the calling thread's last error.
void SetLastError(std::int32_t code);

// The calling thread's last error; 0 until something set it.
std::int32_t GetLastError();

}  // namespace platform::net
