// The registry kept in one SQLite file. One process-wide connection, opened
// on first use.
//
// Schema (user_version 1):
//   reg_keys(id, parent, name, fold)   parent 0 = HKEY_LOCAL_MACHINE; fold is
//                                      the Windows-1252 upper case of name and
//                                      is unique per parent
//   reg_values(id, key, name, fold, type, data)
//                                      an update keeps the row
// Keys and values enumerate in the system registry's order: by name without
// regard to case, comparing the characters' UTF-16 code units (the collation
// "registry_order" on the fold; the BLOB is read as text only to reach the
// collation, which gets the bytes unchanged).
// Names and data are stored as BLOBs: they are Windows-1252 bytes, not UTF-8.
//
// A file this user may read but not change (the file or its folder is
// read-only, as for a registry an administrator set up) is opened read-only:
// SQLite then needs no log files beside it, and every write is refused
// before it starts.
#include <sqlite3.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "platform/registry/Errors.h"
#include "platform/registry/Storage.h"
#include "platform/text/Cp1252.h"

namespace platform::registry::detail {
namespace {

constexpr int kSchemaVersion = 1;

// SQLite's result codes as the registry's Windows numbers.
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

int RegistryOrder(void*, int aSize, const void* a, int bSize, const void* b) {
  return text::CompareRegistryOrder1252(std::string_view(static_cast<const char*>(a), static_cast<size_t>(aSize)),
                                        std::string_view(static_cast<const char*>(b), static_cast<size_t>(bSize)));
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

// A file path as an SQLite URI ("file:" and the path with every byte that
// is not plainly safe percent-encoded), so that "?", "#" or "%" in a folder
// name stay part of the path.
std::string FileUri(const std::string& path, const char* parameters) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string uri = "file:";
  for (unsigned char c : path) {
    bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '/' ||
                 c == '-' || c == '_' || c == '.' || c == '~';
    if (plain) {
      uri += static_cast<char>(c);
    } else {
      uri += '%';
      uri += kHex[c >> 4];
      uri += kHex[c & 15];
    }
  }
  return uri + "?" + parameters;
}

// True when this user may change the file at `path` and create files beside
// it (SQLite's log files). A file that does not exist yet counts as writable.
bool MayChange(const std::string& path) {
  std::error_code ec;
  if (!std::filesystem::exists(path, ec)) return true;
  std::string folder = std::filesystem::path(path).parent_path().string();
  if (folder.empty()) folder = ".";
  return ::access(path.c_str(), W_OK) == 0 && ::access(folder.c_str(), W_OK) == 0;
}

class SqliteStorage final : public Storage {
 public:
  RegResult Open() override;
  void Close() override;
  std::uint64_t Generation() const override { return generation_; }
  void SetLocation(std::string location) override {
    Close();
    overridePath_ = std::move(location);
  }
  std::string Location() const override { return conn_ ? path_ : ResolvePath(); }
  std::string FilesFolder() const override {
    const std::string folder = std::filesystem::path(Location()).parent_path().string();
    return folder.empty() ? "." : folder;
  }
  void SetBusyTimeout(int milliseconds) override {
    busyMs_ = milliseconds;
    if (conn_) sqlite3_busy_timeout(conn_, milliseconds);
  }

  RegResult FindChild(const char* op, KeyHandle parent, std::string_view name, KeyHandle& child) override;
  RegResult AddChild(const char* op, KeyHandle parent, std::string_view name, KeyHandle& child) override;
  RegResult KeyExists(const char* op, KeyHandle key) override;
  RegResult SubKeyAt(const char* op, KeyHandle key, std::uint32_t index, std::string& name) override;
  RegResult DeleteTree(const char* op, KeyHandle key) override;
  RegResult ReadValue(const char* op, KeyHandle key, std::string_view name, std::uint32_t& type,
                      std::string& data) override;
  RegResult WriteValue(const char* op, KeyHandle key, std::string_view name, std::uint32_t type,
                       std::string_view data) override;
  RegResult RemoveValue(const char* op, KeyHandle key, std::string_view name) override;
  RegResult ValueAt(const char* op, KeyHandle key, std::uint32_t index, RegValue& value) override;
  RegResult AllValues(const char* op, KeyHandle key, std::vector<RegValue>& values) override;

  RegResult Write(const char* op, const std::function<RegResult()>& body) override;
  RegResult BeginGroup() override;
  RegResult CommitGroup() override;
  void RollbackGroup() override;
  bool InGroup() const override { return inGroup_; }

 private:
  std::string ResolvePath() const;
  RegResult OpenReadOnly();
  RegResult PrepareSchema();
  RegResult Foreign();
  // Records and logs a database failure; returns its registry code.
  RegResult SqlFail(const char* op, int rc);
  // Refuses a write to a file opened read-only: kRegAccessDenied, logged.
  RegResult RefuseWrite(const char* op);

  sqlite3* conn_ = nullptr;
  std::string path_;          // file of the open connection
  std::string overridePath_;  // SetRegistryDatabase
  std::uint64_t generation_ = 1;
  int busyMs_ = 5000;
  bool readOnly_ = false;     // opened read-only: this user may not change the file
  bool inGroup_ = false;      // a RegTransaction's BEGIN is open
};

RegResult SqliteStorage::SqlFail(const char* op, int rc) {
  RegResult r = MapSqlite(rc);
  std::string reason = conn_ ? sqlite3_errmsg(conn_) : sqlite3_errstr(rc);
  std::string what;
  switch (r) {
    case kRegBusy:
      what = "database is locked by another program (waited " + std::to_string(busyMs_) + " ms)";
      break;
    case kRegAccessDenied: what = "database file is read-only"; break;
    case kRegBadDb: what = "database file is corrupt or not a database; it is left as it is"; break;
    default: what = "database failure"; break;
  }
  Fail(std::string(op) + ": " + path_ + ": " + what + " (" + reason + ")");
  return r;
}

RegResult SqliteStorage::RefuseWrite(const char* op) {
  Fail(std::string(op) + ": " + path_ + ": the registry file is read-only for this user; nothing was changed");
  return kRegAccessDenied;
}

std::string SqliteStorage::ResolvePath() const {
  if (!overridePath_.empty()) return overridePath_;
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

void SqliteStorage::Close() {
  if (conn_) {
    // The last connection to close copies the write-ahead log into the file
    // and removes the log, so the file alone holds the data.
    sqlite3_close_v2(conn_);
    conn_ = nullptr;
    readOnly_ = false;
    inGroup_ = false;
    ++generation_;
  }
}

RegResult SqliteStorage::Foreign() {
  Fail("open: " + path_ + ": file is an SQLite database but not a registry; it is left as it is");
  return kRegBadDb;
}

// Creates the schema when the file holds nothing yet; refuses a file that
// holds other tables or a newer schema. Called with the connection open.
RegResult SqliteStorage::PrepareSchema() {
  // The layout version and the number of tables are read in one statement,
  // so both come from the same state of the file: another program may be
  // creating our schema at this very moment, and tables seen after its
  // commit with a version read before it would look like a foreign file.
  int version = 0;
  int64_t tables = 0;
  {
    Stmt s(conn_, "SELECT (SELECT user_version FROM pragma_user_version), (SELECT count(*) FROM sqlite_master)");
    if (s.prepareRc() != SQLITE_OK) return SqlFail("open", s.prepareRc());
    int rc = s.Step();
    if (rc != SQLITE_ROW) return SqlFail("open", rc);
    version = static_cast<int>(s.Int(0));
    tables = s.Int(1);
  }
  if (version > kSchemaVersion) {
    Fail("open: " + path_ + ": registry database has a newer layout (" + std::to_string(version) +
         "); it is left as it is");
    return kRegBadDb;
  }
  if (version == kSchemaVersion) return kRegOk;
  // A file that already holds tables is someone else's: refuse it before
  // anything is written (switching the journal mode rewrites the header).
  if (tables != 0) return Foreign();
  if (readOnly_) return RefuseWrite("create schema");
  // Journal mode first: switching an empty file to WAL writes its header.
  {
    Stmt s(conn_, "PRAGMA journal_mode=WAL");
    if (s.prepareRc() != SQLITE_OK) return SqlFail("open", s.prepareRc());
    int rc = s.Step();
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) return SqlFail("open", rc);
  }
  int rc = Exec(conn_, "BEGIN IMMEDIATE");
  if (rc != SQLITE_OK) return SqlFail("create schema", rc);
  auto rollback = [&](int code) {
    RegResult r = SqlFail("create schema", code);
    Exec(conn_, "ROLLBACK");
    return r;
  };
  {
    Stmt s(conn_, "PRAGMA user_version");
    if (s.Step() == SQLITE_ROW && s.Int(0) == kSchemaVersion)
      return Exec(conn_, "COMMIT") == SQLITE_OK ? kRegOk : kRegIoFailed;
  }
  {
    Stmt s(conn_, "SELECT count(*) FROM sqlite_master");
    rc = s.Step();
    if (rc != SQLITE_ROW) return rollback(rc);
    if (s.Int(0) != 0) {
      Exec(conn_, "ROLLBACK");
      return Foreign();
    }
  }
  rc = Exec(conn_,
            "CREATE TABLE reg_keys(id INTEGER PRIMARY KEY, parent INTEGER NOT NULL, name BLOB NOT NULL,"
            " fold BLOB NOT NULL, UNIQUE(parent, fold));"
            "CREATE TABLE reg_values(id INTEGER PRIMARY KEY AUTOINCREMENT, key INTEGER NOT NULL,"
            " name BLOB NOT NULL, fold BLOB NOT NULL, type INTEGER NOT NULL, data BLOB NOT NULL,"
            " UNIQUE(key, fold));"
            "PRAGMA user_version = 1;");
  if (rc != SQLITE_OK) return rollback(rc);
  rc = Exec(conn_, "COMMIT");
  if (rc != SQLITE_OK) return rollback(rc);
  return kRegOk;
}

// Opens the file for reading only. A file in write-ahead-log mode needs its
// shared-memory file, which a read-only folder cannot hold unless a writer
// has it open just now; without it the file is read as it stands, without
// locks (a write by its owner at this very moment is not seen).
RegResult SqliteStorage::OpenReadOnly() {
  RegResult r = kRegCantOpen;
  for (const char* parameters : {"mode=ro", "immutable=1"}) {
    QuietFailures quiet;  // only the last attempt's reason is printed
    const std::string uri = FileUri(path_, parameters);
    int rc = sqlite3_open_v2(uri.c_str(), &conn_, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
    if (rc == SQLITE_OK) {
      rc = Exec(conn_, "SELECT count(*) FROM sqlite_master");
      if (rc == SQLITE_OK) return kRegOk;
    }
    r = SqlFail("open", rc);
    sqlite3_close_v2(conn_);
    conn_ = nullptr;
    if (r != kRegAccessDenied && r != kRegCantOpen && r != kRegIoFailed) break;
  }
  Fail(RegLastError());
  return r;
}

void CloseAtExit() {
  // A thread still inside a registry call keeps its connection; the file is
  // then left as SQLite leaves it after a crash, which loses nothing.
  if (!RegistryLock().try_lock()) return;
  if (!TheStorage().InGroup()) TheStorage().Close();
  RegistryLock().unlock();
}

RegResult SqliteStorage::Open() {
  if (conn_) return kRegOk;
  path_ = ResolvePath();
  if (path_.empty()) {
    Fail("open: no registry file: neither PSDLG_REGISTRY, XDG_STATE_HOME nor HOME is set");
    return kRegCantOpen;
  }
  std::filesystem::path parent = std::filesystem::path(path_).parent_path();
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
  readOnly_ = !MayChange(path_);
  if (readOnly_) {
    RegResult r = OpenReadOnly();
    if (r != kRegOk) {
      readOnly_ = false;
      return r;
    }
  } else {
    int rc = sqlite3_open_v2(path_.c_str(), &conn_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) {
      RegResult r = SqlFail("open", rc);
      sqlite3_close_v2(conn_);
      conn_ = nullptr;
      return r == kRegIoFailed ? kRegCantOpen : r;
    }
  }
  ++generation_;
  // Closed at exit: left open, the data would stay in the write-ahead log
  // beside the file, and a copy of the file alone would be an empty registry.
  static const bool closeAtExit = (std::atexit(CloseAtExit), true);
  (void)closeAtExit;
  sqlite3_extended_result_codes(conn_, 1);
  sqlite3_busy_timeout(conn_, busyMs_);
  sqlite3_create_collation(conn_, "registry_order", SQLITE_UTF8, nullptr, RegistryOrder);
  // Programs opening a new file at the same moment can meet in a lock order
  // that SQLite settles by failing one of them at once instead of waiting
  // (waiting could deadlock). Preparing the file is then tried again from
  // the start until the busy time is used up.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(busyMs_);
  RegResult r;
  for (;;) {
    {
      QuietFailures quiet;
      r = PrepareSchema();
    }
    if (r != kRegBusy || std::chrono::steady_clock::now() >= deadline) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  if (r != kRegOk) {
    Fail(RegLastError());  // the last attempt's reason, now printed
    Close();
    return r;
  }
  if (!readOnly_) Exec(conn_, "PRAGMA synchronous=NORMAL");
  return kRegOk;
}

RegResult SqliteStorage::Write(const char* op, const std::function<RegResult()>& body) {
  if (readOnly_) return RefuseWrite(op);
  int rc = Exec(conn_, inGroup_ ? "SAVEPOINT reg_write" : "BEGIN IMMEDIATE");
  if (rc != SQLITE_OK) return SqlFail(op, rc);
  RegResult r = body();
  if (r == kRegOk) {
    rc = Exec(conn_, inGroup_ ? "RELEASE reg_write" : "COMMIT");
    if (rc == SQLITE_OK) return kRegOk;
    r = SqlFail(op, rc);
  }
  if (inGroup_) {
    Exec(conn_, "ROLLBACK TO reg_write");
    Exec(conn_, "RELEASE reg_write");
  } else {
    Exec(conn_, "ROLLBACK");
  }
  return r;
}

RegResult SqliteStorage::BeginGroup() {
  if (readOnly_) return RefuseWrite("begin transaction");
  int rc = Exec(conn_, "BEGIN IMMEDIATE");
  if (rc != SQLITE_OK) return SqlFail("begin transaction", rc);
  inGroup_ = true;
  return kRegOk;
}

RegResult SqliteStorage::CommitGroup() {
  inGroup_ = false;
  int rc = Exec(conn_, "COMMIT");
  if (rc == SQLITE_OK) return kRegOk;
  RegResult r = SqlFail("commit", rc);
  Exec(conn_, "ROLLBACK");
  return r;
}

void SqliteStorage::RollbackGroup() {
  inGroup_ = false;
  if (conn_) Exec(conn_, "ROLLBACK");
}

RegResult SqliteStorage::FindChild(const char* op, KeyHandle parent, std::string_view name, KeyHandle& child) {
  Stmt s(conn_, "SELECT id FROM reg_keys WHERE parent=?1 AND fold=?2");
  if (s.prepareRc() != SQLITE_OK) return SqlFail(op, s.prepareRc());
  s.Bind(1, parent);
  s.BindBytes(2, Fold(name));
  int rc = s.Step();
  if (rc == SQLITE_ROW) {
    child = s.Int(0);
    return kRegOk;
  }
  if (rc == SQLITE_DONE) return kRegNotFound;
  return SqlFail(op, rc);
}

RegResult SqliteStorage::AddChild(const char* op, KeyHandle parent, std::string_view name, KeyHandle& child) {
  Stmt s(conn_, "INSERT INTO reg_keys(parent, name, fold) VALUES(?1, ?2, ?3)");
  if (s.prepareRc() != SQLITE_OK) return SqlFail(op, s.prepareRc());
  s.Bind(1, parent);
  s.BindBytes(2, name);
  s.BindBytes(3, Fold(name));
  int rc = s.Step();
  if (rc != SQLITE_DONE) return SqlFail(op, rc);
  child = sqlite3_last_insert_rowid(conn_);
  return kRegOk;
}

RegResult SqliteStorage::KeyExists(const char* op, KeyHandle key) {
  if (key == kRootKey) return kRegOk;
  Stmt s(conn_, "SELECT 1 FROM reg_keys WHERE id=?1");
  if (s.prepareRc() != SQLITE_OK) return SqlFail(op, s.prepareRc());
  s.Bind(1, key);
  int rc = s.Step();
  if (rc == SQLITE_ROW) return kRegOk;
  if (rc == SQLITE_DONE) return kRegKeyDeleted;
  return SqlFail(op, rc);
}

RegResult SqliteStorage::SubKeyAt(const char* op, KeyHandle key, std::uint32_t index, std::string& name) {
  Stmt s(conn_, "SELECT name FROM reg_keys WHERE parent=?1 ORDER BY CAST(fold AS TEXT) COLLATE registry_order"
                 " LIMIT 1 OFFSET ?2");
  if (s.prepareRc() != SQLITE_OK) return SqlFail(op, s.prepareRc());
  s.Bind(1, key);
  s.Bind(2, index);
  int rc = s.Step();
  if (rc == SQLITE_DONE) return kRegNoMoreItems;
  if (rc != SQLITE_ROW) return SqlFail(op, rc);
  name = s.Bytes(0);
  return kRegOk;
}

RegResult SqliteStorage::DeleteTree(const char* op, KeyHandle key) {
  std::vector<int64_t> ids{key};
  for (size_t i = 0; i < ids.size(); ++i) {
    Stmt s(conn_, "SELECT id FROM reg_keys WHERE parent=?1");
    if (s.prepareRc() != SQLITE_OK) return SqlFail(op, s.prepareRc());
    s.Bind(1, ids[i]);
    int rc;
    while ((rc = s.Step()) == SQLITE_ROW) ids.push_back(s.Int(0));
    if (rc != SQLITE_DONE) return SqlFail(op, rc);
  }
  for (int64_t k : ids) {
    Stmt v(conn_, "DELETE FROM reg_values WHERE key=?1");
    v.Bind(1, k);
    int rc = v.Step();
    if (rc != SQLITE_DONE) return SqlFail(op, rc);
    Stmt s(conn_, "DELETE FROM reg_keys WHERE id=?1");
    s.Bind(1, k);
    rc = s.Step();
    if (rc != SQLITE_DONE) return SqlFail(op, rc);
  }
  return kRegOk;
}

RegResult SqliteStorage::ReadValue(const char* op, KeyHandle key, std::string_view name, std::uint32_t& type,
                                   std::string& data) {
  Stmt s(conn_, "SELECT type, data FROM reg_values WHERE key=?1 AND fold=?2");
  if (s.prepareRc() != SQLITE_OK) return SqlFail(op, s.prepareRc());
  s.Bind(1, key);
  s.BindBytes(2, Fold(name));
  int rc = s.Step();
  if (rc == SQLITE_DONE) return kRegNotFound;
  if (rc != SQLITE_ROW) return SqlFail(op, rc);
  type = static_cast<std::uint32_t>(s.Int(0));
  data = s.Bytes(1);
  return kRegOk;
}

RegResult SqliteStorage::WriteValue(const char* op, KeyHandle key, std::string_view name, std::uint32_t type,
                                    std::string_view data) {
  Stmt s(conn_,
         "INSERT INTO reg_values(key, name, fold, type, data) VALUES(?1, ?2, ?3, ?4, ?5)"
         " ON CONFLICT(key, fold) DO UPDATE SET type=excluded.type, data=excluded.data");
  if (s.prepareRc() != SQLITE_OK) return SqlFail(op, s.prepareRc());
  s.Bind(1, key);
  s.BindBytes(2, name);
  s.BindBytes(3, Fold(name));
  s.Bind(4, type);
  s.BindBytes(5, data);
  int rc = s.Step();
  return rc == SQLITE_DONE ? kRegOk : SqlFail(op, rc);
}

RegResult SqliteStorage::RemoveValue(const char* op, KeyHandle key, std::string_view name) {
  Stmt s(conn_, "DELETE FROM reg_values WHERE key=?1 AND fold=?2");
  if (s.prepareRc() != SQLITE_OK) return SqlFail(op, s.prepareRc());
  s.Bind(1, key);
  s.BindBytes(2, Fold(name));
  int rc = s.Step();
  if (rc != SQLITE_DONE) return SqlFail(op, rc);
  return sqlite3_changes(conn_) ? kRegOk : kRegNotFound;
}

RegResult SqliteStorage::ValueAt(const char* op, KeyHandle key, std::uint32_t index, RegValue& value) {
  Stmt s(conn_, "SELECT name, type, data FROM reg_values WHERE key=?1 ORDER BY CAST(fold AS TEXT) COLLATE registry_order"
                 " LIMIT 1 OFFSET ?2");
  if (s.prepareRc() != SQLITE_OK) return SqlFail(op, s.prepareRc());
  s.Bind(1, key);
  s.Bind(2, index);
  int rc = s.Step();
  if (rc == SQLITE_DONE) return kRegNoMoreItems;
  if (rc != SQLITE_ROW) return SqlFail(op, rc);
  value.name = s.Bytes(0);
  value.type = static_cast<std::uint32_t>(s.Int(1));
  value.data = s.Bytes(2);
  return kRegOk;
}

RegResult SqliteStorage::AllValues(const char* op, KeyHandle key, std::vector<RegValue>& values) {
  Stmt s(conn_, "SELECT name, type, data FROM reg_values WHERE key=?1 ORDER BY CAST(fold AS TEXT) COLLATE registry_order");
  if (s.prepareRc() != SQLITE_OK) return SqlFail(op, s.prepareRc());
  s.Bind(1, key);
  int rc;
  while ((rc = s.Step()) == SQLITE_ROW) {
    values.push_back(RegValue{s.Bytes(0), static_cast<std::uint32_t>(s.Int(1)), s.Bytes(2)});
  }
  return rc == SQLITE_DONE ? kRegOk : SqlFail(op, rc);
}

}  // namespace

Storage& TheStorage() {
  static SqliteStorage storage;
  return storage;
}

}  // namespace platform::registry::detail
