/*
 * Tests that ReadRegularFile, OpenRegularFile and MappedFile::Open accept only regular files and
 * put the path in every error. A named pipe must be refused without blocking on a writer. Folders,
 * devices and missing paths are refused too, a failed read leaves the buffer empty, and an
 * optional limit caps how many bytes are read.
 */
#include "platform/file/RegularFile.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <future>
#include <string>

#include "platform/file/MappedFile.h"
#include "support/TempDir.h"

namespace file = platform::file;
using namespace std::chrono_literals;

namespace {

std::string Write(const test_support::TempDir& dir, const char* name, const std::string& content) {
  const std::string path = dir.File(name);
  std::FILE* f = std::fopen(path.c_str(), "wb");
  std::fwrite(content.data(), 1, content.size(), f);
  std::fclose(f);
  return path;
}

}  // namespace

// Every way of opening a named file refuses a named pipe that has no writer
// at once, instead of waiting for one.
TEST(RegularFile, NamedPipeIsRefusedWithoutWaiting) {
  test_support::TempDir dir("regular-file");
  const std::string fifo = dir.File("pipe.ppd");
  ASSERT_EQ(0, ::mkfifo(fifo.c_str(), 0600));
  struct Opener {
    const char* what;
    std::function<std::string()> open;  // the error text; "" when it opened
  };
  const Opener openers[] = {
      {"MappedFile", [&] {
         file::MappedFile f;
         return f.Open(fifo.c_str()) ? std::string() : f.Error();
       }},
      {"ReadRegularFile", [&] {
         std::string bytes, error;
         return file::ReadRegularFile(fifo.c_str(), bytes, error) ? std::string() : error;
       }},
      {"OpenRegularFile r+b", [&] {
         std::string error;
         std::FILE* f = file::OpenRegularFile(fifo.c_str(), "r+b", error);
         if (f) std::fclose(f);
         return f ? std::string() : error;
       }},
  };
  for (const Opener& o : openers) {
    SCOPED_TRACE(o.what);
    // Each opener runs on its own thread, so an open that blocks on the pipe shows up as a timeout
    // instead of hanging the test.
    auto result = std::async(std::launch::async, o.open);
    if (result.wait_for(10s) != std::future_status::ready) {
      // Release the blocked open by being its writer, then fail.
      int writer = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
      result.wait();
      if (writer >= 0) ::close(writer);
      ADD_FAILURE() << "opening a named pipe waited for a writer";
      continue;
    }
    const std::string error = result.get();
    EXPECT_FALSE(error.empty());
    EXPECT_NE(std::string::npos, error.find(fifo)) << error;
  }
}

TEST(RegularFile, ReadsRegularFilesAndRefusesTheRest) {
  test_support::TempDir dir("regular-file");
  const std::string content = std::string(70000, 'x') + "end";
  const std::string path = Write(dir, "a.reg", content);
  const std::string empty = Write(dir, "empty.reg", "");
  std::string bytes, error;

  ASSERT_TRUE(file::ReadRegularFile(path.c_str(), bytes, error)) << error;
  EXPECT_EQ(content, bytes);
  // The same bytes string is refilled here, so this also shows that the earlier, longer result is
  // replaced rather than appended to.
  ASSERT_TRUE(file::ReadRegularFile(path.c_str(), bytes, error, 5)) << error;
  EXPECT_EQ("xxxxx", bytes);  // a limit reads no further
  ASSERT_TRUE(file::ReadRegularFile(empty.c_str(), bytes, error)) << error;
  EXPECT_EQ("", bytes);

  struct Case {
    std::string path;
    const char* says;
  } cases[] = {
      {dir.path(), "is a folder"},
      {"/dev/null", "is not a regular file"},
      {dir.File("missing"), "open "},
  };
  // The cases are a folder, the character device /dev/null and a path that does not exist; each
  // error must contain the phrase given for its case.
  for (const Case& c : cases) {
    // Seeding bytes with text shows that a refused read clears the output instead of leaving it as
    // it was.
    bytes = "stale";
    EXPECT_FALSE(file::ReadRegularFile(c.path.c_str(), bytes, error)) << c.path;
    EXPECT_NE(std::string::npos, error.find(c.says)) << error;
    EXPECT_EQ("", bytes);
    EXPECT_EQ(nullptr, file::OpenRegularFile(c.path.c_str(), "rb", error)) << c.path;
  }

  // Writing through an opened file changes it in place.
  std::FILE* f = file::OpenRegularFile(path.c_str(), "r+b", error);
  ASSERT_NE(nullptr, f) << error;
  std::fwrite("yy", 1, 2, f);
  std::fclose(f);
  ASSERT_TRUE(file::ReadRegularFile(path.c_str(), bytes, error, 4));
  // r+b does not truncate: the first two bytes become "yy" while the rest of the content, read
  // back up to the limit of 4, keeps its x's.
  EXPECT_EQ("yyxx", bytes);
}
