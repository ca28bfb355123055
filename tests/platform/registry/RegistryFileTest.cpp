// What the registry file on disk holds: a foreign SQLite file is never
// changed, and after a program ends the file alone holds all the data.
#include "platform/registry/Registry.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "support/TempDir.h"

using namespace platform::registry;
namespace fs = std::filesystem;

namespace {

std::string ReadBytes(const std::string& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

class RegistryFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(dir_.path().empty());
    SetRegistryDatabase(path_);
  }
  void TearDown() override { SetRegistryDatabase(""); }
  test_support::TempDir dir_{"regfile"};
  std::string path_ = dir_.File("registry.sqlite");
};

}  // namespace

TEST_F(RegistryFileTest, ForeignDatabaseIsLeftByteForByte) {
  // Someone else's database in the classic journal mode, with and without a
  // layout number of its own.
  for (const char* extra : {"", "PRAGMA user_version = 0;"}) {
    SCOPED_TRACE(extra);
    CloseRegistryDatabase();
    fs::remove(path_);
    sqlite3* other = nullptr;
    ASSERT_EQ(SQLITE_OK, sqlite3_open(path_.c_str(), &other));
    ASSERT_EQ(SQLITE_OK, sqlite3_exec(other, (std::string("CREATE TABLE notes(t TEXT); INSERT INTO notes VALUES('x');") +
                                              extra).c_str(),
                                      nullptr, nullptr, nullptr));
    sqlite3_close(other);
    const std::string before = ReadBytes(path_);

    RegKey key;
    EXPECT_EQ(kRegBadDb, key.Create("Any\\Key"));
    EXPECT_NE(std::string::npos, RegLastError().find("not a registry")) << RegLastError();
    CloseRegistryDatabase();
    EXPECT_EQ(before, ReadBytes(path_));
    EXPECT_FALSE(fs::exists(path_ + "-wal"));
  }
}

TEST_F(RegistryFileTest, FileAloneHoldsTheDataAfterTheProgramEnds) {
  CloseRegistryDatabase();  // a connection must not cross a fork
  pid_t child = fork();
  if (child == 0) {
    RegKey key;
    int rc = key.Create("Software\\Kept") == kRegOk && key.SetString("name", "value") == kRegOk ? 0 : 1;
    std::exit(rc);  // an ordinary end of the program, connection still open
  }
  int status = 0;
  ASSERT_EQ(child, waitpid(child, &status, 0));
  ASSERT_TRUE(WIFEXITED(status));
  ASSERT_EQ(0, WEXITSTATUS(status));

  EXPECT_FALSE(fs::exists(path_ + "-wal"));
  // A copy of the file alone, as a user backs it up.
  const std::string copy = dir_.File("copy.sqlite");
  fs::copy_file(path_, copy);
  SetRegistryDatabase(copy);
  RegKey key;
  ASSERT_EQ(kRegOk, key.Open("Software\\Kept", RegAccess::Read));
  std::string value;
  EXPECT_EQ(kRegOk, key.QueryString("name", value));
  EXPECT_EQ("value", value);
}
