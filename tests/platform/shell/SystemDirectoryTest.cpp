// The stand-in for the system directory and the folder check the colour
// dialogs use.
#include <cstdlib>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "platform/shell/Shell.h"
#include "support/TempDir.h"

namespace {

// Sets or clears an environment variable for one test, restoring it after.
class EnvVar {
 public:
  EnvVar(const char* name, const char* value) : name_(name) {
    const char* old = std::getenv(name);
    had_ = old != nullptr;
    if (had_) old_ = old;
    if (value)
      setenv(name, value, 1);
    else
      unsetenv(name);
  }
  ~EnvVar() {
    if (had_)
      setenv(name_, old_.c_str(), 1);
    else
      unsetenv(name_);
  }

 private:
  const char* name_;
  std::string old_;
  bool had_ = false;
};

TEST(SystemDirectoryTest, UnderTheUsersDataDirectory) {
  struct Case {
    const char* dataHome;
    const char* home;
    std::string expected;
  } cases[] = {
      {"/daten/xdg", "/home/anna", "/daten/xdg/psdlg"},
      {nullptr, "/home/anna", "/home/anna/.local/share/psdlg"},
      {"relativ/pfad", "/home/anna", "/home/anna/.local/share/psdlg"},  // a relative XDG path is ignored
      {"/daten/Gr\xC3\xBC" "n", "/home/anna", "/daten/Gr\xFC" "n/psdlg"},   // handed out as Windows-1252
      {nullptr, nullptr, ""},
  };
  for (const Case& c : cases) {
    EnvVar data("XDG_DATA_HOME", c.dataHome);
    EnvVar home("HOME", c.home);
    EXPECT_EQ(platform::shell::SystemDirectory(), c.expected) << (c.dataHome ? c.dataHome : "(none)");
  }
}

TEST(SystemDirectoryTest, FolderExists) {
  test_support::TempDir dir;
  std::filesystem::create_directories(dir.path() + "/Farbr\xC3\xA4ume");
  EXPECT_TRUE(platform::shell::FolderExists(dir.path()));
  EXPECT_TRUE(platform::shell::FolderExists(dir.path() + "/Farbr\xE4ume"));  // Windows-1252 name
  EXPECT_FALSE(platform::shell::FolderExists(dir.path() + "/fehlt"));
  EXPECT_FALSE(platform::shell::FolderExists(""));
  std::filesystem::path file = dir.path() + "/datei";
  { std::FILE* f = std::fopen(file.c_str(), "w"); if (f) std::fclose(f); }
  EXPECT_FALSE(platform::shell::FolderExists(file.string()));
}

}  // namespace
