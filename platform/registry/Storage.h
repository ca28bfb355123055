// Where the registry keeps its keys and values, seen from the key tree
// (Registry.cpp) and the transactions (Transaction.cpp). The tree splits
// paths, checks names, sizes and access, and walks one key name at a time;
// a storage only finds, adds, reads, writes and removes single keys and
// values, and runs writes as all-or-nothing units. The SQLite file
// (SqliteStorage.cpp) is one storage; the Win32 registry API is another
// that fits behind the same calls (a key handle is then an open HKEY).
//
// Every call is made with the registry's lock held (RegistryLock()). Results
// are RegResult numbers; a failure that is not a plain not-found is also
// recorded with Fail() (Errors.h), so that RegLastError() says why.
#pragma once

#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "platform/registry/Registry.h"

namespace platform::registry::detail {

// A key of the storage. kRootKey is HKEY_LOCAL_MACHINE itself.
using KeyHandle = std::int64_t;
constexpr KeyHandle kRootKey = 0;

class Storage {
 public:
  virtual ~Storage() = default;

  // Opens the storage when it is not open yet (kRegOk when it is).
  virtual RegResult Open() = 0;
  // Closes it; it opens again on next use. Key handles become stale.
  virtual void Close() = 0;
  // Changes whenever the storage is opened or closed: a key handle is valid
  // only with the generation it was found in.
  virtual std::uint64_t Generation() const = 0;
  // The storage to use from now on ("" back to the default); closes first.
  virtual void SetLocation(std::string location) = 0;
  // The storage in use, or the one that will be opened.
  virtual std::string Location() const = 0;
  // How long a storage locked by another program is waited for.
  virtual void SetBusyTimeout(int milliseconds) = 0;

  // The child key `name` of `parent` (kRegNotFound when there is none).
  virtual RegResult FindChild(const char* op, KeyHandle parent, std::string_view name, KeyHandle& child) = 0;
  // Adds the child key `name` of `parent`, which has none of that name yet.
  // Only inside Write().
  virtual RegResult AddChild(const char* op, KeyHandle parent, std::string_view name, KeyHandle& child) = 0;
  // kRegOk while the key exists, kRegKeyDeleted once it is gone.
  virtual RegResult KeyExists(const char* op, KeyHandle key) = 0;
  // The name of the sub-key at `index` in the order of their folded names;
  // kRegNoMoreItems past the end.
  virtual RegResult SubKeyAt(const char* op, KeyHandle key, std::uint32_t index, std::string& name) = 0;
  // Removes the key (never the root) with every key and value below it.
  // Only inside Write().
  virtual RegResult DeleteTree(const char* op, KeyHandle key) = 0;

  virtual RegResult ReadValue(const char* op, KeyHandle key, std::string_view name, std::uint32_t& type,
                              std::string& data) = 0;
  // Creates the value at the end of the key's values, or replaces it in
  // place. Only inside Write().
  virtual RegResult WriteValue(const char* op, KeyHandle key, std::string_view name, std::uint32_t type,
                               std::string_view data) = 0;
  // kRegNotFound when the key has no such value. Only inside Write().
  virtual RegResult RemoveValue(const char* op, KeyHandle key, std::string_view name) = 0;
  // The value at `index` in creation order; kRegNoMoreItems past the end.
  virtual RegResult ValueAt(const char* op, KeyHandle key, std::uint32_t index, RegValue& value) = 0;
  virtual RegResult AllValues(const char* op, KeyHandle key, std::vector<RegValue>& values) = 0;

  // Runs `body` as one write: nothing of it is kept unless it returns kRegOk
  // and the storage keeps it. Inside an open group it becomes part of it.
  // A storage that may not be changed refuses before `body` runs.
  virtual RegResult Write(const char* op, const std::function<RegResult()>& body) = 0;
  // A group of writes that is kept or dropped as a whole (RegTransaction).
  virtual RegResult BeginGroup() = 0;
  virtual RegResult CommitGroup() = 0;
  virtual void RollbackGroup() = 0;
  // True between BeginGroup and its end.
  virtual bool InGroup() const = 0;
};

// The storage of this build.
Storage& TheStorage();

// The lock every registry call holds: one process-wide, re-entrant, so that
// a RegTransaction can hold it across the calls it groups.
std::recursive_mutex& RegistryLock();
using Lock = std::lock_guard<std::recursive_mutex>;

}  // namespace platform::registry::detail
