// Helpers for the compiler tests: compile a snippet in memory or from a
// temporary file, and own the resulting image.
#pragma once

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>

#include "ppd/PpdCompiler.h"
#include "ppd/PpdImage.h"

namespace ppdtest {

struct ImageDeleter {
  void operator()(ppd::PpdDatabase* db) const { ppd::PpdImage::Free(db); }
};
using Image = std::unique_ptr<ppd::PpdDatabase, ImageDeleter>;

// Compiles `text` as a whole PPD file; null when the compile fails.
inline Image CompileText(const std::string& text, ppd::PpdCompileReport* report = nullptr) {
  auto model = ppd::PpdCompiler::CompileBytes(
      "snippet.ppd", reinterpret_cast<const unsigned char*>(text.data()), text.size(), report);
  ppd::PpdDatabase* image = ppd::PpdCompiler::Finalise(std::move(model), report);
  if (image) {
    image->isImage = 1;
    ppd::PpdImage::Relocate(image);
  }
  return Image(image);
}

// The compile-time model of `text` (null when the compile fails).
inline std::unique_ptr<ppd::model::PpdDatabase> CompileModel(const std::string& text,
                                                             ppd::PpdCompileReport* report = nullptr) {
  return ppd::PpdCompiler::CompileBytes(
      "snippet.ppd", reinterpret_cast<const unsigned char*>(text.data()), text.size(), report);
}

// A file in a fresh temporary folder, removed with the object.
class TempFile {
 public:
  explicit TempFile(const std::string& content, const std::string& name = "test.ppd") {
    char pattern[] = "/tmp/ppdtest-XXXXXX";
    dir_ = mkdtemp(pattern);
    path_ = dir_ + "/" + name;
    Write(content);
  }
  ~TempFile() {
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  void Write(const std::string& content) const {
    std::ofstream(path_, std::ios::binary | std::ios::trunc) << content;
  }
  const std::string& path() const { return path_; }
  const std::string& dir() const { return dir_; }

 private:
  std::string dir_, path_;
};

inline std::string Fixture(const char* name) {
  return std::string(PSDLG_SOURCE_DIR) + "/tests/ppd/fixtures/" + name;
}

}  // namespace ppdtest
