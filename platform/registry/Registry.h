// The registry: an HKEY_LOCAL_MACHINE-like tree of keys and typed values,
// stored in one SQLite database file shared by every program of the system.
//
// Semantics the callers rely on (they are the Windows registry's):
//  - Key paths are backslash-separated, relative to HKEY_LOCAL_MACHINE or to
//    an open key; one trailing backslash is allowed ("...\Color Profiles\").
//  - Key and value names compare without regard to case (Windows-1252 case
//    folding) and keep the case they were created with.
//  - Values enumerate in creation order; overwriting a value keeps its place.
//    Sub-keys enumerate sorted by their folded names.
//  - The empty value name "" is the key's default value ("@" in REGEDIT4).
//  - Texts are Windows-1252 bytes. A REG_SZ value holds its terminating NUL
//    in its data (SetString writes it), as the Windows registry stores it.
//  - Results are Windows error numbers (RegResult constants below).
//  - Every write is one transaction; several writes can be grouped into one
//    with RegTransaction.
//
// Database file: SetRegistryDatabase(path) if called, else $PSDLG_REGISTRY,
// else ${XDG_STATE_HOME:-$HOME/.local/state}/psdlg/registry.sqlite. It is
// created with its schema on first use. A file that is read-only, corrupt,
// not a registry or locked for longer than the busy timeout is reported
// (a result code plus RegLastError()) and never replaced or emptied.
//
// Thread safety: all calls are serialised on one process-wide connection.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace platform::registry {

// Windows error numbers, as the callers see them.
using RegResult = long;
constexpr RegResult kRegOk = 0;                 // ERROR_SUCCESS
constexpr RegResult kRegNotFound = 2;           // ERROR_FILE_NOT_FOUND: no such key or value
constexpr RegResult kRegAccessDenied = 5;       // ERROR_ACCESS_DENIED: write on a read handle, read-only file
constexpr RegResult kRegInvalidHandle = 6;      // ERROR_INVALID_HANDLE: key not open (or database switched)
constexpr RegResult kRegInvalidParameter = 87;  // ERROR_INVALID_PARAMETER: bad type, name or size over a limit
constexpr RegResult kRegBadPathname = 161;      // ERROR_BAD_PATHNAME: empty component inside a key path
constexpr RegResult kRegBusy = 170;             // ERROR_BUSY: database locked past the busy timeout
constexpr RegResult kRegMoreData = 234;         // ERROR_MORE_DATA: buffer too small; size holds the need
constexpr RegResult kRegNoMoreItems = 259;      // ERROR_NO_MORE_ITEMS: enumeration index past the end
constexpr RegResult kRegBadDb = 1009;           // ERROR_BADDB: file corrupt or not a registry database
constexpr RegResult kRegCantOpen = 1011;        // ERROR_CANTOPEN: database file cannot be opened/created
constexpr RegResult kRegIoFailed = 1016;        // ERROR_REGISTRY_IO_FAILED: other database failure
constexpr RegResult kRegKeyDeleted = 1018;      // ERROR_KEY_DELETED: the open key was deleted

// Value types (the Windows numbers; REGEDIT4 hex(N) uses them too).
constexpr uint32_t kRegNone = 0;
constexpr uint32_t kRegSz = 1;         // text + NUL
constexpr uint32_t kRegExpandSz = 2;   // text + NUL (stored, not expanded)
constexpr uint32_t kRegBinary = 3;     // bytes
constexpr uint32_t kRegDword = 4;      // 4 bytes little-endian
constexpr uint32_t kRegMultiSz = 7;    // texts each + NUL, then one more NUL

// Limits. Longer names or data are refused with kRegInvalidParameter.
constexpr size_t kMaxKeyNameBytes = 255;      // one component of a key path
constexpr size_t kMaxValueNameBytes = 16383;  // a value name
constexpr size_t kMaxValueDataBytes = 1 << 20;

enum class RegAccess { Read, Full };

// A value as read by the convenience enumerator.
struct RegValue {
  std::string name;   // as created (case kept)
  uint32_t type = 0;  // kRegSz ...
  std::string data;   // raw bytes
};

// An open key. Move-only; closes itself when destroyed.
class RegKey {
 public:
  RegKey() = default;
  ~RegKey();
  RegKey(RegKey&& other) noexcept;
  RegKey& operator=(RegKey&& other) noexcept;
  RegKey(const RegKey&) = delete;
  RegKey& operator=(const RegKey&) = delete;

  // Opens an existing key below HKEY_LOCAL_MACHINE ("" opens the root itself).
  // kRegNotFound when any component is missing. Any key held before is closed.
  RegResult Open(std::string_view path, RegAccess access);
  // Opens an existing key below an open key.
  RegResult Open(const RegKey& parent, std::string_view subPath, RegAccess access);

  // Opens a key, creating it and its missing parents in one transaction.
  // `created` (optional) tells whether the last component was new.
  RegResult Create(std::string_view path, RegAccess access = RegAccess::Full, bool* created = nullptr);
  RegResult Create(const RegKey& parent, std::string_view subPath,
                   RegAccess access = RegAccess::Full, bool* created = nullptr);

  void Close();
  bool IsOpen() const { return open_; }

  // Reads a value. `type` and `data` may be null. On entry *size is the
  // buffer size of `data`; on return it is the value's size. A buffer that is
  // too small gives kRegMoreData with *size set to the size needed (data
  // untouched). With data == null the size is reported and kRegOk returned.
  RegResult QueryValue(std::string_view name, uint32_t* type, void* data, uint32_t* size) const;
  // Reads a value whole, refusing more than maxBytes with kRegMoreData.
  RegResult QueryValue(std::string_view name, uint32_t& type, std::string& data,
                       uint32_t maxBytes = kMaxValueDataBytes) const;
  // Reads a REG_SZ/REG_EXPAND_SZ value of at most maxBytes (NUL included) and
  // hands out the text up to its first NUL. Another type gives kRegInvalidParameter.
  RegResult QueryString(std::string_view name, std::string& text,
                        uint32_t maxBytes = kMaxValueDataBytes) const;
  // Reads a REG_DWORD value (another type or size gives kRegInvalidParameter).
  RegResult QueryDword(std::string_view name, uint32_t& value) const;

  // Writes a value, creating it at the end of the key's values or replacing
  // it in place. Needs full access. A REG_DWORD must be 4 bytes.
  RegResult SetValue(std::string_view name, uint32_t type, const void* data, uint32_t size);
  RegResult SetString(std::string_view name, std::string_view text);  // REG_SZ, NUL appended
  RegResult SetDword(std::string_view name, uint32_t value);
  RegResult SetBinary(std::string_view name, std::string_view bytes);
  // REG_MULTI_SZ from a list of texts (none may hold a NUL).
  RegResult SetMultiString(std::string_view name, const std::vector<std::string>& texts);

  RegResult DeleteValue(std::string_view name);

  // The value at `index` in creation order. On entry *nameSize is the name
  // buffer's size in bytes including room for the NUL, *dataSize the data
  // buffer's size; on return they hold the name's length (without NUL) and
  // the data's size. A buffer too small for either gives kRegMoreData with
  // both sizes set to what is needed. `type`, `data` and `dataSize` may be
  // null. kRegNoMoreItems when index is past the last value.
  RegResult EnumValue(uint32_t index, char* name, uint32_t* nameSize, uint32_t* type,
                      void* data, uint32_t* dataSize) const;
  RegResult EnumValue(uint32_t index, RegValue& value) const;
  // All values in order.
  RegResult ListValues(std::vector<RegValue>& values) const;

  // The sub-key at `index` (sorted without regard to case); same buffer rules
  // as EnumValue. kRegNoMoreItems past the end.
  RegResult EnumKey(uint32_t index, char* name, uint32_t* nameSize) const;
  RegResult EnumKey(uint32_t index, std::string& name) const;

  // Deletes a sub-key (a path below this key) with everything below it, in
  // one transaction. Needs full access. kRegNotFound when it does not exist.
  RegResult DeleteKey(std::string_view subPath);

 private:
  friend class RegistryAccess;
  int64_t id_ = 0;          // key row id; 0 = HKEY_LOCAL_MACHINE itself
  uint64_t generation_ = 0; // database generation the id belongs to
  RegAccess access_ = RegAccess::Read;
  bool open_ = false;
};

// Deletes HKEY_LOCAL_MACHINE\path with everything below it.
RegResult DeleteKeyTree(std::string_view path);

// Groups several writes into one transaction: nothing is kept unless Commit
// succeeds; destruction without Commit rolls back. Not nestable across
// threads; nested RegTransactions on one thread join the outer one.
class RegTransaction {
 public:
  RegTransaction() = default;
  ~RegTransaction();
  RegTransaction(const RegTransaction&) = delete;
  RegTransaction& operator=(const RegTransaction&) = delete;

  RegResult Begin();
  RegResult Commit();
  void Rollback();

 private:
  bool active_ = false;
};

// Uses `path` as the database from now on (empty: back to the environment's
// choice). Closes the current connection; keys opened before become invalid.
void SetRegistryDatabase(std::string path);
// The database file in use (or that will be used on first access).
std::string RegistryDatabasePath();
// Closes the connection (it reopens on next use). Open keys become invalid.
void CloseRegistryDatabase();
// How long a locked database is waited for before kRegBusy (default 5000 ms).
void SetRegistryBusyTimeout(int milliseconds);

// True for the results that say the registry itself could not be used (the
// file cannot be opened, is no registry, is locked or fails), as opposed to
// a missing or malformed key or value.
bool IsStorageFailure(RegResult result);

// A readable message for the last failure on this thread that was not a
// plain not-found (operation, file and SQLite's reason); empty when none.
std::string RegLastError();
// A short text for a result code ("nicht gefunden" style texts are the
// caller's business; this one is English for tools and logs).
std::string RegResultText(RegResult result);

}  // namespace platform::registry
