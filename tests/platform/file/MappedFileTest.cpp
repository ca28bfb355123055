/*
 * Tests that MappedFile exposes a file's bytes through Data and Size, carries its view through a
 * move, and reports a failed open with an error that starts with the failing step and names the
 * path. Each test builds its files in a throwaway folder from TempDir, which mkdtemp creates and
 * the destructor deletes along with everything inside.
 */
#include "platform/file/MappedFile.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

using platform::file::MappedFile;

namespace {

struct TempDir {
  std::string path;
  TempDir() {
    // mkdtemp rewrites the trailing XXXXXX in place, so the pattern has to be a writable array
    // rather than a string literal.
    char pattern[] = "/tmp/mappedfile-XXXXXX";
    path = mkdtemp(pattern);
  }
  ~TempDir() { std::filesystem::remove_all(path); }
  std::string Write(const char* name, const std::string& content) const {
    const std::string p = path + "/" + name;
    // The temporary stream is flushed and closed at the end of this statement, so the file is
    // complete before its path is returned.
    std::ofstream(p, std::ios::binary) << content;
    return p;
  }
};

}  // namespace

TEST(MappedFile, MapsTheWholeFileReadOnly) {
  TempDir dir;
  std::string content(100000, 'x');
  // Distinct first and last bytes make the comparison catch a view that is shifted or cut short.
  content[0] = '*';
  content.back() = '\n';
  const std::string path = dir.Write("a.ppd", content);
  MappedFile file;
  ASSERT_TRUE(file.Open(path.c_str())) << file.Error();
  ASSERT_EQ(file.Size(), content.size());
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(file.Data()), file.Size()), content);
  EXPECT_TRUE(file.Error().empty());

  MappedFile moved = std::move(file);  // the view moves with the object
  EXPECT_FALSE(file.IsOpen());
  EXPECT_TRUE(moved.IsOpen());
  moved.Unmap();
  EXPECT_FALSE(moved.IsOpen());
  EXPECT_EQ(moved.Data(), nullptr);
}

TEST(MappedFile, FailuresNameTheStepAndLeaveNoView) {
  TempDir dir;
  struct Case {
    std::string path;
    const char* step;
  };
  const Case cases[] = {
      {dir.Write("empty.ppd", ""), "map "},
      {dir.path + "/missing.ppd", "open "},
      {dir.path, "map "},  // a folder
  };
  for (const Case& c : cases) {
    MappedFile file;
    EXPECT_FALSE(file.Open(c.path.c_str())) << c.path;
    EXPECT_FALSE(file.IsOpen());
    EXPECT_EQ(file.Size(), 0u);
    // rfind with position 0 can only match at the start, so this checks that the error begins with
    // the step word.
    EXPECT_EQ(file.Error().rfind(c.step, 0), 0u) << file.Error();
    EXPECT_NE(file.Error().find(c.path), std::string::npos) << file.Error();
  }
}

TEST(MappedFile, ReopeningReplacesTheView) {
  TempDir dir;
  const std::string a = dir.Write("a", "first");
  const std::string b = dir.Write("b", "second file");
  MappedFile file;
  ASSERT_TRUE(file.Open(a.c_str()));
  ASSERT_TRUE(file.Open(b.c_str()));
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(file.Data()), file.Size()), "second file");
  EXPECT_FALSE(file.Open((dir.path + "/none").c_str()));
  EXPECT_FALSE(file.IsOpen());  // a failed open drops the old view too
}
