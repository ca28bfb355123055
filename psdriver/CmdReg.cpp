// psdriver reg import|export|show: REGEDIT4 files in and out of the registry,
// and a readable listing of one key.
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/file/RegularFile.h"
#include "platform/file/ReplaceFile.h"
#include "platform/registry/RegFile.h"
#include "platform/registry/Registry.h"
#include "platform/text/Cp1252.h"
#include "psdriver/Command.h"

namespace psdriver {
namespace {

namespace reg = platform::registry;
using platform::text::Cp1252ToUtf8;

// Reports an operational failure with exit 1, unlike UsageError, which returns 2 for bad
// arguments.
int Fail(const std::string& message) {
  std::fprintf(stderr, "psdriver reg: %s\n", message.c_str());
  return kExitFailed;
}

// Key paths on the command line are UTF-8; the registry holds Windows-1252.
bool KeyArg(const std::string& arg, std::string& key) {
  // Returns false only when the UTF-8 argument cannot be converted to Windows-1252.
  if (!platform::text::Utf8ToCp1252(arg, key)) return false;
  // The root prefix is stripped from the converted bytes. Show adds "HKEY_LOCAL_MACHINE" back
  // itself when it prints the key.
  key = std::string(reg::StripRootPrefix(key));
  return true;
}

int Import(const Args& args) {
  if (args.size() != 2) return UsageError("usage: reg import FILE");
  std::string bytes, error;
  if (!platform::file::ReadRegularFile(args[1].c_str(), bytes, error)) return Fail("cannot read the file: " + error);
  // Any result other than kRegOk counts as failure and is reported with the importer's error text.
  if (reg::ImportRegFile(bytes, error) != reg::kRegOk) return Fail(args[1] + ": " + error + "; nothing imported");
  return kExitOk;
}

int Export(const Args& args) {
  if (args.size() != 2 && args.size() != 3) return UsageError("usage: reg export KEY [FILE]");
  std::string key, text, error;
  if (!KeyArg(args[1], key)) return UsageError("key path is not Windows-1252 text");
  if (reg::ExportRegFile(key, text, error) != reg::kRegOk) return Fail(error);
  if (args.size() == 2) {
    std::fwrite(text.data(), 1, text.size(), stdout);
    return kExitOk;
  }
  // With FILE given, the text goes to FILE.tmp first and ReplaceFile then puts it in place. An
  // existing FILE therefore stays as it was when the write fails.
  std::string tmp = args[2] + ".tmp";
  {
    // The stream lives in its own block, so it is closed before ReplaceFile touches the temporary
    // file.
    std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    if (!out.flush()) return Fail("cannot write " + tmp);
  }
  if (std::string failure; !platform::file::ReplaceFile(tmp, args[2], failure)) return Fail(failure);
  return kExitOk;
}

std::string TypeName(uint32_t type) {
  switch (type) {
    case reg::kRegSz: return "REG_SZ";
    case reg::kRegExpandSz: return "REG_EXPAND_SZ";
    case reg::kRegBinary: return "REG_BINARY";
    case reg::kRegDword: return "REG_DWORD";
    case reg::kRegMultiSz: return "REG_MULTI_SZ";
    // Unknown types print as their number, e.g. "type 11".
    default: return "type " + std::to_string(type);
  }
}

// Dumps the data in rows of 16 bytes: a hex offset, the bytes in hex, then ASCII with
// non-printable bytes shown as '.'.
void PrintHex(const std::string& data) {
  for (size_t i = 0; i < data.size(); i += 16) {
    std::printf("    %04zx ", i);
    std::string ascii;
    for (size_t j = i; j < i + 16 && j < data.size(); ++j) {
      unsigned char c = static_cast<unsigned char>(data[j]);
      std::printf(" %02x", c);
      ascii.push_back(c >= 0x20 && c < 0x7f ? static_cast<char>(c) : '.');
    }
    // Pads a short last row by three spaces per missing byte, so the ASCII column lines up. For 20
    // bytes, the second row holds 4 bytes and gets 3*12 = 36 spaces.
    std::printf("%*s  %s\n", static_cast<int>(3 * (16 - std::min<size_t>(16, data.size() - i))), "", ascii.c_str());
  }
}

int Show(const Args& args) {
  if (args.size() != 2) return UsageError("usage: reg show KEY");
  std::string path;
  if (!KeyArg(args[1], path)) return UsageError("key path is not Windows-1252 text");
  reg::RegKey key;
  // The key is opened read-only. On failure the message shows the path converted back to UTF-8.
  reg::RegResult r = key.Open(path, reg::RegAccess::Read);
  if (r != reg::kRegOk) {
    std::string message = "cannot open HKEY_LOCAL_MACHINE";
    if (!path.empty()) {
      message += '\\';
      message += Cp1252ToUtf8(path);
    }
    message += ": ";
    message += reg::RegResultText(r);
    return Fail(message);
  }
  // The key as it was created, whatever case the user typed.
  path = reg::StoredKeyPath(path);
  std::printf("[HKEY_LOCAL_MACHINE%s%s]\n", path.empty() ? "" : "\\", Cp1252ToUtf8(path).c_str());
  std::vector<reg::RegValue> values;
  r = key.ListValues(values);
  if (r != reg::kRegOk) return Fail("cannot read the values: " + reg::RegResultText(r));
  for (const reg::RegValue& v : values) {
    std::string name = v.name.empty() ? "(default)" : "\"" + Cp1252ToUtf8(v.name) + "\"";
    std::printf("  %s %s", name.c_str(), TypeName(v.type).c_str());
    // A string prints as text only when it ends in one NUL and has no other. "ab\0" prints "ab",
    // while "ab" or "a\0b\0" falls through to the hex dump.
    if ((v.type == reg::kRegSz || v.type == reg::kRegExpandSz) && !v.data.empty() && v.data.back() == '\0' &&
        v.data.find('\0') == v.data.size() - 1) {
      std::printf(" \"%s\"\n", Cp1252ToUtf8(v.data.substr(0, v.data.size() - 1)).c_str());
    } else if (v.type == reg::kRegDword && v.data.size() == 4) {
      const auto* b = reinterpret_cast<const unsigned char*>(v.data.data());
      // DWORDs are little-endian: bytes 2c 01 00 00 give 0x0000012c (300). b[3] is widened first,
      // so the shift by 24 stays unsigned.
      uint32_t d = b[0] | (b[1] << 8) | (b[2] << 16) | (static_cast<uint32_t>(b[3]) << 24);
      std::printf(" 0x%08x (%u)\n", d, d);
    } else if (v.type == reg::kRegMultiSz) {
      std::printf(" (%zu bytes)\n", v.data.size());
      size_t start = 0;
      while (start < v.data.size()) {
        size_t nul = v.data.find('\0', start);
        if (nul == std::string::npos) nul = v.data.size();
        if (nul == start) break;
        std::printf("    \"%s\"\n", Cp1252ToUtf8(v.data.substr(start, nul - start)).c_str());
        start = nul + 1;
      }
    } else {
      std::printf(" (%zu bytes)\n", v.data.size());
      PrintHex(v.data);
    }
  }
  std::string sub;
  // Indexes rise until EnumKey returns anything other than kRegOk, so an error ends the list the
  // same way the last subkey does.
  for (uint32_t i = 0; key.EnumKey(i, sub) == reg::kRegOk; ++i) std::printf("  [%s]\n", Cp1252ToUtf8(sub).c_str());
  return kExitOk;
}

// Each sub-command receives all the words, with its own name in args[0], so the counts they check
// include that name.
int Reg(const Args& args) {
  if (args.empty()) return UsageError("usage: reg import FILE | reg export KEY [FILE] | reg show KEY");
  if (args[0] == "import") return Import(args);
  if (args[0] == "export") return Export(args);
  if (args[0] == "show") return Show(args);
  return UsageError("unknown reg sub-command '" + args[0] + "'");
}

}  // namespace

PSDRIVER_COMMAND("reg", "reg import FILE | reg export KEY [FILE] | reg show KEY", Reg);

}  // namespace psdriver
