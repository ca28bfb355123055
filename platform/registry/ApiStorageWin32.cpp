// The registry kept by the system: HKEY_LOCAL_MACHINE through the registry
// API. Names and texts are Windows-1252 above this file; they go to the wide
// calls converted with that code page (every byte has a UTF-16 unit, so they
// read back exactly). A key handle is an open HKEY, kept for the storage's
// life; the root is HKEY_LOCAL_MACHINE itself.
//
// The system registry has no transactions a program can use, so a write
// (and a RegTransaction) keeps an undo list: the old value before each
// change, the keys it added, a copy of each tree it removed. A write that
// fails is undone from that list, so what another program sees afterwards is
// what was there before.
#include <windows.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/registry/Errors.h"
#include "platform/registry/Storage.h"
#include "platform/text/Cp1252.h"
#include "platform/text/Wide.h"

namespace platform::registry::detail {
namespace {

// Both builds of a 32-bit and a 64-bit program see the same keys.
constexpr REGSAM kView = KEY_WOW64_64KEY;

// H maps the kRootKey sentinel to HKEY_LOCAL_MACHINE and treats every other KeyHandle as an HKEY
// that K cast to the handle type, so H undoes K for every key this storage opened.
HKEY H(KeyHandle key) { return key == kRootKey ? HKEY_LOCAL_MACHINE : reinterpret_cast<HKEY>(key); }
KeyHandle K(HKEY key) { return reinterpret_cast<KeyHandle>(key); }

std::wstring W(std::string_view cp1252) { return text::Cp1252ToWide(cp1252); }
std::string A(std::wstring_view wide) {
  std::string out;
  text::WideToCp1252(wide, out);
  return out;
}

// Only these three types are widened on the way in and narrowed on the way out; every other type
// keeps its bytes unchanged.
bool IsText(std::uint32_t type) { return type == REG_SZ || type == REG_EXPAND_SZ || type == REG_MULTI_SZ; }

// Upper-cases byte by byte with the Windows-1252 table, so the cache treats "Software" and
// "SOFTWARE" under one parent as the same key, as the registry does.
std::string Fold(std::string_view name) {
  std::string out(name);
  for (char& c : out) c = static_cast<char>(text::ToUpper1252(static_cast<unsigned char>(c)));
  return out;
}

// Our bytes as the API stores them: texts widened unit by unit.
std::vector<BYTE> ToApi(std::uint32_t type, std::string_view data) {
  // Text becomes one UTF-16 unit per byte, so the 3 bytes "ab\0" are stored as 6, with the
  // trailing NUL kept.
  if (!IsText(type)) return std::vector<BYTE>(data.begin(), data.end());
  const std::wstring wide = W(data);
  const auto* p = reinterpret_cast<const BYTE*>(wide.data());
  return std::vector<BYTE>(p, p + wide.size() * sizeof(wchar_t));
}

// Uses the size the API reported, not the buffer's length, so the spare bytes the readers allocate
// are ignored; text is read as size/2 units, and an odd last byte is dropped.
std::string FromApi(std::uint32_t type, const std::vector<BYTE>& bytes, DWORD size) {
  if (!IsText(type)) return std::string(reinterpret_cast<const char*>(bytes.data()), size);
  return A(std::wstring_view(reinterpret_cast<const wchar_t*>(bytes.data()), size / sizeof(wchar_t)));
}

// A snapshot of one key and everything below it, taken by Copy before DeleteTree removes the key
// and replayed by Restore if the write is undone; names are kept wide as the API takes them.
struct TreeCopy {
  std::wstring name;
  std::vector<RegValue> values;
  std::vector<TreeCopy> children;
};

class ApiStorage final : public Storage {
 public:
  // A location set through SetLocation makes Open fail. Each successful Open, like each Close,
  // increments generation_, so Generation() differs between sessions; a second Open while already
  // open changes nothing.
  RegResult Open() override {
    if (open_) return kRegOk;
    if (!location_.empty()) {
      Fail("open: " + location_ + ": this build keeps its data in the system registry only");
      return kRegCantOpen;
    }
    open_ = true;
    ++generation_;
    return kRegOk;
  }
  // Closes every cached handle and discards the undo list without running it, so changes made in
  // an unfinished group stay in the registry.
  void Close() override {
    if (!open_) return;
    for (auto& [path, key] : keys_) ::RegCloseKey(key);
    keys_.clear();
    undo_.clear();
    inGroup_ = false;
    open_ = false;
    ++generation_;
  }
  std::uint64_t Generation() const override { return generation_; }
  void SetLocation(std::string location) override {
    Close();
    location_ = std::move(location);
  }
  std::string Location() const override { return location_.empty() ? "HKEY_LOCAL_MACHINE" : location_; }
  // GetEnvironmentVariableW returns the needed size when the buffer is too small, hence the n >
  // MAX_PATH test; an unset or too long LOCALAPPDATA gives the relative folder name alone.
  std::string FilesFolder() const override {
    wchar_t buffer[MAX_PATH + 1];
    const DWORD n = ::GetEnvironmentVariableW(L"LOCALAPPDATA", buffer, MAX_PATH);
    if (n == 0 || n > MAX_PATH) return "psdlg";
    return text::WideToUtf8(std::wstring_view(buffer, n)) + "\\psdlg";
  }
  void SetBusyTimeout(int) override {}  // the system registry is never locked against us

  // Cached handles are looked up by parent and folded name before any API call. A key opens with
  // full access when allowed and read-only otherwise, so a key this process may not change can
  // still be read. A missing key gives kRegNotFound and records no failure.
  RegResult FindChild(const char* op, KeyHandle parent, std::string_view name, KeyHandle& child) override {
    const auto cacheKey = std::make_pair(parent, Fold(name));
    if (auto it = keys_.find(cacheKey); it != keys_.end()) {
      child = K(it->second);
      return kRegOk;
    }
    HKEY key = nullptr;
    LSTATUS rc = ::RegOpenKeyExW(H(parent), W(name).c_str(), 0, KEY_ALL_ACCESS | kView, &key);
    if (rc == ERROR_ACCESS_DENIED) rc = ::RegOpenKeyExW(H(parent), W(name).c_str(), 0, KEY_READ | kView, &key);
    if (rc == ERROR_FILE_NOT_FOUND) return kRegNotFound;
    if (rc != ERROR_SUCCESS) return ApiFail(op, rc);
    keys_[cacheKey] = key;
    child = K(key);
    return kRegOk;
  }

  // RegCreateKeyExW opens the key if it exists or creates it, and the disposition tells which.
  // Only a new key gets an undo step; that step deletes the key's tree, then the key, then clears
  // the cache so no entry names the removed key.
  RegResult AddChild(const char* op, KeyHandle parent, std::string_view name, KeyHandle& child) override {
    HKEY key = nullptr;
    DWORD disposition = 0;
    const std::wstring wide = W(name);
    const LSTATUS rc = ::RegCreateKeyExW(H(parent), wide.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                                         KEY_ALL_ACCESS | kView, nullptr, &key, &disposition);
    if (rc != ERROR_SUCCESS) return ApiFail(op, rc);
    keys_[std::make_pair(parent, Fold(name))] = key;
    child = K(key);
    if (disposition == REG_CREATED_NEW_KEY) {
      const HKEY parentKey = H(parent);
      undo_.push_back([this, parentKey, wide] {
        ::RegDeleteTreeW(parentKey, wide.c_str());
        ::RegDeleteKeyExW(parentKey, wide.c_str(), kView, 0);
        Forget();
      });
    }
    return kRegOk;
  }

  // Probes the handle with an info query. A key deleted since it was opened, a handle the system
  // no longer knows, or a missing key all give kRegKeyDeleted rather than a recorded failure. The
  // root is always reported present.
  RegResult KeyExists(const char* op, KeyHandle key) override {
    if (key == kRootKey) return kRegOk;
    DWORD subKeys = 0;
    const LSTATUS rc = ::RegQueryInfoKeyW(H(key), nullptr, nullptr, nullptr, &subKeys, nullptr, nullptr, nullptr,
                                          nullptr, nullptr, nullptr, nullptr);
    if (rc == ERROR_SUCCESS) return kRegOk;
    if (rc == ERROR_KEY_DELETED || rc == ERROR_INVALID_HANDLE || rc == ERROR_FILE_NOT_FOUND) return kRegKeyDeleted;
    return ApiFail(op, rc);
  }

  // Key names are at most 255 characters, so 256 units hold any name with its NUL; on success size
  // holds the length without the NUL.
  RegResult SubKeyAt(const char* op, KeyHandle key, std::uint32_t index, std::string& name) override {
    wchar_t buffer[256];
    DWORD size = 256;
    const LSTATUS rc = ::RegEnumKeyExW(H(key), index, buffer, &size, nullptr, nullptr, nullptr, nullptr);
    if (rc == ERROR_NO_MORE_ITEMS) return kRegNoMoreItems;
    if (rc != ERROR_SUCCESS) return ApiFail(op, rc);
    name = A(std::wstring_view(buffer, size));
    return kRegOk;
  }

  // A key missing from the table fails with kRegInvalidHandle, and so does one whose entry Forget
  // dropped. The whole tree is copied before anything is removed, so a failed copy deletes
  // nothing.
  RegResult DeleteTree(const char* op, KeyHandle key) override {
    // The key is removed through its parent: find the parent and name in the
    // table of keys this storage opened.
    for (auto& [path, handle] : keys_) {
      if (K(handle) != key) continue;
      const HKEY parent = H(path.first);
      TreeCopy copy;
      copy.name = W(NameOf(key, path));
      if (RegResult r = Copy(op, handle, copy); r != kRegOk) return r;
      // RegDeleteTreeW removes the key with its contents, and RegDeleteKeyExW removes the key if
      // it is still there; the delete counts as failed only when both calls fail.
      const LSTATUS rc = ::RegDeleteTreeW(parent, copy.name.c_str());
      LSTATUS rc2 = ::RegDeleteKeyExW(parent, copy.name.c_str(), kView, 0);
      if (rc != ERROR_SUCCESS && rc2 != ERROR_SUCCESS) return ApiFail(op, rc);
      undo_.push_back([this, parent, copy] { Restore(parent, copy); });
      Forget();
      return kRegOk;
    }
    Fail(std::string(op) + ": the key is not open");
    return kRegInvalidHandle;
  }

  RegResult ReadValue(const char* op, KeyHandle key, std::string_view name, std::uint32_t& type,
                      std::string& data) override {
    const std::wstring wide = W(name);
    DWORD t = 0, size = 0;
    // The first call asks only for type and size; the second reads into a buffer two bytes larger.
    // size is reset to the buffer's length because the value may have grown between calls. For
    // example, a 6-byte text gets an 8-byte buffer, and FromApi takes the 6 bytes reported.
    LSTATUS rc = ::RegQueryValueExW(H(key), wide.c_str(), nullptr, &t, nullptr, &size);
    if (rc == ERROR_FILE_NOT_FOUND) return kRegNotFound;
    if (rc == ERROR_KEY_DELETED) return kRegKeyDeleted;
    if (rc != ERROR_SUCCESS) return ApiFail(op, rc);
    std::vector<BYTE> bytes(size + 2);
    size = static_cast<DWORD>(bytes.size());
    rc = ::RegQueryValueExW(H(key), wide.c_str(), nullptr, &t, bytes.data(), &size);
    if (rc != ERROR_SUCCESS) return ApiFail(op, rc);
    type = t;
    data = FromApi(t, bytes, size);
    return kRegOk;
  }

  RegResult WriteValue(const char* op, KeyHandle key, std::string_view name, std::uint32_t type,
                       std::string_view data) override {
    // The old value, or its absence, is recorded before the write so an undo can restore it; the
    // step is recorded even if the write then fails.
    RememberValue(op, key, name);
    const std::vector<BYTE> bytes = ToApi(type, data);
    const LSTATUS rc = ::RegSetValueExW(H(key), W(name).c_str(), 0, type, bytes.data(),
                                        static_cast<DWORD>(bytes.size()));
    return rc == ERROR_SUCCESS ? kRegOk : ApiFail(op, rc);
  }

  RegResult RemoveValue(const char* op, KeyHandle key, std::string_view name) override {
    // A missing value still gets an undo step, one that deletes it, and returns kRegNotFound
    // without recording a failure.
    RememberValue(op, key, name);
    const LSTATUS rc = ::RegDeleteValueW(H(key), W(name).c_str());
    if (rc == ERROR_FILE_NOT_FOUND) return kRegNotFound;
    return rc == ERROR_SUCCESS ? kRegOk : ApiFail(op, rc);
  }

  RegResult ValueAt(const char* op, KeyHandle key, std::uint32_t index, RegValue& value) override {
    // Value names are at most 16383 characters, so this buffer holds any name with its NUL. The
    // first call passes no data buffer and only learns the sizes, so ERROR_MORE_DATA is accepted
    // there; nameSize is reset afterwards because that call overwrote it.
    wchar_t name[16384];
    DWORD nameSize = 16384, type = 0, size = 0;
    LSTATUS rc = ::RegEnumValueW(H(key), index, name, &nameSize, nullptr, &type, nullptr, &size);
    if (rc == ERROR_NO_MORE_ITEMS) return kRegNoMoreItems;
    if (rc != ERROR_SUCCESS && rc != ERROR_MORE_DATA) return ApiFail(op, rc);
    std::vector<BYTE> bytes(size + 2);
    size = static_cast<DWORD>(bytes.size());
    nameSize = 16384;
    rc = ::RegEnumValueW(H(key), index, name, &nameSize, nullptr, &type, bytes.data(), &size);
    if (rc != ERROR_SUCCESS) return ApiFail(op, rc);
    value.name = A(std::wstring_view(name, nameSize));
    value.type = type;
    value.data = FromApi(type, bytes, size);
    return kRegOk;
  }

  // Appends to values without clearing it; an error stops the walk and leaves the values read so
  // far in place.
  RegResult AllValues(const char* op, KeyHandle key, std::vector<RegValue>& values) override {
    for (std::uint32_t i = 0;; ++i) {
      RegValue v;
      const RegResult r = ValueAt(op, key, i, v);
      if (r == kRegNoMoreItems) return kRegOk;
      if (r != kRegOk) return r;
      values.push_back(std::move(v));
    }
  }

  // Records the undo list's length before the body, so a failing body undoes only its own steps.
  // For example, a group holding 3 steps whose next write adds 2 and then fails is left with 3 for
  // RollbackGroup. Outside a group the list is emptied after every write.
  RegResult Write(const char* op, const std::function<RegResult()>& body) override {
    const size_t mark = undo_.size();
    const RegResult r = body();
    if (r != kRegOk) UndoTo(mark);
    if (!inGroup_) undo_.clear();
    return r;
  }
  // Changes still go straight into the registry; the group's undo list is what RollbackGroup
  // replays, and CommitGroup only discards it.
  RegResult BeginGroup() override {
    undo_.clear();
    inGroup_ = true;
    return kRegOk;
  }
  RegResult CommitGroup() override {
    inGroup_ = false;
    undo_.clear();
    return kRegOk;
  }
  void RollbackGroup() override {
    inGroup_ = false;
    UndoTo(0);
  }
  bool InGroup() const override { return inGroup_; }

 private:
  RegResult ApiFail(const char* op, LSTATUS rc) {
    Fail(std::string(op) + ": " + text::SystemErrorText(static_cast<unsigned long>(rc)));
    return static_cast<RegResult>(rc);
  }

  // path.second is folded, so the parent's sub-keys are listed to recover the stored spelling; if
  // none matches, or listing fails, the folded name is used.
  std::string NameOf(KeyHandle key, const std::pair<KeyHandle, std::string>& path) {
    // The name as the parent lists it (case kept), found by its folded form.
    for (std::uint32_t i = 0;; ++i) {
      std::string name;
      if (SubKeyAt("delete key", path.first, i, name) != kRegOk) return path.second;
      if (Fold(name) == path.second) return name;
    }
  }

  // Handles of removed keys are dropped from the table, so that a key made
  // again under the same name is opened afresh. The handles themselves stay
  // open: a RegKey may still hold one and must see the key as deleted.
  void Forget() { keys_.clear(); }

  // The step captures the raw HKEY and the wide name. An existing value is written back with its
  // old type and data; a value that was missing is deleted.
  void RememberValue(const char* op, KeyHandle key, std::string_view name) {
    std::uint32_t type = 0;
    std::string data;
    const HKEY h = H(key);
    const std::wstring wide = W(name);
    if (ReadValue(op, key, name, type, data) == kRegOk) {
      undo_.push_back([h, wide, type, data] {
        const std::vector<BYTE> bytes = ToApi(type, data);
        ::RegSetValueExW(h, wide.c_str(), 0, type, bytes.data(), static_cast<DWORD>(bytes.size()));
      });
    } else {
      undo_.push_back([h, wide] { ::RegDeleteValueW(h, wide.c_str()); });
    }
  }

  // Recursive: values first, then each sub-key is opened read-only, copied and closed. A sub-key
  // that cannot be opened is left out of the copy; any other error ends the whole copy.
  RegResult Copy(const char* op, HKEY key, TreeCopy& copy) {
    if (RegResult r = AllValues(op, K(key), copy.values); r != kRegOk) return r;
    for (std::uint32_t i = 0;; ++i) {
      std::string name;
      const RegResult r = SubKeyAt(op, K(key), i, name);
      if (r == kRegNoMoreItems) break;
      if (r != kRegOk) return r;
      HKEY child = nullptr;
      if (::RegOpenKeyExW(key, W(name).c_str(), 0, KEY_READ | kView, &child) != ERROR_SUCCESS) continue;
      TreeCopy sub;
      sub.name = W(name);
      const RegResult c = Copy(op, child, sub);
      ::RegCloseKey(child);
      if (c != kRegOk) return c;
      copy.children.push_back(std::move(sub));
    }
    return kRegOk;
  }

  // Recreates the key, writes its values, then restores its children depth-first; results are not
  // checked, since an undo step has no way to report them.
  static void Restore(HKEY parent, const TreeCopy& copy) {
    HKEY key = nullptr;
    if (::RegCreateKeyExW(parent, copy.name.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS | kView,
                          nullptr, &key, nullptr) != ERROR_SUCCESS)
      return;
    for (const RegValue& v : copy.values) {
      const std::vector<BYTE> bytes = ToApi(v.type, v.data);
      ::RegSetValueExW(key, W(v.name).c_str(), 0, v.type, bytes.data(), static_cast<DWORD>(bytes.size()));
    }
    for (const TreeCopy& child : copy.children) Restore(key, child);
    ::RegCloseKey(key);
  }

  // Runs steps newest first, so a value set in a key created earlier is undone before that key is
  // deleted. Each step is taken off the list before it runs.
  void UndoTo(size_t mark) {
    while (undo_.size() > mark) {
      auto step = std::move(undo_.back());
      undo_.pop_back();
      step();
    }
  }

  bool open_ = false;
  bool inGroup_ = false;
  std::uint64_t generation_ = 1;
  std::string location_;
  std::map<std::pair<KeyHandle, std::string>, HKEY> keys_;  // (parent, folded name) -> open key
  std::vector<std::function<void()>> undo_;
};

}  // namespace

Storage& TheStorage() {
  static ApiStorage storage;
  return storage;
}

}  // namespace platform::registry::detail
