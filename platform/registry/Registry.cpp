// The key tree of the registry: key paths split into names and walked one
// name at a time, the checks of names, sizes and access, and the handles
// (RegKey) that the callers hold. Where keys and values are kept is the
// storage's business (Storage.h); transactions are in Transaction.cpp.
#include "platform/registry/Registry.h"

#include <cstring>

#include "platform/registry/Errors.h"
#include "platform/registry/Storage.h"

namespace platform::registry {

namespace detail {

// A function-local static, so the mutex exists on first use whatever order files are initialised
// in; it is recursive, so a thread that already holds it can call another locking member.
std::recursive_mutex& RegistryLock() {
  static std::recursive_mutex mutex;
  return mutex;
}

}  // namespace detail

namespace {

using detail::ClearError;
using detail::KeyHandle;
using detail::Lock;
using detail::RegistryLock;
using detail::Storage;

// Every helper reaches the single storage object through this.
Storage& Store() { return detail::TheStorage(); }

// Splits a key path into its components. One trailing backslash is allowed.
RegResult SplitPath(std::string_view path, std::vector<std::string_view>& parts) {
  parts.clear();
  // Only one trailing backslash is dropped: "A\B\\" leaves "A\B\", whose last part is empty, so
  // the result is kRegBadPathname.
  if (!path.empty() && path.back() == '\\') path.remove_suffix(1);
  // An empty path, or a lone "\", gives no parts, so Walk returns the starting key itself;
  // Open("") opens the root this way.
  if (path.empty()) return kRegOk;
  size_t start = 0;
  while (true) {
    size_t end = path.find('\\', start);
    // For "Printers\HP" the first find gives 8, so the part is "Printers"; then start is 9, end is
    // npos, and the part is "HP".
    std::string_view part = path.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
    // A leading or doubled backslash yields an empty part here.
    if (part.empty()) return kRegBadPathname;
    // The 255-byte limit applies to each component, not to the whole path.
    if (part.size() > kMaxKeyNameBytes) return kRegInvalidParameter;
    parts.push_back(part);
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  return kRegOk;
}

// The first missing component stops the walk with FindChild's kRegNotFound and leaves id at the
// last key found; callers use id only on kRegOk.
RegResult Walk(const char* op, KeyHandle from, std::string_view path, KeyHandle& id) {
  std::vector<std::string_view> parts;
  RegResult r = SplitPath(path, parts);
  if (r != kRegOk) return r;
  id = from;
  for (std::string_view part : parts) {
    r = Store().FindChild(op, id, part, id);
    if (r != kRegOk) return r;
  }
  return kRegOk;
}

// Walks `path`, adding the keys that are missing. Inside a storage write.
RegResult WalkCreate(const char* op, KeyHandle from, std::string_view path, KeyHandle& id, bool* created) {
  std::vector<std::string_view> parts;
  RegResult r = SplitPath(path, parts);
  if (r != kRegOk) return r;
  id = from;
  bool made = false;
  // Once a part is added, every later part is new too, so `made` ends true exactly when the last
  // component was added.
  for (std::string_view part : parts) {
    r = Store().FindChild(op, id, part, id);
    if (r == kRegOk) {
      made = false;
      continue;
    }
    // Database errors abort the walk; since WalkCreate runs inside Store().Write, keys already
    // added on the way are rolled back with it.
    if (r != kRegNotFound) return r;
    r = Store().AddChild(op, id, part, id);
    if (r != kRegOk) return r;
    made = true;
  }
  // On failure `created` is left untouched; an empty path reports false.
  if (created) *created = made;
  return kRegOk;
}

}  // namespace

// Gives RegKey's members to the helpers above.
class RegistryAccess {
 public:
  // Checks that `key` can be used (and written, when `write`), with the
  // storage open. Called with the lock held.
  static RegResult Check(const char* op, const RegKey& key, bool write) {
    // The checks run in order: the flag, the storage (reopened if closed), the generation, access,
    // and finally whether the key's row still exists (kRegKeyDeleted otherwise).
    if (!key.open_) return kRegInvalidHandle;
    RegResult r = Store().Open();
    if (r != kRegOk) return r;
    // Storage Open and Close each bump the generation, so a handle from before
    // CloseRegistryDatabase or SetRegistryDatabase fails here.
    if (key.generation_ != Store().Generation()) return kRegInvalidHandle;
    if (write && key.access_ != RegAccess::Full) return kRegAccessDenied;
    return Store().KeyExists(op, key.id_);
  }
  // Records the current generation, so it must follow a successful Store().Open().
  static void Set(RegKey& key, KeyHandle id, RegAccess access) {
    key.id_ = id;
    key.access_ = access;
    key.generation_ = Store().Generation();
    key.open_ = true;
  }
  static KeyHandle Id(const RegKey& key) { return key.id_; }
};

RegKey::~RegKey() { Close(); }

// Delegates to move assignment; this object's members start from their defaults.
RegKey::RegKey(RegKey&& other) noexcept { *this = std::move(other); }

RegKey& RegKey::operator=(RegKey&& other) noexcept {
  if (this != &other) {
    id_ = other.id_;
    generation_ = other.generation_;
    access_ = other.access_;
    open_ = other.open_;
    // The source is left closed, so its destructor does nothing further; Close only clears a flag.
    other.open_ = false;
  }
  return *this;
}

void RegKey::Close() { open_ = false; }

RegResult RegKey::Open(std::string_view path, RegAccess access) {
  Lock lock(RegistryLock());
  ClearError();
  // Closed first, so a failing open leaves this key closed.
  Close();
  RegResult r = Store().Open();
  if (r != kRegOk) return r;
  // Only a placeholder; `*this` takes id only when the walk succeeds.
  KeyHandle id = detail::kRootKey;
  r = Walk("open key", detail::kRootKey, path, id);
  if (r == kRegOk) RegistryAccess::Set(*this, id, access);
  return r;
}

RegResult RegKey::Open(const RegKey& parent, std::string_view subPath, RegAccess access) {
  Lock lock(RegistryLock());
  ClearError();
  // Opening below a parent needs only read access on it; Create below one needs full access.
  RegResult r = RegistryAccess::Check("open key", parent, false);
  if (r != kRegOk) return r;
  KeyHandle from = RegistryAccess::Id(parent);
  // When this key is its own parent, it is not closed, so a failed walk leaves it open as it was;
  // `from` was copied before.
  if (this != &parent) Close();
  KeyHandle id = detail::kRootKey;
  r = Walk("open key", from, subPath, id);
  if (r == kRegOk) RegistryAccess::Set(*this, id, access);
  return r;
}

RegResult RegKey::Create(std::string_view path, RegAccess access, bool* created) {
  Lock lock(RegistryLock());
  ClearError();
  Close();
  RegResult r = Store().Open();
  if (r != kRegOk) return r;
  KeyHandle id = detail::kRootKey;
  // The whole walk is one storage write, so parents created on the way are kept together or not at
  // all.
  r = Store().Write("create key", [&] { return WalkCreate("create key", detail::kRootKey, path, id, created); });
  if (r == kRegOk) RegistryAccess::Set(*this, id, access);
  return r;
}

RegResult RegKey::Create(const RegKey& parent, std::string_view subPath, RegAccess access, bool* created) {
  Lock lock(RegistryLock());
  ClearError();
  RegResult r = RegistryAccess::Check("create key", parent, true);
  if (r != kRegOk) return r;
  KeyHandle from = RegistryAccess::Id(parent);
  if (this != &parent) Close();
  KeyHandle id = detail::kRootKey;
  r = Store().Write("create key", [&] { return WalkCreate("create key", from, subPath, id, created); });
  if (r == kRegOk) RegistryAccess::Set(*this, id, access);
  return r;
}

RegResult RegKey::QueryValue(std::string_view name, uint32_t& type, std::string& data, uint32_t maxBytes) const {
  Lock lock(RegistryLock());
  ClearError();
  RegResult r = RegistryAccess::Check("query value", *this, false);
  if (r != kRegOk) return r;
  uint32_t t = 0;
  std::string bytes;
  r = Store().ReadValue("query value", id_, name, t, bytes);
  if (r != kRegOk) return r;
  // The type is set before the size check, so kRegMoreData still reports the type but leaves data
  // unchanged; for example, maxBytes 4 and a 6-byte value.
  type = t;
  if (bytes.size() > maxBytes) return kRegMoreData;
  data = std::move(bytes);
  return kRegOk;
}

RegResult RegKey::QueryValue(std::string_view name, uint32_t* type, void* data, uint32_t* size) const {
  // A buffer without its size is refused.
  if (data && !size) return kRegInvalidParameter;
  uint32_t t = 0;
  std::string bytes;
  RegResult r = QueryValue(name, t, bytes);
  if (r != kRegOk) return r;
  if (type) *type = t;
  // With size null, only the type is reported.
  if (!size) return kRegOk;
  uint32_t need = static_cast<uint32_t>(bytes.size());
  // For example, *size 8 and a 12-byte value: *size becomes 12, kRegMoreData is returned and the
  // buffer is untouched; with data null the same 12 comes back with kRegOk.
  if (data && *size < need) {
    *size = need;
    return kRegMoreData;
  }
  if (data && need) std::memcpy(data, bytes.data(), need);
  *size = need;
  return kRegOk;
}

RegResult RegKey::QueryString(std::string_view name, std::string& text, uint32_t maxBytes) const {
  uint32_t type = 0;
  std::string bytes;
  RegResult r = QueryValue(name, type, bytes, maxBytes);
  if (r != kRegOk) return r;
  if (type != kRegSz && type != kRegExpandSz) return kRegInvalidParameter;
  // The text is cut at the first NUL, so stored "abc\0" gives "abc"; data without a NUL is handed
  // out whole.
  size_t nul = bytes.find('\0');
  if (nul != std::string::npos) bytes.resize(nul);
  text = std::move(bytes);
  return kRegOk;
}

RegResult RegKey::QueryDword(std::string_view name, uint32_t& value) const {
  uint32_t type = 0;
  std::string bytes;
  RegResult r = QueryValue(name, type, bytes, 4);
  // With maxBytes 4, a longer value comes back as kRegMoreData and is reported like a wrong size.
  if (r == kRegMoreData) return kRegInvalidParameter;
  if (r != kRegOk) return r;
  if (type != kRegDword || bytes.size() != 4) return kRegInvalidParameter;
  const auto* b = reinterpret_cast<const unsigned char*>(bytes.data());
  // Little-endian: bytes 0a 00 00 00 give 10. The top byte is cast first, so the shift by 24 is
  // done unsigned.
  value = b[0] | (b[1] << 8) | (b[2] << 16) | (static_cast<uint32_t>(b[3]) << 24);
  return kRegOk;
}

RegResult RegKey::SetValue(std::string_view name, uint32_t type, const void* data, uint32_t size) {
  if (name.size() > kMaxValueNameBytes || size > kMaxValueDataBytes || (size && !data)) return kRegInvalidParameter;
  if (type == kRegDword && size != 4) return kRegInvalidParameter;
  Lock lock(RegistryLock());
  ClearError();
  RegResult r = RegistryAccess::Check("set value", *this, true);
  if (r != kRegOk) return r;
  // Data may be null when size is 0; the view built from it is then replaced by an empty one.
  std::string_view bytes(static_cast<const char*>(data), size);
  if (!size) bytes = {};
  // Write makes this one transaction, or a savepoint inside an open RegTransaction group.
  return Store().Write("set value", [&] { return Store().WriteValue("set value", id_, name, type, bytes); });
}

RegResult RegKey::SetString(std::string_view name, std::string_view text) {
  std::string bytes(text);
  // Stored with its terminator: "abc" becomes 4 bytes.
  bytes.push_back('\0');
  return SetValue(name, kRegSz, bytes.data(), static_cast<uint32_t>(bytes.size()));
}

RegResult RegKey::SetDword(std::string_view name, uint32_t value) {
  // Little-endian: 10 becomes 0a 00 00 00.
  unsigned char b[4] = {static_cast<unsigned char>(value), static_cast<unsigned char>(value >> 8),
                        static_cast<unsigned char>(value >> 16), static_cast<unsigned char>(value >> 24)};
  return SetValue(name, kRegDword, b, 4);
}

RegResult RegKey::SetBinary(std::string_view name, std::string_view bytes) {
  // Checked before the uint32_t cast, so a huge size cannot wrap into a small one.
  if (bytes.size() > kMaxValueDataBytes) return kRegInvalidParameter;
  return SetValue(name, kRegBinary, bytes.data(), static_cast<uint32_t>(bytes.size()));
}

RegResult RegKey::SetMultiString(std::string_view name, const std::vector<std::string>& texts) {
  std::string bytes;
  for (const std::string& t : texts) {
    // An empty text is refused because its lone NUL would read as the end of the list.
    if (t.find('\0') != std::string::npos || t.empty()) return kRegInvalidParameter;
    bytes += t;
    bytes.push_back('\0');
  }
  // The closing NUL: {"a","bc"} becomes "a\0bc\0\0", 6 bytes; an empty list becomes a single NUL.
  bytes.push_back('\0');
  if (bytes.size() > kMaxValueDataBytes) return kRegInvalidParameter;
  return SetValue(name, kRegMultiSz, bytes.data(), static_cast<uint32_t>(bytes.size()));
}

RegResult RegKey::DeleteValue(std::string_view name) {
  Lock lock(RegistryLock());
  ClearError();
  RegResult r = RegistryAccess::Check("delete value", *this, true);
  if (r != kRegOk) return r;
  // RemoveValue gives kRegNotFound when no row was deleted.
  return Store().Write("delete value", [&] { return Store().RemoveValue("delete value", id_, name); });
}

RegResult RegKey::EnumValue(uint32_t index, RegValue& value) const {
  Lock lock(RegistryLock());
  ClearError();
  RegResult r = RegistryAccess::Check("enumerate values", *this, false);
  if (r != kRegOk) return r;
  return Store().ValueAt("enumerate values", id_, index, value);
}

RegResult RegKey::EnumValue(uint32_t index, char* name, uint32_t* nameSize, uint32_t* type, void* data,
                            uint32_t* dataSize) const {
  if (!name || !nameSize || (data && !dataSize)) return kRegInvalidParameter;
  RegValue v;
  RegResult r = EnumValue(index, v);
  if (r != kRegOk) return r;
  uint32_t needName = static_cast<uint32_t>(v.name.size());
  uint32_t needData = static_cast<uint32_t>(v.data.size());
  // Strictly greater, to leave room for the NUL: the name "abc" needs *nameSize of at least 4.
  bool nameFits = *nameSize > needName;
  // Without a data buffer the data always counts as fitting, and only its size is reported.
  bool dataFits = !data || *dataSize >= needData;
  // The type is reported even when kRegMoreData follows.
  if (type) *type = v.type;
  if (!nameFits || !dataFits) {
    *nameSize = needName;
    if (dataSize) *dataSize = needData;
    return kRegMoreData;
  }
  std::memcpy(name, v.name.data(), needName);
  name[needName] = '\0';
  *nameSize = needName;
  if (data && needData) std::memcpy(data, v.data.data(), needData);
  if (dataSize) *dataSize = needData;
  return kRegOk;
}

RegResult RegKey::ListValues(std::vector<RegValue>& values) const {
  Lock lock(RegistryLock());
  ClearError();
  // Cleared first, so any failure leaves the list empty.
  values.clear();
  RegResult r = RegistryAccess::Check("enumerate values", *this, false);
  if (r != kRegOk) return r;
  return Store().AllValues("enumerate values", id_, values);
}

RegResult RegKey::EnumKey(uint32_t index, std::string& name) const {
  Lock lock(RegistryLock());
  ClearError();
  RegResult r = RegistryAccess::Check("enumerate keys", *this, false);
  if (r != kRegOk) return r;
  return Store().SubKeyAt("enumerate keys", id_, index, name);
}

RegResult RegKey::EnumKey(uint32_t index, char* name, uint32_t* nameSize) const {
  if (!name || !nameSize) return kRegInvalidParameter;
  std::string n;
  RegResult r = EnumKey(index, n);
  if (r != kRegOk) return r;
  uint32_t need = static_cast<uint32_t>(n.size());
  // The same NUL rule as EnumValue: a 5-byte name needs a buffer of 6.
  if (*nameSize <= need) {
    *nameSize = need;
    return kRegMoreData;
  }
  std::memcpy(name, n.data(), need);
  name[need] = '\0';
  *nameSize = need;
  return kRegOk;
}

RegResult RegKey::DeleteKey(std::string_view subPath) {
  Lock lock(RegistryLock());
  ClearError();
  RegResult r = RegistryAccess::Check("delete key", *this, true);
  if (r != kRegOk) return r;
  std::vector<std::string_view> parts;
  r = SplitPath(subPath, parts);
  if (r != kRegOk) return r;
  // An empty path would name this key itself, so it is refused rather than deleting the key.
  if (parts.empty()) return kRegInvalidParameter;
  return Store().Write("delete key", [&]() -> RegResult {
    KeyHandle id = detail::kRootKey;
    // The lookup runs inside the write, so it and the delete see the same state.
    RegResult w = Walk("delete key", id_, subPath, id);
    if (w != kRegOk) return w;
    return Store().DeleteTree("delete key", id);
  });
}

RegResult DeleteKeyTree(std::string_view path) {
  RegKey root;
  // The root always passes the existence check, so this can fail only when the storage cannot be
  // opened.
  RegResult r = root.Open("", RegAccess::Full);
  if (r != kRegOk) return r;
  return root.DeleteKey(path);
}

void SetRegistryDatabase(std::string path) {
  Lock lock(RegistryLock());
  // Closing bumps the generation, so every RegKey opened before now fails with kRegInvalidHandle.
  Store().SetLocation(std::move(path));
}

std::string RegistryDatabasePath() {
  Lock lock(RegistryLock());
  // Before the first open, this is the path resolved from the override or the environment, without
  // opening it.
  return Store().Location();
}

void CloseRegistryDatabase() {
  Lock lock(RegistryLock());
  // Invalidates open keys through the generation; the next call reopens.
  Store().Close();
}

void SetRegistryBusyTimeout(int milliseconds) {
  // Applies to the live connection, if any, and to later opens.
  Lock lock(RegistryLock());
  Store().SetBusyTimeout(milliseconds);
}

}  // namespace platform::registry
