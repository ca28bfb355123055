// A compiled PPD for a test, released when the fixture goes, and where the
// tests find their PPD files.
#pragma once

#include <fstream>
#include <optional>
#include <string>

#include "ppd/PpdCompiler.h"
#include "ppd/PpdImage.h"
#include "support/TempDir.h"

namespace test_support {

class CompiledPpd {
 public:
  explicit CompiledPpd(const std::string& path) : db_(ppd::PpdCompiler::Build(path.c_str())) {}
  ~CompiledPpd() { ppd::PpdImage::Free(db_); }
  CompiledPpd(const CompiledPpd&) = delete;
  CompiledPpd& operator=(const CompiledPpd&) = delete;
  const ppd::PpdDatabase* get() const { return db_; }

 private:
  ppd::PpdDatabase* db_;
};

// Compiles PPD text (after a minimal header with `encoding` as its
// LanguageEncoding) written to a temporary file.
class InlinePpd {
 public:
  explicit InlinePpd(const std::string& body, const std::string& encoding = "WindowsANSI") {
    std::string path = dir_.File("test.ppd");
    std::ofstream(path, std::ios::binary) << "*PPD-Adobe: \"4.3\"\n*FormatVersion: \"4.3\"\n"
                                             "*LanguageEncoding: "
                                          << encoding << "\n*NickName: \"Reset Test\"\n"
                                          << body;
    ppd_.emplace(path);
  }
  const ppd::PpdDatabase* get() const { return ppd_->get(); }

 private:
  TempDir dir_{"psdlg-inline-ppd"};
  std::optional<CompiledPpd> ppd_;
};

// A fixture of the app tests (tests/app/fixtures).
inline std::string Fixture(const std::string& name) { return std::string(PSDLG_SOURCE_DIR) + "/tests/app/fixtures/" + name; }
// One of the example PPDs (examples/).
inline std::string Example(const std::string& name) { return std::string(PSDLG_SOURCE_DIR) + "/examples/" + name; }

}  // namespace test_support
