// The registry layer against a real SQLite file in a temporary folder,
// including several processes using it at once.
#include "platform/registry/Registry.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

using namespace platform::registry;
namespace fs = std::filesystem;

namespace {

// Each test gets its own temporary folder and database file: SetUp points the registry layer at
// that file with a five-second busy wait, and TearDown clears the path and then deletes the
// folder.
class RegistryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/regtestXXXXXX";
    // mkdtemp fills in the six X's in place and returns the buffer; assigning it to a std::string
    // copies the name, so the stack buffer may go out of scope.
    dir_ = mkdtemp(tmpl);
    path_ = dir_ + "/registry.sqlite";
    SetRegistryDatabase(path_);
    // 5000 ms gives the tests with several processes room to wait for one another's locks; the
    // locking test lowers it to 300 for a while and then sets it back.
    SetRegistryBusyTimeout(5000);
  }
  void TearDown() override {
    SetRegistryDatabase("");
    fs::remove_all(dir_);
  }
  static std::string ReadFile(const std::string& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  // Forks a child that runs `body` on its own connection and exits with its
  // result. The parent's connection is closed first: a connection must not
  // cross a fork.
  template <class F>
  pid_t Spawn(F body) {
    CloseRegistryDatabase();
    pid_t pid = fork();
    if (pid == 0) {
      // _exit ends the child without running exit handlers or flushing stdio buffers copied from
      // the parent, so nothing of the parent's is done twice.
      int rc = body();
      _exit(rc);
    }
    return pid;
  }
  static int WaitExit(pid_t pid) {
    int status = 0;
    waitpid(pid, &status, 0);
    // A normal exit gives its code (0–255); death by a signal gives 100 plus the signal number,
    // e.g. SIGKILL (9) gives 109, which the killed-writer test checks.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 100 + WTERMSIG(status);
  }
  std::string dir_;
  std::string path_;
};

TEST_F(RegistryTest, NamesCompareWithoutCaseAndKeepTheirCase) {
  RegKey key;
  ASSERT_EQ(kRegOk, key.Create("System\\Test\\Printers\\B\xFCro Drucker"));
  ASSERT_EQ(kRegOk, key.SetString("Gr\xF6\xDF" "e", "A4"));

  // Windows-1252 folding: 0xFC matches 0xDC, 0xF6 matches 0xD6.
  RegKey again;
  ASSERT_EQ(kRegOk, again.Open("SYSTEM\\test\\PRINTERS\\B\xDCRO DRUCKER", RegAccess::Read));
  std::string text;
  ASSERT_EQ(kRegOk, again.QueryString("GR\xD6\xDF" "E", text));
  EXPECT_EQ("A4", text);

  // Overwriting under another case keeps the first spelling.
  ASSERT_EQ(kRegOk, key.SetString("GR\xD6SSE", "x"));  // another name: 0xDF does not fold to SS
  ASSERT_EQ(kRegOk, key.SetString("gr\xF6\xDF" "e", "A3"));
  std::vector<RegValue> values;
  ASSERT_EQ(kRegOk, key.ListValues(values));
  ASSERT_EQ(2u, values.size());
  EXPECT_EQ("GR\xD6SSE", values[0].name);  // "S" before "\xDF"
  EXPECT_EQ("Gr\xF6\xDF" "e", values[1].name);
  // A string value is stored with its closing NUL, so "A3" reads back as three bytes.
  EXPECT_EQ(std::string("A3\0", 3), values[1].data);

  RegKey printers;
  // A trailing backslash and a different case still name the same key.
  ASSERT_EQ(kRegOk, printers.Open("system\\test\\printers\\", RegAccess::Read));
  std::string sub;
  ASSERT_EQ(kRegOk, printers.EnumKey(0, sub));
  EXPECT_EQ("B\xFCro Drucker", sub);
  // Starts as true so that the later check proves Create really wrote false for a key that already
  // existed.
  bool created = true;
  RegKey same;
  ASSERT_EQ(kRegOk, same.Create("SYSTEM\\TEST\\PRINTERS\\b\xFCro drucker", RegAccess::Full, &created));
  EXPECT_FALSE(created);
  // Only one sub-key was made, so index 1 is already past the end.
  EXPECT_EQ(kRegNoMoreItems, printers.EnumKey(1, sub));
}

// Keys and values enumerate as the system registry lists them: by name
// without regard to case, characters compared as UTF-16 (so the euro sign,
// byte 0x80, comes after the umlauts), whatever order they were made in.
TEST_F(RegistryTest, KeysAndValuesEnumerateSortedByNameWithoutCase) {
  // Made in an unsorted order and including the empty name, so that the listing order cannot come
  // from the order of creation.
  const std::vector<std::string> made = {"zeta", "\x80uro", "alpha", "\x8A" "aft", "Mid", "", "\xE4rger", "\xC4pfel",
                                         "Alp"};
  // The expected listing; slot 4 holds the value that is deleted and made again under another
  // spelling below.
  const std::vector<std::string> listed = {"", "Alp", "alpha", "Mid", "zeta", "\xC4pfel", "\xE4rger", "\x8A" "aft",
                                           "\x80uro"};
  RegKey key;
  ASSERT_EQ(kRegOk, key.Create("A\\B"));
  for (const std::string& name : made) ASSERT_EQ(kRegOk, key.SetDword(name, 1));
  ASSERT_EQ(kRegOk, key.SetString("ALPHA", "now text"));  // overwritten: same name, same place
  ASSERT_EQ(kRegOk, key.DeleteValue("zeta"));
  ASSERT_EQ(kRegOk, key.SetDword("Zeta", 2));             // made again: listed under the new spelling

  std::vector<std::string> names;
  RegValue v;
  uint32_t i = 0;
  RegResult r;
  while ((r = key.EnumValue(i++, v)) == kRegOk) names.push_back(v.name);
  EXPECT_EQ(kRegNoMoreItems, r);
  std::vector<std::string> expected = listed;
  // The re-made value sorts into the same slot, since case is ignored, but is listed with its new
  // spelling.
  expected[4] = "Zeta";
  EXPECT_EQ(expected, names);
  std::vector<RegValue> all;
  ASSERT_EQ(kRegOk, key.ListValues(all));
  ASSERT_EQ(expected.size(), all.size());
  for (size_t k = 0; k < all.size(); ++k) EXPECT_EQ(expected[k], all[k].name);
  uint32_t type = 0;
  std::string data;
  ASSERT_EQ(kRegOk, key.QueryValue("alpha", type, data));
  EXPECT_EQ(kRegSz, type);
  EXPECT_EQ(kRegNotFound, key.DeleteValue("zeta-missing"));

  // Sub-keys the same way.
  RegKey sub;
  // Each Create is relative to the open key, and the one handle is reused for every sub-key.
  for (const std::string& name : made)
    if (!name.empty()) ASSERT_EQ(kRegOk, sub.Create(key, name));
  std::vector<std::string> keys;
  std::string name;
  i = 0;
  while ((r = key.EnumKey(i++, name)) == kRegOk) keys.push_back(name);
  EXPECT_EQ(kRegNoMoreItems, r);
  // The listing without its first entry, the empty name, for which no sub-key was made.
  EXPECT_EQ(std::vector<std::string>(listed.begin() + 1, listed.end()), keys);
}

TEST_F(RegistryTest, SmallBuffersGiveMoreDataWithTheSizeNeeded) {
  RegKey key;
  ASSERT_EQ(kRegOk, key.Create("Sizes"));
  ASSERT_EQ(kRegOk, key.SetString("Port", "KVX_10.0.0.1"));  // 13 bytes with the NUL

  char buf[64];
  uint32_t type = 0, size = 5;
  // A 5-byte buffer is too small for 13 bytes: the call reports more data and writes the size it
  // needs back into size.
  EXPECT_EQ(kRegMoreData, key.QueryValue("Port", &type, buf, &size));
  EXPECT_EQ(13u, size);
  size = 0;
  // A null buffer asks only for the size, which succeeds; the name matches although its case
  // differs.
  EXPECT_EQ(kRegOk, key.QueryValue("port", &type, nullptr, &size));  // size query only
  EXPECT_EQ(13u, size);
  size = 13;
  ASSERT_EQ(kRegOk, key.QueryValue("PORT", &type, buf, &size));
  EXPECT_EQ(kRegSz, type);
  EXPECT_STREQ("KVX_10.0.0.1", buf);
  std::string text;
  // A limit of 12 is one byte short of the 13 the string needs.
  EXPECT_EQ(kRegMoreData, key.QueryString("Port", text, 12));
  // size still holds 13 from the call before.
  EXPECT_EQ(kRegNotFound, key.QueryValue("Missing", &type, buf, &size));

  // Enumeration: name buffers count the NUL; data limits like a query.
  struct Case {
    uint32_t nameBuf, dataBuf;
    RegResult expect;
  };
  // "Port" has 4 characters and needs a 5-byte name buffer with its NUL, so 4 fails; 12 data bytes
  // fail and 13 fit. In every case the sizes come back as 4 (name without NUL) and 13.
  for (Case c : {Case{5, 64, kRegOk}, Case{4, 64, kRegMoreData}, Case{5, 12, kRegMoreData}, Case{5, 13, kRegOk}}) {
    char name[16];
    uint32_t nameSize = c.nameBuf, dataSize = c.dataBuf;
    EXPECT_EQ(c.expect, key.EnumValue(0, name, &nameSize, &type, buf, &dataSize)) << c.nameBuf << "/" << c.dataBuf;
    EXPECT_EQ(4u, nameSize);
    EXPECT_EQ(13u, dataSize);
    if (c.expect == kRegOk) {
      EXPECT_STREQ("Port", name);
    }
  }
  char name[16];
  uint32_t nameSize = 16;
  // Index 1 lies past the only value in the key.
  EXPECT_EQ(kRegNoMoreItems, key.EnumValue(1, name, &nameSize, &type, buf, &size));
}

TEST_F(RegistryTest, TypesRoundTripByteForByte) {
  RegKey key;
  ASSERT_EQ(kRegOk, key.Create("Types"));
  std::string all;
  // Every byte value from 0 to 255 once, so any byte that was changed or dropped shows up.
  for (int b = 0; b < 256; ++b) all.push_back(static_cast<char>(b));
  ASSERT_EQ(kRegOk, key.SetBinary("All", all));
  ASSERT_EQ(kRegOk, key.SetBinary("Empty", ""));
  ASSERT_EQ(kRegOk, key.SetDword("Dword", 0xA1B2C3D4u));
  ASSERT_EQ(kRegOk, key.SetMultiString("Multi", {"Courier", "Helvetica"}));
  uint32_t three = 3;
  // A DWORD takes four bytes, so two bytes are refused.
  EXPECT_EQ(kRegInvalidParameter, key.SetValue("BadDword", kRegDword, &three, 2));
  CloseRegistryDatabase();  // read back from the file, not from a cache

  RegKey back;
  ASSERT_EQ(kRegOk, back.Open("types", RegAccess::Read));
  uint32_t type = 0;
  std::string data;
  ASSERT_EQ(kRegOk, back.QueryValue("all", type, data));
  EXPECT_EQ(kRegBinary, type);
  EXPECT_EQ(all, data);
  ASSERT_EQ(kRegOk, back.QueryValue("empty", type, data));
  EXPECT_EQ("", data);
  uint32_t dw = 0;
  ASSERT_EQ(kRegOk, back.QueryDword("dword", dw));
  EXPECT_EQ(0xA1B2C3D4u, dw);
  ASSERT_EQ(kRegOk, back.QueryValue("multi", type, data));
  EXPECT_EQ(kRegMultiSz, type);
  // Each string ends with a NUL and the list ends with one more: 7+1+9+1+1 = 19 bytes.
  EXPECT_EQ(std::string("Courier\0Helvetica\0\0", 19), data);
  // Reading a multi-string as a DWORD is refused.
  EXPECT_EQ(kRegInvalidParameter, back.QueryDword("multi", dw));
}

TEST_F(RegistryTest, HandlesPathsAndLimits) {
  RegKey key;
  EXPECT_EQ(kRegNotFound, key.Open("No\\Such\\Key", RegAccess::Read));
  EXPECT_FALSE(key.IsOpen());
  // The double backslash leaves an empty name between them, which is a bad path.
  EXPECT_EQ(kRegBadPathname, key.Create("A\\\\B"));
  // A single key name of 256 characters is refused; 255 characters is the longest accepted, with
  // the trailing backslash allowed.
  EXPECT_EQ(kRegInvalidParameter, key.Create(std::string(256, 'k')));
  ASSERT_EQ(kRegOk, key.Create(std::string(255, 'k') + "\\"));

  RegKey ro;
  // The upper-case spelling finds the key made above in lower case.
  ASSERT_EQ(kRegOk, ro.Open(std::string(255, 'K'), RegAccess::Read));
  EXPECT_EQ(kRegAccessDenied, ro.SetDword("x", 1));
  EXPECT_EQ(kRegAccessDenied, ro.DeleteKey("x"));
  RegKey child;
  EXPECT_EQ(kRegAccessDenied, child.Create(ro, "child"));

  // One byte over each limit, for value data and for value names.
  EXPECT_EQ(kRegInvalidParameter, key.SetBinary("big", std::string(kMaxValueDataBytes + 1, 'x')));
  EXPECT_EQ(kRegInvalidParameter, key.SetDword(std::string(kMaxValueNameBytes + 1, 'n'), 1));
  RegValue v;
  EXPECT_EQ(kRegNoMoreItems, key.EnumValue(0, v));  // nothing was written by the refusals

  RegKey closed;
  // A key that was never opened has no handle to write through.
  EXPECT_EQ(kRegInvalidHandle, closed.SetDword("x", 1));
}

TEST_F(RegistryTest, DeleteKeyRemovesTheWholeTreeAndInvalidatesOpenHandles) {
  RegKey printer, sub;
  ASSERT_EQ(kRegOk, printer.Create("P\\Printers\\Demo"));
  ASSERT_EQ(kRegOk, sub.Create(printer, "PrinterDriverData\\Deeper"));
  ASSERT_EQ(kRegOk, sub.SetString("v", "x"));
  ASSERT_EQ(kRegOk, printer.SetString("Port", "LPT1:"));

  RegKey printers;
  ASSERT_EQ(kRegOk, printers.Open("P\\Printers", RegAccess::Full));
  EXPECT_EQ(kRegNotFound, printers.DeleteKey("Other"));
  // The name matches without regard to case, and the key goes with all its sub-keys and values.
  ASSERT_EQ(kRegOk, printers.DeleteKey("DEMO"));
  // sub still points at a key under the deleted one: the write is refused as deleted rather than
  // bringing the key back.
  EXPECT_EQ(kRegKeyDeleted, sub.SetString("v", "y"));
  RegKey gone;
  EXPECT_EQ(kRegNotFound, gone.Open("P\\Printers\\Demo\\PrinterDriverData", RegAccess::Read));

  // A re-created key with the same name starts empty.
  ASSERT_EQ(kRegOk, printer.Create("P\\Printers\\Demo"));
  RegValue v;
  EXPECT_EQ(kRegNoMoreItems, printer.EnumValue(0, v));
}

TEST_F(RegistryTest, TransactionKeepsAllOrNothing) {
  {
    // Leaving this scope without Commit drops every write made inside it.
    RegTransaction tx;
    ASSERT_EQ(kRegOk, tx.Begin());
    RegKey key;
    ASSERT_EQ(kRegOk, key.Create("Tx\\Dropped"));
    ASSERT_EQ(kRegOk, key.SetDword("a", 1));
  }  // no commit
  RegKey key;
  EXPECT_EQ(kRegNotFound, key.Open("Tx\\Dropped", RegAccess::Read));

  RegTransaction tx;
  ASSERT_EQ(kRegOk, tx.Begin());
  ASSERT_EQ(kRegOk, key.Create("Tx\\Kept"));
  ASSERT_EQ(kRegOk, key.SetDword("a", 1));
  // A refused write inside the transaction does not spoil it: the commit still keeps the earlier
  // value.
  EXPECT_EQ(kRegInvalidParameter, key.SetValue("bad", kRegDword, "x", 1));  // a failed write inside
  ASSERT_EQ(kRegOk, tx.Commit());
  // Closing makes the check read from the file rather than from the open connection.
  CloseRegistryDatabase();
  uint32_t dw = 0;
  ASSERT_EQ(kRegOk, key.Open("tx\\kept", RegAccess::Read));
  EXPECT_EQ(kRegOk, key.QueryDword("a", dw));
}

TEST_F(RegistryTest, TwoProcessesWritingAtOnceLoseNothing) {
  // 150 values from each of three writers, so 450 are expected at the end.
  constexpr int kEach = 150;
  // Each writer returns 1 if Create fails and 2 if a write fails, so the exit code shows which
  // step failed.
  auto writer = [](const char* prefix) {
    return [prefix]() {
      for (int i = 0; i < kEach; ++i) {
        RegKey key;
        if (key.Create("Shared\\Key") != kRegOk) return 1;
        if (key.SetDword(std::string(prefix) + std::to_string(i), static_cast<uint32_t>(i)) != kRegOk) return 2;
      }
      return 0;
    };
  };
  pid_t a = Spawn(writer("a"));
  pid_t b = Spawn(writer("b"));
  // This process writes too, on its own connection.
  RegKey mine;
  ASSERT_EQ(kRegOk, mine.Create("Shared\\Key"));
  for (int i = 0; i < kEach; ++i) ASSERT_EQ(kRegOk, mine.SetDword("c" + std::to_string(i), 7));
  EXPECT_EQ(0, WaitExit(a));
  EXPECT_EQ(0, WaitExit(b));

  std::vector<RegValue> values;
  ASSERT_EQ(kRegOk, mine.ListValues(values));
  EXPECT_EQ(3u * kEach, values.size());
  uint32_t dw = 0;
  // "b149" is the last value of the second child and holds its index, 149.
  ASSERT_EQ(kRegOk, mine.QueryDword("b149", dw));
  EXPECT_EQ(149u, dw);
}

TEST_F(RegistryTest, LockedDatabaseWaitsThenFailsClearly) {
  // toParent tells the test that the holder has its write lock; toChild tells the holder to
  // commit.
  int toParent[2], toChild[2];
  ASSERT_EQ(0, pipe(toParent));
  ASSERT_EQ(0, pipe(toChild));
  RegKey setup;
  ASSERT_EQ(kRegOk, setup.Create("Locked"));
  pid_t holder = Spawn([&]() {
    RegTransaction tx;
    if (tx.Begin() != kRegOk) return 1;
    RegKey key;
    key.Create("Locked");
    key.SetDword("fromHolder", 1);
    char c = 'x';
    if (write(toParent[1], &c, 1) != 1) return 2;
    if (read(toChild[0], &c, 1) != 1) return 3;  // hold the write lock until told
    return tx.Commit() == kRegOk ? 0 : 4;
  });
  char c;
  // Waits until the holder has begun its transaction and written.
  ASSERT_EQ(1, read(toParent[0], &c, 1));

  // With 300 ms the refused write fails quickly rather than after the full five seconds.
  SetRegistryBusyTimeout(300);
  RegKey key;
  ASSERT_EQ(kRegOk, key.Open("Locked", RegAccess::Full));  // reads go on while a writer holds the lock
  EXPECT_EQ(kRegBusy, key.SetDword("fromTest", 2));
  EXPECT_NE(std::string::npos, RegLastError().find("locked")) << RegLastError();
  // The error message names the database file, so a user can tell which one is locked.
  EXPECT_NE(std::string::npos, RegLastError().find(path_)) << RegLastError();

  ASSERT_EQ(1, write(toChild[1], "x", 1));
  EXPECT_EQ(0, WaitExit(holder));
  SetRegistryBusyTimeout(5000);
  EXPECT_EQ(kRegOk, key.SetDword("fromTest", 2));
  uint32_t dw = 0;
  // The holder's committed value is visible once it has ended.
  EXPECT_EQ(kRegOk, key.QueryDword("fromHolder", dw));
  for (int fd : {toParent[0], toParent[1], toChild[0], toChild[1]}) close(fd);
}

TEST_F(RegistryTest, CorruptOrForeignFileIsReportedAndLeftUntouched) {
  std::string garbage;
  // The same 8192 bytes on every run, which are not a SQLite file, so the file can be compared
  // byte for byte afterwards.
  for (int i = 0; i < 8192; ++i) garbage.push_back(static_cast<char>((i * 37) & 0xff));
  std::ofstream(path_, std::ios::binary) << garbage;

  RegKey key;
  // Even opening the root reports the bad file, and the message names it.
  EXPECT_EQ(kRegBadDb, key.Open("", RegAccess::Read));
  EXPECT_NE(std::string::npos, RegLastError().find(path_));
  EXPECT_EQ(kRegBadDb, key.Create("Any\\Key"));
  CloseRegistryDatabase();
  EXPECT_EQ(garbage, ReadFile(path_));
  // No write-ahead log was created beside the foreign file.
  EXPECT_FALSE(fs::exists(path_ + "-wal"));
}

TEST_F(RegistryTest, ReadOnlyFileIsReadButNeverWritten) {
  RegKey key;
  ASSERT_EQ(kRegOk, key.Create("Ro"));
  ASSERT_EQ(kRegOk, key.SetDword("v", 5));
  CloseRegistryDatabase();
  chmod(path_.c_str(), 0444);
  // mkdtemp makes the folder readable only by its owner; opening it up lets a child that has
  // dropped its rights reach the file.
  chmod(dir_.c_str(), 0777);
  std::string before = ReadFile(path_);

  // Root writes through file permissions, so the check runs in a child that
  // drops to an unprivileged user when started as root.
  pid_t child = Spawn([&]() {
    // Returns 10 if dropping the rights fails; the codes 1 to 4 that follow each name the step
    // that failed.
    if (geteuid() == 0 && setuid(65534) != 0) return 10;
    RegKey k;
    uint32_t dw = 0;
    if (k.Open("Ro", RegAccess::Full) != kRegOk) return 1;
    if (k.QueryDword("v", dw) != kRegOk || dw != 5) return 2;
    if (k.SetDword("v", 6) != kRegAccessDenied) return 3;
    if (RegLastError().find("read-only") == std::string::npos) return 4;
    return 0;
  });
  EXPECT_EQ(0, WaitExit(child));
  // The refused write left the file exactly as it was.
  EXPECT_EQ(before, ReadFile(path_));
}

TEST_F(RegistryTest, WriterKilledMidwayKeepsEveryCommittedValue) {
  int fds[2];
  ASSERT_EQ(0, pipe(fds));
  pid_t writer = Spawn([&]() {
    close(fds[0]);
    RegKey key;
    if (key.Create("Crash") != kRegOk) return 1;
    for (uint32_t i = 0;; ++i) {
      // Length and letter follow from i, so each value can be checked later: i = 305 gives 105
      // bytes of 't'.
      std::string data(100 + i % 300, static_cast<char>('a' + i % 26));
      if (key.SetBinary("v" + std::to_string(i), data) != kRegOk) return 2;
      if (write(fds[1], &i, sizeof i) != sizeof i) return 3;  // reported only after the commit
    }
  });
  close(fds[1]);
  uint32_t last = 0, got = 0;
  while (got < 400 && read(fds[0], &last, sizeof last) == sizeof last) ++got;
  // SIGKILL gives the writer no chance to finish or tidy up.
  kill(writer, SIGKILL);
  EXPECT_EQ(100 + SIGKILL, WaitExit(writer));
  close(fds[0]);
  // All 400 reports came in before the kill.
  ASSERT_EQ(400u, got);

  RegKey key;
  ASSERT_EQ(kRegOk, key.Open("Crash", RegAccess::Read));
  // Every value up to the last reported one must be there with its exact bytes; later ones may or
  // may not exist.
  for (uint32_t i = 0; i <= last; ++i) {
    uint32_t type = 0;
    std::string data;
    ASSERT_EQ(kRegOk, key.QueryValue("v" + std::to_string(i), type, data)) << i;
    ASSERT_EQ(std::string(100 + i % 300, static_cast<char>('a' + i % 26)), data) << i;
  }
  // Still writable after the crash.
  RegKey w;
  ASSERT_EQ(kRegOk, w.Open("Crash", RegAccess::Full));
  EXPECT_EQ(kRegOk, w.SetDword("after", 1));
}

// The database path comes from PSDLG_REGISTRY, or else from XDG_STATE_HOME, or else from HOME, in
// that order.
TEST(RegistryPath, FollowsEnvironment) {
  // With the explicit path cleared, the path is taken from the environment.
  SetRegistryDatabase("");
  std::string home = std::getenv("HOME") ? std::getenv("HOME") : "";
  setenv("PSDLG_REGISTRY", "/tmp/x/reg.sqlite", 1);
  EXPECT_EQ("/tmp/x/reg.sqlite", RegistryDatabasePath());
  unsetenv("PSDLG_REGISTRY");
  setenv("XDG_STATE_HOME", "/tmp/state", 1);
  EXPECT_EQ("/tmp/state/psdlg/registry.sqlite", RegistryDatabasePath());
  unsetenv("XDG_STATE_HOME");
  setenv("HOME", "/home/someone", 1);
  EXPECT_EQ("/home/someone/.local/state/psdlg/registry.sqlite", RegistryDatabasePath());
  setenv("HOME", home.c_str(), 1);
}

}  // namespace
