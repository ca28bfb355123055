// The registry on SQLite. One process-wide connection, opened on first use.
//
// Schema (user_version 1):
//   reg_keys(id, parent, name, fold)   parent 0 = HKEY_LOCAL_MACHINE; fold is
//                                      the Windows-1252 upper case of name and
//                                      is unique per parent
//   reg_values(id, key, name, fold, type, data)
//                                      id grows with creation, so ORDER BY id is
//                                      creation order; an update keeps the row
// Names and data are stored as BLOBs: they are Windows-1252 bytes, not UTF-8.
#include "platform/registry/Registry.h"

#include <sqlite3.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <system_error>
#include <thread>

#include "platform/text/Cp1252.h"

namespace platform::registry {

namespace {

constexpr int kSchemaVersion = 1;

struct Database {
  std::recursive_mutex mutex;
  sqlite3* conn = nullptr;
  std::string path;           // file of the open connection
  std::string overridePath;   // SetRegistryDatabase
  uint64_t generation = 1;    // bumped whenever the connection changes
  int busyMs = 5000;
  int txDepth = 0;            // RegTransaction nesting (owner holds the mutex)
  bool txDoomed = false;      // a nested transaction rolled back
  bool quiet = false;         // failures are recorded but not printed (an attempt that is retried)
};

Database& Db() {
  static Database db;
  return db;
}

thread_local std::string t_lastError;

void Fail(const std::string& message) {
  t_lastError = message;
  if (!Db().quiet) std::fprintf(stderr, "registry: %s\n", message.c_str());
}

RegResult MapSqlite(int rc) {
  switch (rc & 0xff) {
    case SQLITE_OK:
    case SQLITE_DONE:
    case SQLITE_ROW: return kRegOk;
    case SQLITE_BUSY:
    case SQLITE_LOCKED: return kRegBusy;
    case SQLITE_READONLY:
    case SQLITE_PERM: return kRegAccessDenied;
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB: return kRegBadDb;
    case SQLITE_CANTOPEN: return kRegCantOpen;
    default: return kRegIoFailed;
  }
}

// Records and logs a database failure; returns its registry code.
RegResult SqlFail(const char* op, int rc) {
  Database& db = Db();
  RegResult r = MapSqlite(rc);
  std::string reason = db.conn ? sqlite3_errmsg(db.conn) : sqlite3_errstr(rc);
  std::string what;
  switch (r) {
    case kRegBusy:
      what = "database is locked by another program (waited " + std::to_string(db.busyMs) + " ms)";
      break;
    case kRegAccessDenied: what = "database file is read-only"; break;
    case kRegBadDb: what = "database file is corrupt or not a database; it is left as it is"; break;
    default: what = "database failure"; break;
  }
  Fail(std::string(op) + ": " + db.path + ": " + what + " (" + reason + ")");
  return r;
}

std::string Fold(std::string_view name) {
  std::string out(name);
  for (char& c : out) c = static_cast<char>(text::ToUpper1252(static_cast<unsigned char>(c)));
  return out;
}

// A prepared statement that finalises itself.
class Stmt {
 public:
  Stmt(sqlite3* db, const char* sql) { rc_ = sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr); }
  ~Stmt() { sqlite3_finalize(stmt_); }
  Stmt(const Stmt&) = delete;
  Stmt& operator=(const Stmt&) = delete;
  int prepareRc() const { return rc_; }
  void Bind(int i, int64_t v) { sqlite3_bind_int64(stmt_, i, v); }
  // Binds bytes as a BLOB; an empty text is a zero-length BLOB, not NULL.
  void BindBytes(int i, std::string_view v) {
    sqlite3_bind_blob(stmt_, i, v.empty() ? "" : v.data(), static_cast<int>(v.size()), SQLITE_TRANSIENT);
  }
  int Step() { return sqlite3_step(stmt_); }
  int64_t Int(int col) { return sqlite3_column_int64(stmt_, col); }
  std::string Bytes(int col) {
    const void* p = sqlite3_column_blob(stmt_, col);
    int n = sqlite3_column_bytes(stmt_, col);
    return p ? std::string(static_cast<const char*>(p), static_cast<size_t>(n)) : std::string();
  }

 private:
  sqlite3_stmt* stmt_ = nullptr;
  int rc_ = SQLITE_OK;
};

int Exec(sqlite3* conn, const char* sql) { return sqlite3_exec(conn, sql, nullptr, nullptr, nullptr); }

std::string ResolvePath() {
  Database& db = Db();
  if (!db.overridePath.empty()) return db.overridePath;
  if (const char* p = std::getenv("PSDLG_REGISTRY"); p && *p) return p;
  std::string base;
  if (const char* x = std::getenv("XDG_STATE_HOME"); x && *x) {
    base = x;
  } else if (const char* h = std::getenv("HOME"); h && *h) {
    base = std::string(h) + "/.local/state";
  } else {
    return {};
  }
  return base + "/psdlg/registry.sqlite";
}

void CloseLocked() {
  Database& db = Db();
  if (db.conn) {
    // The last connection to close copies the write-ahead log into the file
    // and removes the log, so the file alone holds the data.
    sqlite3_close_v2(db.conn);
    db.conn = nullptr;
    ++db.generation;
  }
}

RegResult Foreign() {
  Fail("open: " + Db().path + ": file is an SQLite database but not a registry; it is left as it is");
  return kRegBadDb;
}

// Creates the schema when the file holds nothing yet; refuses a file that
// holds other tables or a newer schema. Called with the connection open.
RegResult PrepareSchema() {
  Database& db = Db();
  // The layout version and the number of tables are read in one statement,
  // so both come from the same state of the file: another program may be
  // creating our schema at this very moment, and tables seen after its
  // commit with a version read before it would look like a foreign file.
  int version = 0;
  int64_t tables = 0;
  {
    Stmt s(db.conn, "SELECT (SELECT user_version FROM pragma_user_version), (SELECT count(*) FROM sqlite_master)");
    if (s.prepareRc() != SQLITE_OK) return SqlFail("open", s.prepareRc());
    int rc = s.Step();
    if (rc != SQLITE_ROW) return SqlFail("open", rc);
    version = static_cast<int>(s.Int(0));
    tables = s.Int(1);
  }
  if (version > kSchemaVersion) {
    Fail("open: " + db.path + ": registry database has a newer layout (" + std::to_string(version) +
         "); it is left as it is");
    return kRegBadDb;
  }
  if (version == kSchemaVersion) return kRegOk;
  // A file that already holds tables is someone else's: refuse it before
  // anything is written (switching the journal mode rewrites the header).
  if (tables != 0) return Foreign();
  // Journal mode first: switching an empty file to WAL writes its header.
  {
    Stmt s(db.conn, "PRAGMA journal_mode=WAL");
    if (s.prepareRc() != SQLITE_OK) return SqlFail("open", s.prepareRc());
    int rc = s.Step();
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) return SqlFail("open", rc);
  }
  int rc = Exec(db.conn, "BEGIN IMMEDIATE");
  if (rc != SQLITE_OK) return SqlFail("create schema", rc);
  auto rollback = [&](int code) {
    RegResult r = SqlFail("create schema", code);
    Exec(db.conn, "ROLLBACK");
    return r;
  };
  {
    Stmt s(db.conn, "PRAGMA user_version");
    if (s.Step() == SQLITE_ROW && s.Int(0) == kSchemaVersion) return Exec(db.conn, "COMMIT") == SQLITE_OK ? kRegOk : kRegIoFailed;
  }
  {
    Stmt s(db.conn, "SELECT count(*) FROM sqlite_master");
    rc = s.Step();
    if (rc != SQLITE_ROW) return rollback(rc);
    if (s.Int(0) != 0) {
      Exec(db.conn, "ROLLBACK");
      return Foreign();
    }
  }
  rc = Exec(db.conn,
            "CREATE TABLE reg_keys(id INTEGER PRIMARY KEY, parent INTEGER NOT NULL, name BLOB NOT NULL,"
            " fold BLOB NOT NULL, UNIQUE(parent, fold));"
            "CREATE TABLE reg_values(id INTEGER PRIMARY KEY AUTOINCREMENT, key INTEGER NOT NULL,"
            " name BLOB NOT NULL, fold BLOB NOT NULL, type INTEGER NOT NULL, data BLOB NOT NULL,"
            " UNIQUE(key, fold));"
            "PRAGMA user_version = 1;");
  if (rc != SQLITE_OK) return rollback(rc);
  rc = Exec(db.conn, "COMMIT");
  if (rc != SQLITE_OK) return rollback(rc);
  return kRegOk;
}

void CloseAtExit() {
  Database& db = Db();
  // A thread still inside a registry call keeps its connection; the file is
  // then left as SQLite leaves it after a crash, which loses nothing.
  if (!db.mutex.try_lock()) return;
  if (db.txDepth == 0) CloseLocked();
  db.mutex.unlock();
}

// Opens the connection when it is not open. Called with the mutex held.
RegResult EnsureOpen() {
  Database& db = Db();
  if (db.conn) return kRegOk;
  db.path = ResolvePath();
  if (db.path.empty()) {
    Fail("open: no registry file: neither PSDLG_REGISTRY, XDG_STATE_HOME nor HOME is set");
    return kRegCantOpen;
  }
  std::filesystem::path parent = std::filesystem::path(db.path).parent_path();
  if (!parent.empty()) {
    std::error_code ec;
    if (!std::filesystem::exists(parent, ec)) {
      std::filesystem::create_directories(parent, ec);
      if (ec) {
        Fail("open: cannot create folder " + parent.string() + ": " + ec.message());
        return kRegCantOpen;
      }
      std::filesystem::permissions(parent, std::filesystem::perms::owner_all,
                                   std::filesystem::perm_options::replace, ec);
    }
  }
  int rc = sqlite3_open_v2(db.path.c_str(), &db.conn, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  if (rc != SQLITE_OK) {
    RegResult r = SqlFail("open", rc);
    CloseLocked();
    return r == kRegIoFailed ? kRegCantOpen : r;
  }
  ++db.generation;
  // Closed at exit: left open, the data would stay in the write-ahead log
  // beside the file, and a copy of the file alone would be an empty registry.
  static const bool closeAtExit = (std::atexit(CloseAtExit), true);
  (void)closeAtExit;
  sqlite3_extended_result_codes(db.conn, 1);
  sqlite3_busy_timeout(db.conn, db.busyMs);
  // Programs opening a new file at the same moment can meet in a lock order
  // that SQLite settles by failing one of them at once instead of waiting
  // (waiting could deadlock). Preparing the file is then tried again from
  // the start until the busy time is used up.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(db.busyMs);
  RegResult r;
  for (;;) {
    db.quiet = true;
    r = PrepareSchema();
    db.quiet = false;
    if (r != kRegBusy || std::chrono::steady_clock::now() >= deadline) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  if (r != kRegOk) {
    Fail(t_lastError);  // the last attempt's reason, now printed
    CloseLocked();
    return r;
  }
  Exec(db.conn, "PRAGMA synchronous=NORMAL");
  return kRegOk;
}

// Runs `body` as one transaction (or a savepoint inside a RegTransaction).
// Nothing of a failed body is kept.
template <class F>
RegResult Write(const char* op, F&& body) {
  Database& db = Db();
  bool nested = db.txDepth > 0;
  int rc = Exec(db.conn, nested ? "SAVEPOINT reg_write" : "BEGIN IMMEDIATE");
  if (rc != SQLITE_OK) return SqlFail(op, rc);
  RegResult r = body();
  if (r == kRegOk) {
    rc = Exec(db.conn, nested ? "RELEASE reg_write" : "COMMIT");
    if (rc == SQLITE_OK) return kRegOk;
    r = SqlFail(op, rc);
  }
  if (nested) {
    Exec(db.conn, "ROLLBACK TO reg_write");
    Exec(db.conn, "RELEASE reg_write");
  } else {
    Exec(db.conn, "ROLLBACK");
  }
  return r;
}

// Splits a key path into its components. One trailing backslash is allowed.
RegResult SplitPath(std::string_view path, std::vector<std::string_view>& parts) {
  parts.clear();
  if (!path.empty() && path.back() == '\\') path.remove_suffix(1);
  if (path.empty()) return kRegOk;
  size_t start = 0;
  while (true) {
    size_t end = path.find('\\', start);
    std::string_view part = path.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
    if (part.empty()) return kRegBadPathname;
    if (part.size() > kMaxKeyNameBytes) return kRegInvalidParameter;
    parts.push_back(part);
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  return kRegOk;
}

// Finds the child key `name` of `parent`: kRegOk with its id, or kRegNotFound.
RegResult FindChild(const char* op, int64_t parent, std::string_view name, int64_t& id) {
  Stmt s(Db().conn, "SELECT id FROM reg_keys WHERE parent=?1 AND fold=?2");
  if (s.prepareRc() != SQLITE_OK) return SqlFail(op, s.prepareRc());
  s.Bind(1, parent);
  s.BindBytes(2, Fold(name));
  int rc = s.Step();
  if (rc == SQLITE_ROW) {
    id = s.Int(0);
    return kRegOk;
  }
  if (rc == SQLITE_DONE) return kRegNotFound;
  return SqlFail(op, rc);
}

RegResult KeyExists(const char* op, int64_t id) {
  if (id == 0) return kRegOk;
  Stmt s(Db().conn, "SELECT 1 FROM reg_keys WHERE id=?1");
  if (s.prepareRc() != SQLITE_OK) return SqlFail(op, s.prepareRc());
  s.Bind(1, id);
  int rc = s.Step();
  if (rc == SQLITE_ROW) return kRegOk;
  if (rc == SQLITE_DONE) return kRegKeyDeleted;
  return SqlFail(op, rc);
}

RegResult Walk(const char* op, int64_t from, std::string_view path, int64_t& id) {
  std::vector<std::string_view> parts;
  RegResult r = SplitPath(path, parts);
  if (r != kRegOk) return r;
  id = from;
  for (std::string_view part : parts) {
    r = FindChild(op, id, part, id);
    if (r != kRegOk) return r;
  }
  return kRegOk;
}

RegResult WalkCreate(const char* op, int64_t from, std::string_view path, int64_t& id, bool* created) {
  std::vector<std::string_view> parts;
  RegResult r = SplitPath(path, parts);
  if (r != kRegOk) return r;
  id = from;
  bool made = false;
  for (std::string_view part : parts) {
    r = FindChild(op, id, part, id);
    if (r == kRegOk) {
      made = false;
      continue;
    }
    if (r != kRegNotFound) return r;
    Stmt s(Db().conn, "INSERT INTO reg_keys(parent, name, fold) VALUES(?1, ?2, ?3)");
    if (s.prepareRc() != SQLITE_OK) return SqlFail(op, s.prepareRc());
    s.Bind(1, id);
    s.BindBytes(2, part);
    s.BindBytes(3, Fold(part));
    int rc = s.Step();
    if (rc != SQLITE_DONE) return SqlFail(op, rc);
    id = sqlite3_last_insert_rowid(Db().conn);
    made = true;
  }
  if (created) *created = made;
  return kRegOk;
}

void ClearError() { t_lastError.clear(); }

}  // namespace

// Gives RegKey's members to the helpers above.
class RegistryAccess {
 public:
  // Checks that `key` can be used (and written, when `write`), with the
  // database open. Called with the mutex held.
  static RegResult Check(const char* op, const RegKey& key, bool write) {
    if (!key.open_) return kRegInvalidHandle;
    RegResult r = EnsureOpen();
    if (r != kRegOk) return r;
    if (key.generation_ != Db().generation) return kRegInvalidHandle;
    if (write && key.access_ != RegAccess::Full) return kRegAccessDenied;
    return KeyExists(op, key.id_);
  }
  static void Set(RegKey& key, int64_t id, RegAccess access) {
    key.id_ = id;
    key.access_ = access;
    key.generation_ = Db().generation;
    key.open_ = true;
  }
  static int64_t Id(const RegKey& key) { return key.id_; }
};

using Lock = std::lock_guard<std::recursive_mutex>;

RegKey::~RegKey() { Close(); }

RegKey::RegKey(RegKey&& other) noexcept { *this = std::move(other); }

RegKey& RegKey::operator=(RegKey&& other) noexcept {
  if (this != &other) {
    id_ = other.id_;
    generation_ = other.generation_;
    access_ = other.access_;
    open_ = other.open_;
    other.open_ = false;
  }
  return *this;
}

void RegKey::Close() { open_ = false; }

RegResult RegKey::Open(std::string_view path, RegAccess access) {
  Lock lock(Db().mutex);
  ClearError();
  Close();
  RegResult r = EnsureOpen();
  if (r != kRegOk) return r;
  int64_t id = 0;
  r = Walk("open key", 0, path, id);
  if (r == kRegOk) RegistryAccess::Set(*this, id, access);
  return r;
}

RegResult RegKey::Open(const RegKey& parent, std::string_view subPath, RegAccess access) {
  Lock lock(Db().mutex);
  ClearError();
  RegResult r = RegistryAccess::Check("open key", parent, false);
  if (r != kRegOk) return r;
  int64_t from = RegistryAccess::Id(parent);
  if (this != &parent) Close();
  int64_t id = 0;
  r = Walk("open key", from, subPath, id);
  if (r == kRegOk) RegistryAccess::Set(*this, id, access);
  return r;
}

RegResult RegKey::Create(std::string_view path, RegAccess access, bool* created) {
  Lock lock(Db().mutex);
  ClearError();
  Close();
  RegResult r = EnsureOpen();
  if (r != kRegOk) return r;
  int64_t id = 0;
  r = Write("create key", [&] { return WalkCreate("create key", 0, path, id, created); });
  if (r == kRegOk) RegistryAccess::Set(*this, id, access);
  return r;
}

RegResult RegKey::Create(const RegKey& parent, std::string_view subPath, RegAccess access, bool* created) {
  Lock lock(Db().mutex);
  ClearError();
  RegResult r = RegistryAccess::Check("create key", parent, true);
  if (r != kRegOk) return r;
  int64_t from = RegistryAccess::Id(parent);
  if (this != &parent) Close();
  int64_t id = 0;
  r = Write("create key", [&] { return WalkCreate("create key", from, subPath, id, created); });
  if (r == kRegOk) RegistryAccess::Set(*this, id, access);
  return r;
}

RegResult RegKey::QueryValue(std::string_view name, uint32_t& type, std::string& data, uint32_t maxBytes) const {
  Lock lock(Db().mutex);
  ClearError();
  RegResult r = RegistryAccess::Check("query value", *this, false);
  if (r != kRegOk) return r;
  Stmt s(Db().conn, "SELECT type, data FROM reg_values WHERE key=?1 AND fold=?2");
  if (s.prepareRc() != SQLITE_OK) return SqlFail("query value", s.prepareRc());
  s.Bind(1, id_);
  s.BindBytes(2, Fold(name));
  int rc = s.Step();
  if (rc == SQLITE_DONE) return kRegNotFound;
  if (rc != SQLITE_ROW) return SqlFail("query value", rc);
  std::string bytes = s.Bytes(1);
  type = static_cast<uint32_t>(s.Int(0));
  if (bytes.size() > maxBytes) return kRegMoreData;
  data = std::move(bytes);
  return kRegOk;
}

RegResult RegKey::QueryValue(std::string_view name, uint32_t* type, void* data, uint32_t* size) const {
  if (data && !size) return kRegInvalidParameter;
  uint32_t t = 0;
  std::string bytes;
  RegResult r = QueryValue(name, t, bytes);
  if (r != kRegOk) return r;
  if (type) *type = t;
  if (!size) return kRegOk;
  uint32_t need = static_cast<uint32_t>(bytes.size());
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
  size_t nul = bytes.find('\0');
  if (nul != std::string::npos) bytes.resize(nul);
  text = std::move(bytes);
  return kRegOk;
}

RegResult RegKey::QueryDword(std::string_view name, uint32_t& value) const {
  uint32_t type = 0;
  std::string bytes;
  RegResult r = QueryValue(name, type, bytes, 4);
  if (r == kRegMoreData) return kRegInvalidParameter;
  if (r != kRegOk) return r;
  if (type != kRegDword || bytes.size() != 4) return kRegInvalidParameter;
  const auto* b = reinterpret_cast<const unsigned char*>(bytes.data());
  value = b[0] | (b[1] << 8) | (b[2] << 16) | (static_cast<uint32_t>(b[3]) << 24);
  return kRegOk;
}

RegResult RegKey::SetValue(std::string_view name, uint32_t type, const void* data, uint32_t size) {
  if (name.size() > kMaxValueNameBytes || size > kMaxValueDataBytes || (size && !data)) return kRegInvalidParameter;
  if (type == kRegDword && size != 4) return kRegInvalidParameter;
  Lock lock(Db().mutex);
  ClearError();
  RegResult r = RegistryAccess::Check("set value", *this, true);
  if (r != kRegOk) return r;
  std::string_view bytes(static_cast<const char*>(data), size);
  if (!size) bytes = {};
  return Write("set value", [&]() -> RegResult {
    Stmt s(Db().conn,
           "INSERT INTO reg_values(key, name, fold, type, data) VALUES(?1, ?2, ?3, ?4, ?5)"
           " ON CONFLICT(key, fold) DO UPDATE SET type=excluded.type, data=excluded.data");
    if (s.prepareRc() != SQLITE_OK) return SqlFail("set value", s.prepareRc());
    s.Bind(1, id_);
    s.BindBytes(2, name);
    s.BindBytes(3, Fold(name));
    s.Bind(4, type);
    s.BindBytes(5, bytes);
    int rc = s.Step();
    return rc == SQLITE_DONE ? kRegOk : SqlFail("set value", rc);
  });
}

RegResult RegKey::SetString(std::string_view name, std::string_view text) {
  std::string bytes(text);
  bytes.push_back('\0');
  return SetValue(name, kRegSz, bytes.data(), static_cast<uint32_t>(bytes.size()));
}

RegResult RegKey::SetDword(std::string_view name, uint32_t value) {
  unsigned char b[4] = {static_cast<unsigned char>(value), static_cast<unsigned char>(value >> 8),
                        static_cast<unsigned char>(value >> 16), static_cast<unsigned char>(value >> 24)};
  return SetValue(name, kRegDword, b, 4);
}

RegResult RegKey::SetBinary(std::string_view name, std::string_view bytes) {
  if (bytes.size() > kMaxValueDataBytes) return kRegInvalidParameter;
  return SetValue(name, kRegBinary, bytes.data(), static_cast<uint32_t>(bytes.size()));
}

RegResult RegKey::SetMultiString(std::string_view name, const std::vector<std::string>& texts) {
  std::string bytes;
  for (const std::string& t : texts) {
    if (t.find('\0') != std::string::npos || t.empty()) return kRegInvalidParameter;
    bytes += t;
    bytes.push_back('\0');
  }
  bytes.push_back('\0');
  if (bytes.size() > kMaxValueDataBytes) return kRegInvalidParameter;
  return SetValue(name, kRegMultiSz, bytes.data(), static_cast<uint32_t>(bytes.size()));
}

RegResult RegKey::DeleteValue(std::string_view name) {
  Lock lock(Db().mutex);
  ClearError();
  RegResult r = RegistryAccess::Check("delete value", *this, true);
  if (r != kRegOk) return r;
  return Write("delete value", [&]() -> RegResult {
    Stmt s(Db().conn, "DELETE FROM reg_values WHERE key=?1 AND fold=?2");
    if (s.prepareRc() != SQLITE_OK) return SqlFail("delete value", s.prepareRc());
    s.Bind(1, id_);
    s.BindBytes(2, Fold(name));
    int rc = s.Step();
    if (rc != SQLITE_DONE) return SqlFail("delete value", rc);
    return sqlite3_changes(Db().conn) ? kRegOk : kRegNotFound;
  });
}

RegResult RegKey::EnumValue(uint32_t index, RegValue& value) const {
  Lock lock(Db().mutex);
  ClearError();
  RegResult r = RegistryAccess::Check("enumerate values", *this, false);
  if (r != kRegOk) return r;
  Stmt s(Db().conn, "SELECT name, type, data FROM reg_values WHERE key=?1 ORDER BY id LIMIT 1 OFFSET ?2");
  if (s.prepareRc() != SQLITE_OK) return SqlFail("enumerate values", s.prepareRc());
  s.Bind(1, id_);
  s.Bind(2, index);
  int rc = s.Step();
  if (rc == SQLITE_DONE) return kRegNoMoreItems;
  if (rc != SQLITE_ROW) return SqlFail("enumerate values", rc);
  value.name = s.Bytes(0);
  value.type = static_cast<uint32_t>(s.Int(1));
  value.data = s.Bytes(2);
  return kRegOk;
}

RegResult RegKey::EnumValue(uint32_t index, char* name, uint32_t* nameSize, uint32_t* type, void* data,
                            uint32_t* dataSize) const {
  if (!name || !nameSize || (data && !dataSize)) return kRegInvalidParameter;
  RegValue v;
  RegResult r = EnumValue(index, v);
  if (r != kRegOk) return r;
  uint32_t needName = static_cast<uint32_t>(v.name.size());
  uint32_t needData = static_cast<uint32_t>(v.data.size());
  bool nameFits = *nameSize > needName;
  bool dataFits = !data || *dataSize >= needData;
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
  Lock lock(Db().mutex);
  ClearError();
  values.clear();
  RegResult r = RegistryAccess::Check("enumerate values", *this, false);
  if (r != kRegOk) return r;
  Stmt s(Db().conn, "SELECT name, type, data FROM reg_values WHERE key=?1 ORDER BY id");
  if (s.prepareRc() != SQLITE_OK) return SqlFail("enumerate values", s.prepareRc());
  s.Bind(1, id_);
  int rc;
  while ((rc = s.Step()) == SQLITE_ROW) {
    values.push_back(RegValue{s.Bytes(0), static_cast<uint32_t>(s.Int(1)), s.Bytes(2)});
  }
  return rc == SQLITE_DONE ? kRegOk : SqlFail("enumerate values", rc);
}

RegResult RegKey::EnumKey(uint32_t index, std::string& name) const {
  Lock lock(Db().mutex);
  ClearError();
  RegResult r = RegistryAccess::Check("enumerate keys", *this, false);
  if (r != kRegOk) return r;
  Stmt s(Db().conn, "SELECT name FROM reg_keys WHERE parent=?1 ORDER BY fold, id LIMIT 1 OFFSET ?2");
  if (s.prepareRc() != SQLITE_OK) return SqlFail("enumerate keys", s.prepareRc());
  s.Bind(1, id_);
  s.Bind(2, index);
  int rc = s.Step();
  if (rc == SQLITE_DONE) return kRegNoMoreItems;
  if (rc != SQLITE_ROW) return SqlFail("enumerate keys", rc);
  name = s.Bytes(0);
  return kRegOk;
}

RegResult RegKey::EnumKey(uint32_t index, char* name, uint32_t* nameSize) const {
  if (!name || !nameSize) return kRegInvalidParameter;
  std::string n;
  RegResult r = EnumKey(index, n);
  if (r != kRegOk) return r;
  uint32_t need = static_cast<uint32_t>(n.size());
  if (*nameSize <= need) {
    *nameSize = need;
    return kRegMoreData;
  }
  std::memcpy(name, n.data(), need);
  name[need] = '\0';
  *nameSize = need;
  return kRegOk;
}

namespace {

// Deletes key `id` (not the root) with its sub-keys and values.
RegResult DeleteTreeById(const char* op, int64_t id) {
  sqlite3* conn = Db().conn;
  std::vector<int64_t> ids{id};
  for (size_t i = 0; i < ids.size(); ++i) {
    Stmt s(conn, "SELECT id FROM reg_keys WHERE parent=?1");
    if (s.prepareRc() != SQLITE_OK) return SqlFail(op, s.prepareRc());
    s.Bind(1, ids[i]);
    int rc;
    while ((rc = s.Step()) == SQLITE_ROW) ids.push_back(s.Int(0));
    if (rc != SQLITE_DONE) return SqlFail(op, rc);
  }
  for (int64_t k : ids) {
    Stmt v(conn, "DELETE FROM reg_values WHERE key=?1");
    v.Bind(1, k);
    int rc = v.Step();
    if (rc != SQLITE_DONE) return SqlFail(op, rc);
    Stmt s(conn, "DELETE FROM reg_keys WHERE id=?1");
    s.Bind(1, k);
    rc = s.Step();
    if (rc != SQLITE_DONE) return SqlFail(op, rc);
  }
  return kRegOk;
}

}  // namespace

RegResult RegKey::DeleteKey(std::string_view subPath) {
  Lock lock(Db().mutex);
  ClearError();
  RegResult r = RegistryAccess::Check("delete key", *this, true);
  if (r != kRegOk) return r;
  std::vector<std::string_view> parts;
  r = SplitPath(subPath, parts);
  if (r != kRegOk) return r;
  if (parts.empty()) return kRegInvalidParameter;
  return Write("delete key", [&]() -> RegResult {
    int64_t id = 0;
    RegResult w = Walk("delete key", id_, subPath, id);
    if (w != kRegOk) return w;
    return DeleteTreeById("delete key", id);
  });
}

RegResult DeleteKeyTree(std::string_view path) {
  RegKey root;
  RegResult r = root.Open("", RegAccess::Full);
  if (r != kRegOk) return r;
  return root.DeleteKey(path);
}

RegTransaction::~RegTransaction() {
  if (active_) Rollback();
}

RegResult RegTransaction::Begin() {
  if (active_) return kRegInvalidParameter;
  Database& db = Db();
  db.mutex.lock();
  ClearError();
  RegResult r = EnsureOpen();
  if (r == kRegOk && db.txDepth == 0) {
    int rc = Exec(db.conn, "BEGIN IMMEDIATE");
    if (rc != SQLITE_OK) r = SqlFail("begin transaction", rc);
    db.txDoomed = false;
  }
  if (r != kRegOk) {
    db.mutex.unlock();
    return r;
  }
  ++db.txDepth;
  active_ = true;
  return kRegOk;
}

RegResult RegTransaction::Commit() {
  if (!active_) return kRegInvalidHandle;
  Database& db = Db();
  active_ = false;
  RegResult r = kRegOk;
  if (--db.txDepth == 0) {
    if (db.txDoomed) {
      Exec(db.conn, "ROLLBACK");
      r = kRegIoFailed;
    } else {
      int rc = Exec(db.conn, "COMMIT");
      if (rc != SQLITE_OK) {
        r = SqlFail("commit", rc);
        Exec(db.conn, "ROLLBACK");
      }
    }
    db.txDoomed = false;
  }
  db.mutex.unlock();
  return r;
}

void RegTransaction::Rollback() {
  if (!active_) return;
  Database& db = Db();
  active_ = false;
  if (--db.txDepth == 0) {
    if (db.conn) Exec(db.conn, "ROLLBACK");
    db.txDoomed = false;
  } else {
    db.txDoomed = true;
  }
  db.mutex.unlock();
}

void SetRegistryDatabase(std::string path) {
  Lock lock(Db().mutex);
  CloseLocked();
  Db().overridePath = std::move(path);
}

std::string RegistryDatabasePath() {
  Lock lock(Db().mutex);
  return Db().conn ? Db().path : ResolvePath();
}

void CloseRegistryDatabase() {
  Lock lock(Db().mutex);
  CloseLocked();
}

void SetRegistryBusyTimeout(int milliseconds) {
  Lock lock(Db().mutex);
  Db().busyMs = milliseconds;
  if (Db().conn) sqlite3_busy_timeout(Db().conn, milliseconds);
}

std::string RegLastError() { return t_lastError; }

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
    default: return "error " + std::to_string(result);
  }
}

}  // namespace platform::registry
