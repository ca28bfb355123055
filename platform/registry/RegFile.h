// REGEDIT4 registry files: reading them into the registry and writing keys
// out as text, so that printers, profiles and tables can be seeded and
// inspected by hand.
//
// Accepted input:
//   REGEDIT4                                     first non-empty line
//   [HKEY_LOCAL_MACHINE\Key\Path]                a key, created when missing
//   [-HKEY_LOCAL_MACHINE\Key\Path]               deletes a key and all below it
//   "name"="text"   @="text"                     REG_SZ (\\ and \" escaped)
//   "name"=dword:0000000a                        REG_DWORD (1 to 8 hex digits)
//   "name"=hex:01,02,..                          REG_BINARY
//   "name"=hex(N):..                             type N (hex(7) REG_MULTI_SZ)
//   "name"=-                                     deletes the value
//   ; comment
// A line ending in a backslash (outside quotes) continues on the next line.
// The file is Windows-1252, or UTF-8 when it starts with a byte-order mark.
// Only HKEY_LOCAL_MACHINE is known.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/registry/Registry.h"

namespace platform::registry {

// One change a file asks for.
struct RegFileOp {
  enum class Kind { CreateKey, DeleteKey, SetValue, DeleteValue };
  Kind kind = Kind::CreateKey;
  int line = 0;        // line of the file it comes from (1-based)
  std::string key;     // key path below HKEY_LOCAL_MACHINE (Windows-1252)
  std::string name;    // value name ("" = default value)
  uint32_t type = 0;   // value type for SetValue
  std::string data;    // value bytes for SetValue
};

// Parses a whole file. On a syntax error returns false with `error` naming
// the line ("line 7: ...") and leaves `ops` empty.
bool ParseRegFile(std::string_view bytes, std::vector<RegFileOp>& ops, std::string& error);

// Applies parsed changes in one transaction: all of them or none.
// Returns kRegOk, or the first failure with `error` naming its line.
RegResult ApplyRegFile(const std::vector<RegFileOp>& ops, std::string& error);

// Parse and apply; nothing is imported when either fails.
RegResult ImportRegFile(std::string_view bytes, std::string& error);

// Writes `keyPath` (below HKEY_LOCAL_MACHINE; a leading "HKEY_LOCAL_MACHINE\"
// is accepted) with its values and sub-keys as REGEDIT4 text in
// Windows-1252 with CRLF line ends. Values keep their order; sub-keys follow
// their parent, sorted.
RegResult ExportRegFile(std::string_view keyPath, std::string& out, std::string& error);

// A key path below HKEY_LOCAL_MACHINE with each name as the key was created
// (names compare without regard to case); names past the first that does
// not exist keep the caller's text.
std::string StoredKeyPath(std::string_view keyPath);

// Strips an optional "HKEY_LOCAL_MACHINE\" (or "HKLM\") prefix from a key path.
std::string_view StripRootPrefix(std::string_view keyPath);

}  // namespace platform::registry
