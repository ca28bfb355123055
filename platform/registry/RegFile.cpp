// REGEDIT4 reading and writing (format in RegFile.h).
#include "platform/registry/RegFile.h"

#include <cstdio>

#include "platform/text/Cp1252.h"

namespace platform::registry {

namespace {

constexpr std::string_view kRoot = "HKEY_LOCAL_MACHINE";
constexpr size_t kWrapColumn = 76;  // hex lines are wrapped before this column

// One logical line: the trimmed physical lines joined with their continuation backslashes removed,
// plus where each physical line's part begins, so errors can name the physical line.
struct Line {
  int number;        // first physical line (1-based)
  std::string text;  // logical line, continuations joined
  // Where each continuation starts in `text`, with its physical line.
  std::vector<std::pair<size_t, int>> continuations;

  // The physical line that holds the character at `p` (a pointer into text).
  int NumberAt(const char* p) const {
    int n = number;
    if (!p) return n;
    const size_t offset = static_cast<size_t>(p - text.data());
    for (const auto& [start, line] : continuations)
      if (offset >= start) n = line;
    return n;
  }
};

// Also strips '\r', so files with CRLF line ends read the same as LF.
std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

// True when the line ends in a backslash that is not inside a quoted text.
bool EndsWithContinuation(std::string_view s) {
  // Tracks quotes and skips the character after each backslash inside a quote, so an escaped quote
  // does not flip the state; a final backslash counts only when no quote is open.
  if (s.empty() || s.back() != '\\') return false;
  bool inQuote = false;
  for (size_t i = 0; i < s.size(); ++i) {
    if (inQuote && s[i] == '\\' && i + 1 < s.size()) {
      ++i;
      continue;
    }
    if (s[i] == '"') inQuote = !inQuote;
  }
  return !inQuote;
}

std::string LineError(int line, const std::string& message) { return "line " + std::to_string(line) + ": " + message; }

bool StartsWithNoCase(std::string_view s, std::string_view prefix) {
  return s.size() >= prefix.size() && text::EqualNoCase1252(s.substr(0, prefix.size()), prefix);
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Reads a quoted text at s[pos] == '"'; pos ends after the closing quote.
bool ReadQuoted(std::string_view s, size_t& pos, std::string& out, std::string& why) {
  out.clear();
  ++pos;
  while (pos < s.size()) {
    char c = s[pos++];
    if (c == '"') return true;
    if (c == '\\') {
      if (pos >= s.size()) break;
      char e = s[pos++];
      if (e != '\\' && e != '"') {
        why = std::string("unknown escape \\") + e + " in a quoted text";
        return false;
      }
      out.push_back(e);
    } else {
      out.push_back(c);
    }
  }
  why = "quoted text is not closed";
  return false;
}

bool ParseHexBytes(std::string_view s, std::string& out, std::string& why, const char*& at) {
  // Each comma-separated item must be exactly two hex digits, so "1" or "001" fails. An empty list
  // gives no bytes, and a trailing comma yields an empty item that fails.
  out.clear();
  s = Trim(s);
  if (s.empty()) return true;
  size_t start = 0;
  while (true) {
    size_t comma = s.find(',', start);
    std::string_view item = Trim(s.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start));
    if (item.size() != 2 || HexDigit(item[0]) < 0 || HexDigit(item[1]) < 0) {
      why = "bad hex byte \"" + std::string(item) + "\"";
      at = item.empty() ? item.data() - 1 : item.data();  // a missing byte: where its comma stands
      return false;
    }
    out.push_back(static_cast<char>(HexDigit(item[0]) * 16 + HexDigit(item[1])));
    if (comma == std::string_view::npos) return true;
    start = comma + 1;
  }
}

// Parses the part after "=" of a value line into op (SetValue/DeleteValue).
// A bad hex byte sets `at` to where it stands.
bool ParseData(std::string_view v, RegFileOp& op, std::string& why, const char*& at) {
  // A lone '-' deletes the value. A quoted text becomes kRegSz with one NUL appended, so "ab"
  // stores 3 bytes.
  v = Trim(v);
  if (v == "-") {
    op.kind = RegFileOp::Kind::DeleteValue;
    return true;
  }
  op.kind = RegFileOp::Kind::SetValue;
  if (!v.empty() && v.front() == '"') {
    size_t pos = 0;
    std::string text;
    if (!ReadQuoted(v, pos, text, why)) return false;
    if (!Trim(v.substr(pos)).empty()) {
      why = "unexpected text after the closing quote";
      return false;
    }
    op.type = kRegSz;
    op.data = text;
    op.data.push_back('\0');
    return true;
  }
  // dword: takes 1 to 8 hex digits, stored little-endian: dword:12345678 becomes the bytes 78 56
  // 34 12.
  if (StartsWithNoCase(v, "dword:")) {
    std::string_view digits = v.substr(6);
    if (digits.empty() || digits.size() > 8) {
      why = "dword needs 1 to 8 hex digits";
      return false;
    }
    uint32_t value = 0;
    for (char c : digits) {
      if (HexDigit(c) < 0) {
        why = "bad hex digit in dword";
        return false;
      }
      value = value * 16 + static_cast<uint32_t>(HexDigit(c));
    }
    op.type = kRegDword;
    op.data = {static_cast<char>(value), static_cast<char>(value >> 8), static_cast<char>(value >> 16),
               static_cast<char>(value >> 24)};
    return true;
  }
  if (StartsWithNoCase(v, "hex")) {
    std::string_view rest = v.substr(3);
    uint32_t type = kRegBinary;
    // hex(...) takes 1 to 8 hex digits as the type, so close must be 2 to 9; for example, hex(a):
    // gives type 10. Plain hex: means kRegBinary.
    if (!rest.empty() && rest.front() == '(') {
      size_t close = rest.find(')');
      if (close == std::string_view::npos || close == 1 || close > 9) {
        why = "bad hex(type)";
        return false;
      }
      type = 0;
      for (char c : rest.substr(1, close - 1)) {
        if (HexDigit(c) < 0) {
          why = "bad hex(type)";
          return false;
        }
        type = type * 16 + static_cast<uint32_t>(HexDigit(c));
      }
      rest = rest.substr(close + 1);
    }
    if (rest.empty() || rest.front() != ':') {
      why = "expected ':' after hex";
      return false;
    }
    op.type = type;
    return ParseHexBytes(rest.substr(1), op.data, why, at);
  }
  why = "unknown value data (expected \"text\", dword:, hex: or -)";
  return false;
}

// Splits the file into logical lines, converting UTF-8 with a byte-order
// mark to Windows-1252.
bool SplitLines(std::string_view bytes, std::vector<Line>& lines, std::string& error) {
  // Only a byte-order mark makes the file UTF-8; without one the bytes are taken as Windows-1252
  // unchanged.
  bool utf8 = bytes.substr(0, 3) == "\xEF\xBB\xBF";
  if (utf8) bytes.remove_prefix(3);
  int number = 0;
  size_t start = 0;
  // open points into lines. It is set only right after push_back, and lines does not grow while it
  // is set, so the pointer stays valid.
  Line* open = nullptr;  // a logical line waiting for its continuation
  // The <= test together with the break below reads the last line even without a final newline; a
  // file ending in a newline gets one extra empty line.
  while (start <= bytes.size()) {
    size_t end = bytes.find('\n', start);
    std::string_view raw = bytes.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
    ++number;
    std::string text;
    if (utf8) {
      if (!text::Utf8ToCp1252(raw, text)) {
        error = LineError(number, "text is not valid UTF-8 or has a character outside Windows-1252");
        return false;
      }
    } else {
      text.assign(raw);
    }
    std::string_view t = Trim(text);
    if (open) {
      // The trimmed continuation is joined directly, and its start offset and physical line are
      // recorded for NumberAt.
      open->continuations.emplace_back(open->text.size(), number);
      open->text += std::string(t);
    } else {
      lines.push_back(Line{number, std::string(t), {}});
      open = &lines.back();
    }
    // A comment ends on its own line, whatever its last character.
    const bool comment = open->continuations.empty() && !open->text.empty() && open->text.front() == ';';
    if (!comment && EndsWithContinuation(open->text)) {
      open->text.pop_back();
    } else {
      open = nullptr;
    }
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  // A continuation on the last line has nothing left to join.
  if (open) {
    error = LineError(open->number, "line continues past the end of the file");
    return false;
  }
  return true;
}

// Inverse of ReadQuoted: only backslash and quote are escaped.
std::string EscapeQuoted(std::string_view s) {
  std::string out = "\"";
  for (char c : s) {
    if (c == '\\' || c == '"') out.push_back('\\');
    out.push_back(c);
  }
  out.push_back('"');
  return out;
}

// A REG_SZ that reads back the same from "text": one NUL at the end, none
// inside, no line breaks.
bool IsPlainText(std::string_view data) {
  // For example, "a\nb\0", or text with no final NUL, fails this test, and AppendValue then writes
  // it as hex(type) bytes, which parse back exactly.
  if (data.empty() || data.back() != '\0') return false;
  data.remove_suffix(1);
  return data.find_first_of(std::string_view("\0\r\n", 3)) == std::string_view::npos;
}

void AppendHex(std::string& out, std::string_view prefix, std::string_view data) {
  out += prefix;
  size_t column = prefix.size();
  char buf[4];
  for (size_t i = 0; i < data.size(); ++i) {
    std::snprintf(buf, sizeof buf, "%02x", static_cast<unsigned char>(data[i]));
    out += buf;
    column += 2;
    if (i + 1 < data.size()) {
      out.push_back(',');
      ++column;
      if (column >= kWrapColumn) {
        out += "\\\r\n  ";
        column = 2;
      }
    }
  }
  out += "\r\n";
}

void AppendValue(std::string& out, const RegValue& v) {
  // An empty name is the default value, written as @. Text is quoted only when IsPlainText holds,
  // and a dword is used only at exactly 4 bytes; anything else falls back to hex: or hex(type) so
  // it reads back unchanged.
  std::string prefix = v.name.empty() ? "@=" : EscapeQuoted(v.name) + "=";
  if (v.type == kRegSz && IsPlainText(v.data)) {
    out += prefix + EscapeQuoted(std::string_view(v.data).substr(0, v.data.size() - 1)) + "\r\n";
  } else if (v.type == kRegDword && v.data.size() == 4) {
    const auto* b = reinterpret_cast<const unsigned char*>(v.data.data());
    char buf[16];
    // b[3] is widened to unsigned before the 24-bit shift, so a high byte above 0x7f does not
    // overflow int.
    std::snprintf(buf, sizeof buf, "dword:%08x", b[0] | (b[1] << 8) | (b[2] << 16) | (static_cast<unsigned>(b[3]) << 24));
    out += prefix + buf + "\r\n";
  } else if (v.type == kRegBinary) {
    AppendHex(out, prefix + "hex:", v.data);
  } else {
    char buf[24];
    std::snprintf(buf, sizeof buf, "hex(%x):", v.type);
    AppendHex(out, prefix + buf, v.data);
  }
}

RegResult ExportKey(const RegKey& key, const std::string& path, std::string& out, std::string& error) {
  // Writes the section line, the values and a blank line, then each sub-key recursively in
  // enumeration order. Sub-key paths join the enumerated names, so their stored case is kept. The
  // first error stops the export and leaves out partly written.
  out += "[" + std::string(kRoot) + (path.empty() ? "" : "\\" + path) + "]\r\n";
  std::vector<RegValue> values;
  RegResult r = key.ListValues(values);
  if (r != kRegOk) {
    error = "cannot read the values of " + path + ": " + RegResultText(r);
    return r;
  }
  for (const RegValue& v : values) AppendValue(out, v);
  out += "\r\n";
  std::string name;
  for (uint32_t i = 0;; ++i) {
    r = key.EnumKey(i, name);
    if (r == kRegNoMoreItems) break;
    if (r != kRegOk) {
      error = "cannot list the sub-keys of " + path + ": " + RegResultText(r);
      return r;
    }
    RegKey sub;
    r = sub.Open(key, name, RegAccess::Read);
    if (r != kRegOk) {
      error = "cannot open " + path + "\\" + name + ": " + RegResultText(r);
      return r;
    }
    r = ExportKey(sub, path.empty() ? name : path + "\\" + name, out, error);
    if (r != kRegOk) return r;
  }
  return kRegOk;
}

}  // namespace

// The match ignores case, and the root must be followed by a backslash or the end. So HKLM\App
// gives App, hklm gives an empty path, and HKLMX is returned unchanged.
std::string_view StripRootPrefix(std::string_view keyPath) {
  for (std::string_view root : {kRoot, std::string_view("HKLM")}) {
    if (StartsWithNoCase(keyPath, root) &&
        (keyPath.size() == root.size() || keyPath[root.size()] == '\\')) {
      keyPath.remove_prefix(root.size());
      if (!keyPath.empty()) keyPath.remove_prefix(1);
      return keyPath;
    }
  }
  return keyPath;
}

bool ParseRegFile(std::string_view bytes, std::vector<RegFileOp>& ops, std::string& error) {
  // ops is cleared first and filled only on success, so a failed parse leaves it empty. Blank and
  // ';' lines are skipped anywhere; the first other line must be exactly REGEDIT4, case included.
  ops.clear();
  std::vector<Line> lines;
  if (!SplitLines(bytes, lines, error)) return false;
  std::vector<RegFileOp> out;
  bool header = false;
  bool inKey = false;       // a section that creates a key is open
  bool inDeleted = false;   // a section that deletes a key is open
  std::string key;
  auto fail = [&](int line, const std::string& message) {
    error = LineError(line, message);
    return false;
  };
  for (const Line& line : lines) {
    std::string_view t = line.text;
    if (t.empty() || t.front() == ';') continue;
    if (!header) {
      if (t != "REGEDIT4") return fail(line.number, "the file must start with REGEDIT4");
      header = true;
      continue;
    }
    // [path] opens a section that creates the key, and [-path] one that deletes it. The path must
    // spell out HKEY_LOCAL_MACHINE; HKLM is refused here.
    if (t.front() == '[') {
      if (t.back() != ']') return fail(line.number, "key line must end with ']'");
      std::string_view path = t.substr(1, t.size() - 2);
      bool remove = !path.empty() && path.front() == '-';
      if (remove) path.remove_prefix(1);
      if (!(StartsWithNoCase(path, kRoot) && (path.size() == kRoot.size() || path[kRoot.size()] == '\\'))) {
        return fail(line.number, "only keys below HKEY_LOCAL_MACHINE can be imported");
      }
      path = StripRootPrefix(path);
      std::vector<std::string_view> parts;
      // One trailing backslash is dropped; a leading or doubled one would make an empty name, as
      // in [HKEY_LOCAL_MACHINE\A\\B].
      if (!path.empty() && path.back() == '\\') path.remove_suffix(1);
      if (path.find("\\\\") != std::string_view::npos || (!path.empty() && path.front() == '\\')) {
        return fail(line.number, "empty name in key path");
      }
      if (remove && path.empty()) return fail(line.number, "HKEY_LOCAL_MACHINE itself cannot be deleted");
      key = std::string(path);
      RegFileOp op;
      op.kind = remove ? RegFileOp::Kind::DeleteKey : RegFileOp::Kind::CreateKey;
      op.line = line.number;
      op.key = key;
      out.push_back(std::move(op));
      // Value lines that follow belong to key until the next section line.
      inKey = !remove;
      inDeleted = remove;
      continue;
    }
    if (t.front() == '"' || t.front() == '@') {
      if (inDeleted) return fail(line.number, "value in a section that deletes its key");
      if (!inKey) return fail(line.number, "value before the first [key] line");
      RegFileOp op;
      op.line = line.number;
      op.key = key;
      size_t pos = 0;
      std::string why;
      // @ names the default value, which leaves op.name empty; blanks are allowed before '='.
      if (t.front() == '@') {
        pos = 1;
      } else if (!ReadQuoted(t, pos, op.name, why)) {
        return fail(line.number, why);
      }
      while (pos < t.size() && (t[pos] == ' ' || t[pos] == '\t')) ++pos;
      if (pos >= t.size() || t[pos] != '=') return fail(line.number, "expected '=' after the value name");
      const char* at = nullptr;
      // A bad hex byte on a continuation line is reported at that physical line.
      if (!ParseData(t.substr(pos + 1), op, why, at)) return fail(line.NumberAt(at), why);
      out.push_back(std::move(op));
      continue;
    }
    return fail(line.number, "unexpected text \"" + std::string(t.substr(0, 40)) + "\"");
  }
  // An empty or comment-only file never reaches its header.
  if (!header) return fail(1, "the file must start with REGEDIT4");
  ops = std::move(out);
  return true;
}

RegResult ApplyRegFile(const std::vector<RegFileOp>& ops, std::string& error) {
  // Every operation runs in one RegTransaction, and any early return leaves it uncommitted. key
  // carries the most recently created section to the value operations after it.
  RegTransaction tx;
  RegResult r = tx.Begin();
  if (r != kRegOk) {
    error = "cannot start the import: " + RegResultText(r) + (RegLastError().empty() ? "" : ": " + RegLastError());
    return r;
  }
  RegKey key;
  for (const RegFileOp& op : ops) {
    const char* what = "";
    switch (op.kind) {
      case RegFileOp::Kind::CreateKey:
        what = "cannot create the key";
        r = key.Create(op.key);
        break;
      case RegFileOp::Kind::DeleteKey:
        what = "cannot delete the key";
        // Closing key first means no handle from an earlier section stays open on a tree that may
        // be removed; value operations never follow a delete section, because ParseRegFile refuses
        // them.
        key.Close();
        r = DeleteKeyTree(op.key);
        if (r == kRegNotFound) r = kRegOk;  // deleting what is not there is no failure
        break;
      case RegFileOp::Kind::SetValue:
        what = "cannot set the value";
        r = key.SetValue(op.name, op.type, op.data.data(), static_cast<uint32_t>(op.data.size()));
        break;
      case RegFileOp::Kind::DeleteValue:
        what = "cannot delete the value";
        r = key.DeleteValue(op.name);
        if (r == kRegNotFound) r = kRegOk;
        break;
    }
    if (r != kRegOk) {
      error = LineError(op.line, std::string(what) + ": " + RegResultText(r)) +
              (RegLastError().empty() ? "" : " (" + RegLastError() + ")");
      return r;  // tx rolls back
    }
  }
  r = tx.Commit();
  if (r != kRegOk) error = "cannot commit the import: " + RegResultText(r) + " " + RegLastError();
  return r;
}

RegResult ImportRegFile(std::string_view bytes, std::string& error) {
  std::vector<RegFileOp> ops;
  // Nothing is applied unless the whole file parses, so a syntax error anywhere leaves the
  // registry untouched.
  if (!ParseRegFile(bytes, ops, error)) return kRegInvalidParameter;
  return ApplyRegFile(ops, error);
}

std::string StoredKeyPath(std::string_view keyPath) {
  // Walks down from the root and replaces each part with the first sub-key name that matches it,
  // ignoring case; once a part cannot be opened, the rest is kept as typed. For example, with a
  // stored key App\Data, app\data\x gives App\Data\x when x does not exist.
  const std::string path(keyPath);
  std::string stored;
  RegKey walk;
  bool found = walk.Open("", RegAccess::Read) == kRegOk;
  size_t start = 0;
  while (start < path.size()) {
    size_t end = path.find('\\', start);
    if (end == std::string::npos) end = path.size();
    std::string part = path.substr(start, end - start), name;
    if (found) {
      for (uint32_t i = 0; walk.EnumKey(i, name) == kRegOk; ++i) {
        if (text::EqualNoCase1252(name, part)) {
          part = name;
          break;
        }
      }
      RegKey next;
      found = next.Open(walk, part, RegAccess::Read) == kRegOk;
      if (found) walk = std::move(next);
    }
    stored += (stored.empty() ? "" : "\\") + part;
    start = end + 1;
  }
  return stored;
}

RegResult ExportRegFile(std::string_view keyPath, std::string& out, std::string& error) {
  std::string path(StripRootPrefix(keyPath));
  while (!path.empty() && path.back() == '\\') path.pop_back();
  RegKey key;
  RegResult r = key.Open(path, RegAccess::Read);
  if (r != kRegOk) {
    error = "cannot open HKEY_LOCAL_MACHINE\\" + path + ": " + RegResultText(r) +
            (RegLastError().empty() ? "" : " (" + RegLastError() + ")");
    return r;
  }
  // Section lines show the names as they were created, whatever case the
  // caller typed.
  const std::string stored = StoredKeyPath(path);
  out = "REGEDIT4\r\n\r\n";
  return ExportKey(key, stored, out, error);
}

}  // namespace platform::registry
