// A compiled PPD for a test, released when the fixture goes, and where the
// tests find their PPD files.
#pragma once

#include <string>

#include "ppd/PpdCompiler.h"
#include "ppd/PpdImage.h"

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

// A fixture of the app tests (tests/app/fixtures).
inline std::string Fixture(const std::string& name) { return std::string(PSDLG_SOURCE_DIR) + "/tests/app/fixtures/" + name; }
// One of the example PPDs (examples/).
inline std::string Example(const std::string& name) { return std::string(PSDLG_SOURCE_DIR) + "/examples/" + name; }

}  // namespace test_support
