/*
 * Keeps one error code per thread; each thread's value starts at zero.
 */
#include "platform/net/LastError.h"

namespace platform::net {
namespace {
thread_local std::int32_t lastError = 0;
}  // namespace

void SetLastError(std::int32_t code) { lastError = code; }

std::int32_t GetLastError() { return lastError; }

}  // namespace platform::net
