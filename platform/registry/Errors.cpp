/*
 * Keeps each thread's last registry failure text and prints it to stderr unless a QuietFailures is
 * alive on that thread. It also classifies RegResult codes and names them.
 */
#include "platform/registry/Errors.h"

#include <cstdio>

#include "platform/registry/Registry.h"

namespace platform::registry {
namespace detail {
namespace {

thread_local std::string t_lastError;
thread_local bool t_quiet = false;

}  // namespace

void Fail(const std::string& message) {
  t_lastError = message;
  if (!t_quiet) std::fprintf(stderr, "registry: %s\n", message.c_str());
}

void ClearError() { t_lastError.clear(); }

// Saves the previous setting, so nested QuietFailures objects restore it in reverse order.
QuietFailures::QuietFailures() : previous_(t_quiet) { t_quiet = true; }
QuietFailures::~QuietFailures() { t_quiet = previous_; }

}  // namespace detail

std::string RegLastError() { return detail::t_lastError; }

// True only for these five codes; not-found, deleted-key and parameter results, for example, are
// not storage failures.
bool IsStorageFailure(RegResult result) {
  switch (result) {
    case kRegAccessDenied:
    case kRegBusy:
    case kRegBadDb:
    case kRegCantOpen:
    case kRegIoFailed: return true;
    default: return false;
  }
}

std::string RegResultText(RegResult result) {
  switch (result) {
    case kRegOk: return "ok";
    case kRegNotFound: return "not found";
    case kRegAccessDenied: return "access denied";
    case kRegInvalidHandle: return "key not open";
    case kRegInvalidParameter: return "invalid parameter (type, name or size)";
    case kRegBadPathname: return "bad key path";
    case kRegBusy: return "database locked";
    case kRegMoreData: return "more data";
    case kRegNoMoreItems: return "no more items";
    case kRegBadDb: return "database corrupt or not a registry";
    case kRegCantOpen: return "database cannot be opened";
    case kRegIoFailed: return "database failure";
    case kRegKeyDeleted: return "key was deleted";
    // Codes not listed, such as system codes passed on by ApiFail, are shown as their number.
    default: return "error " + std::to_string(result);
  }
}

}  // namespace platform::registry
