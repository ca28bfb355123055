// Imports arbitrary bytes as a REGEDIT4 file into a registry file of this
// process, inside a transaction that is rolled back afterwards. A file that
// imports must export again to text that parses. Any crash, sanitizer
// report or broken invariant is a finding.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/registry/RegFile.h"
#include "platform/registry/Registry.h"

namespace reg = platform::registry;

namespace {

void Check(bool ok) {
  if (!ok) std::abort();
}

// A registry file of this process in the temporary folder, removed at exit.
struct Database {
  std::string path;
  Database() {
    path = (std::filesystem::temp_directory_path() / ("regfile-fuzz-" + std::to_string(::getpid()) + ".sqlite"))
               .string();
    reg::SetRegistryDatabase(path);
  }
  ~Database() {
    reg::SetRegistryDatabase("");
    std::error_code ec;
    for (const char* suffix : {"", "-wal", "-shm", "-journal"}) std::filesystem::remove(path + suffix, ec);
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static Database database;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  std::vector<reg::RegFileOp> ops;
  std::string error;
  if (!reg::ParseRegFile(bytes, ops, error)) {
    Check(ops.empty() && error.rfind("line ", 0) == 0);
    return 0;
  }
  reg::RegTransaction tx;
  Check(tx.Begin() == reg::kRegOk);
  if (reg::ApplyRegFile(ops, error) == reg::kRegOk) {
    for (const reg::RegFileOp& op : ops) {
      if (op.kind != reg::RegFileOp::Kind::SetValue) continue;
      // The key that holds a value exports, and the export parses again.
      std::string text;
      if (reg::ExportRegFile(op.key, text, error) == reg::kRegOk) {
        std::vector<reg::RegFileOp> again;
        Check(reg::ParseRegFile(text, again, error));
      }
      break;
    }
  }
  tx.Rollback();
  return 0;
}
