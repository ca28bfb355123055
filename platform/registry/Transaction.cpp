// RegTransaction: several writes kept or dropped as one. The outermost
// transaction of a thread opens the storage's group; nested ones join it,
// and a nested rollback dooms the whole group. The transaction holds the
// registry's lock from Begin to its end, so no other thread writes between.
#include "platform/registry/Errors.h"
#include "platform/registry/Registry.h"
#include "platform/registry/Storage.h"

namespace platform::registry {
namespace {

int g_depth = 0;        // RegTransaction nesting (the owner holds the lock)
bool g_doomed = false;  // a nested transaction rolled back

}  // namespace

RegTransaction::~RegTransaction() {
  if (active_) Rollback();
}

RegResult RegTransaction::Begin() {
  if (active_) return kRegInvalidParameter;
  detail::RegistryLock().lock();
  detail::ClearError();
  detail::Storage& storage = detail::TheStorage();
  RegResult r = storage.Open();
  if (r == kRegOk && g_depth == 0) {
    r = storage.BeginGroup();
    g_doomed = false;
  }
  if (r != kRegOk) {
    detail::RegistryLock().unlock();
    return r;
  }
  ++g_depth;
  active_ = true;
  return kRegOk;
}

RegResult RegTransaction::Commit() {
  if (!active_) return kRegInvalidHandle;
  active_ = false;
  RegResult r = kRegOk;
  if (--g_depth == 0) {
    detail::Storage& storage = detail::TheStorage();
    if (g_doomed) {
      storage.RollbackGroup();
      r = kRegIoFailed;
    } else {
      r = storage.CommitGroup();
    }
    g_doomed = false;
  }
  detail::RegistryLock().unlock();
  return r;
}

void RegTransaction::Rollback() {
  if (!active_) return;
  active_ = false;
  if (--g_depth == 0) {
    detail::TheStorage().RollbackGroup();
    g_doomed = false;
  } else {
    g_doomed = true;
  }
  detail::RegistryLock().unlock();
}

}  // namespace platform::registry
