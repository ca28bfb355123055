// What the colour dialog and store tests share: a registry file of their own
// in a temporary folder (also handed to child programs), the fixture PPDs,
// and reading a binary value back out of `psdriver reg export`.
#pragma once

#include <sys/wait.h>

#include <cstdio>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/registry/Registry.h"
#include "support/CompiledPpd.h"
#include "support/ShellCommand.h"
#include "support/TempDir.h"

namespace color_test {

inline const std::string kPrinterKey = "System\\CurrentControlSet\\Control\\Print\\Printers\\Farbdrucker";

inline std::string FixturePpd(const char* name) {
  return std::string(PSDLG_SOURCE_DIR) + "/tests/pages/fixtures/" + name;
}

// A compiled fixture PPD of tests/pages/fixtures, freed with the object.
class Ppd : public test_support::CompiledPpd {
 public:
  explicit Ppd(const char* name) : CompiledPpd(FixturePpd(name)) {}
};

// A fresh registry file for one test.
class TempRegistry {
 public:
  TempRegistry() : path_(dir_.File("registry.sqlite")) {
    setenv("PSDLG_REGISTRY", path_.c_str(), 1);
    platform::registry::SetRegistryDatabase(path_);
  }
  ~TempRegistry() {
    platform::registry::SetRegistryDatabase("");
    unsetenv("PSDLG_REGISTRY");
  }
  const std::string& path() const { return path_; }

 private:
  test_support::TempDir dir_;
  std::string path_;
};

// `psdriver reg export KEY` as text ("" when it fails).
inline std::string RegExport(const std::string& key) {
  platform::registry::CloseRegistryDatabase();  // the child opens its own connection
  test_support::Outcome r =
      test_support::RunShell(std::string(PSDLG_BINARY_DIR) + "/psdriver/psdriver reg export '" + key + "' 2>&1");
  return r.status == 0 ? r.out : std::string();
}

// The bytes of the hex value `"name"=hex:..` in a REGEDIT4 text; `found` tells
// whether the value was there.
inline std::vector<std::uint8_t> ExportedBinary(const std::string& text, const std::string& name, bool& found) {
  found = false;
  std::vector<std::uint8_t> bytes;
  std::string head = "\"" + name + "\"=hex:";
  size_t at = text.find("\r\n" + head);
  if (at == std::string::npos) return bytes;
  found = true;
  size_t p = at + 2 + head.size();
  while (p < text.size()) {
    char c = text[p];
    if (c == '\\') {  // continuation: skip to the next line's first hex digit
      p = text.find('\n', p);
      if (p == std::string::npos) break;
      ++p;
      while (p < text.size() && text[p] == ' ') ++p;
      continue;
    }
    if (c == '\r' || c == '\n') break;
    if (c == ',') {
      ++p;
      continue;
    }
    bytes.push_back(static_cast<std::uint8_t>(std::stoul(text.substr(p, 2), nullptr, 16)));
    p += 2;
  }
  return bytes;
}

// Builds expected layouts: little-endian words and zero-padded texts at offsets.
struct Bytes {
  std::vector<std::uint8_t> data;
  explicit Bytes(size_t size) : data(size, 0) {}
  Bytes& Word(size_t offset, int value) {
    data[offset] = static_cast<std::uint8_t>(value & 0xFF);
    data[offset + 1] = static_cast<std::uint8_t>((value >> 8) & 0xFF);
    return *this;
  }
  Bytes& Text(size_t offset, const std::string& text) {
    for (size_t i = 0; i < text.size(); ++i) data[offset + i] = static_cast<std::uint8_t>(text[i]);
    return *this;
  }
};

}  // namespace color_test
