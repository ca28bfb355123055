#include "model/FontSubstitutionTable.h"

#include <cstdint>

#include "model/PrinterKey.h"
#include "platform/registry/Registry.h"

namespace model {
namespace {

namespace reg = platform::registry;

constexpr const char* kFontSubValue = "FontSub";
constexpr const char* kDefaultFontSubValue = "DfltFontSub";
constexpr const char* kResidentFontsValue = "RESFONT";

// The text that starts at `pos`: up to its NUL, or to the end of the data.
// `pos` moves past the NUL.
std::string_view NextText(std::string_view bytes, size_t& pos) {
  size_t end = bytes.find('\0', pos);
  if (end == std::string_view::npos) end = bytes.size();
  std::string_view text = bytes.substr(pos, end - pos);
  pos = end + 1;
  return text;
}

// Opens (or with `create` creates) the printer's PrinterDriverData key.
// False when it cannot, or when the printer name names no key of its own.
bool OpenDriverDataKey(reg::RegKey& key, std::string_view printerName, reg::RegAccess access, bool create) {
  const std::string path = PrinterDriverDataKey(printerName);
  if (path.empty()) return false;
  return (create ? key.Create(path, access) : key.Open(path, access)) == reg::kRegOk;
}

// A value of the printer's key whatever its type; false when the key or the
// value cannot be read.
bool ReadPrinterValue(std::string_view printerName, const char* name, std::string& data) {
  reg::RegKey key;
  if (!OpenDriverDataKey(key, printerName, reg::RegAccess::Read, false)) return false;
  std::uint32_t type = 0;
  return key.QueryValue(name, type, data) == reg::kRegOk;
}

}  // namespace

FontSubstitutionTable FontSubstitutionTable::FromBytes(std::string_view bytes) {
  FontSubstitutionTable table;
  size_t pos = 0;
  while (pos < bytes.size()) {
    std::string_view systemFont = NextText(bytes, pos);
    if (systemFont.empty()) break;  // the final empty text
    if (pos >= bytes.size()) break;  // no replacement follows: the pair is incomplete
    std::string_view replacement = NextText(bytes, pos);
    table.pairs_.push_back({std::string(systemFont), std::string(replacement)});
  }
  return table;
}

std::string FontSubstitutionTable::ToBytes() const {
  std::string bytes;
  for (const Pair& pair : pairs_) {
    bytes.append(pair.systemFont).push_back('\0');
    bytes.append(pair.replacement).push_back('\0');
  }
  bytes.push_back('\0');
  return bytes;
}

const std::string* FontSubstitutionTable::Find(std::string_view systemFont) const {
  for (const Pair& pair : pairs_)
    if (pair.systemFont == systemFont) return &pair.replacement;
  return nullptr;
}

void FontSubstitutionTable::Set(std::string_view systemFont, std::string_view replacement) {
  for (Pair& pair : pairs_) {
    if (pair.systemFont == systemFont) {
      pair.replacement = replacement;
      return;
    }
  }
  pairs_.push_back({std::string(systemFont), std::string(replacement)});
}

std::string PrinterDriverDataKey(std::string_view printerName) {
  return model::PrinterSubKey(printerName, "\\PrinterDriverData");
}

bool ReadFontSubstitution(std::string_view printerName, FontSubstitutionTable& table) {
  std::string data;
  if (!ReadPrinterValue(printerName, kFontSubValue, data)) return false;
  table = FontSubstitutionTable::FromBytes(data);
  return true;
}

bool WriteFontSubstitution(std::string_view printerName, const FontSubstitutionTable& table) {
  reg::RegKey key;
  if (!OpenDriverDataKey(key, printerName, reg::RegAccess::Full, true)) return false;
  return key.SetBinary(kFontSubValue, table.ToBytes()) == reg::kRegOk;
}

bool CopyDefaultFontSubstitution(std::string_view printerName) {
  reg::RegKey key;
  if (!OpenDriverDataKey(key, printerName, reg::RegAccess::Full, false)) return false;
  std::uint32_t type = 0;
  std::string data;
  if (key.QueryValue(kDefaultFontSubValue, type, data) != reg::kRegOk) return false;
  return key.SetBinary(kFontSubValue, data) == reg::kRegOk;
}

bool ReadResidentFonts(std::string_view printerName, std::vector<std::string>& fonts) {
  fonts.clear();
  std::string data;
  if (!ReadPrinterValue(printerName, kResidentFontsValue, data)) return false;
  size_t pos = 0;
  while (pos < data.size()) {
    std::string_view name = NextText(data, pos);
    if (name.empty()) break;
    fonts.emplace_back(name);
  }
  return true;
}

}  // namespace model
