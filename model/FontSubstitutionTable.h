// The printer's font substitution table and where it lives in the registry.
//
// Stored form (registry value "FontSub", default copy "DfltFontSub"): pairs
// of NUL-terminated Windows-1252 texts, a system font family name followed
// by its replacement (a printer font name, or the text of a download as a
// loadable font), ended by an empty text: one NUL where the next system font
// name would begin. The stored length counts the bytes up to and including
// that final NUL, so an empty table is one NUL byte. The driver reads the
// table from the printer's "PrinterDriverData" key.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace model {

class FontSubstitutionTable {
 public:
  struct Pair {
    std::string systemFont;   // system font family, compared exactly (case included)
    std::string replacement;  // printer font name or the loadable-font text
  };

  // Reads the stored form. Reading stops at the empty text that ends the
  // table; bytes after it are ignored. Data that ends without that final
  // empty text is taken as far as it goes: a text cut off by the end of the
  // data ends there, and a system font without a replacement is dropped.
  static FontSubstitutionTable FromBytes(std::string_view bytes);
  // The stored form: every pair, then the final NUL.
  std::string ToBytes() const;

  // The replacement of `systemFont`, or null when the table has no pair for
  // it (the first pair counts when a stored table holds the font twice).
  const std::string* Find(std::string_view systemFont) const;
  // Gives `systemFont` the replacement: in place when it has a pair (the
  // order of the pairs stays), else as a new pair at the end.
  void Set(std::string_view systemFont, std::string_view replacement);

  const std::vector<Pair>& Pairs() const { return pairs_; }
  bool Empty() const { return pairs_.empty(); }
  void Clear() { pairs_.clear(); }

 private:
  std::vector<Pair> pairs_;
};

// The replacement that downloads a system font as a loadable font; also the
// first entry of the Fonts page's replacement list.
inline constexpr const char* kLoadableFontText = "Als ladbare Schriftart herunterladen";

// The printer's "PrinterDriverData" key below HKEY_LOCAL_MACHINE; empty when
// the printer name names no key of its own (empty, or holding a backslash),
// and then nothing is read or stored.
std::string PrinterDriverDataKey(std::string_view printerName);

// Reads "FontSub" of the printer into `table`. False (table untouched) when
// the key or the value cannot be read.
bool ReadFontSubstitution(std::string_view printerName, FontSubstitutionTable& table);

// Writes `table` into "FontSub" (REG_BINARY, the stored length), creating
// the key when it is missing. False when the registry refused.
bool WriteFontSubstitution(std::string_view printerName, const FontSubstitutionTable& table);

// Restores the default table: copies "DfltFontSub" into "FontSub" as
// REG_BINARY with the same bytes. When the key cannot be opened or
// "DfltFontSub" cannot be read, "FontSub" is left as it was and the result
// is false.
bool CopyDefaultFontSubstitution(std::string_view printerName);

// The fonts the printer holds ("RESFONT": NUL-terminated names one after
// another, ended by an empty name), in stored order. False (list empty) when
// the value cannot be read.
bool ReadResidentFonts(std::string_view printerName, std::vector<std::string>& fonts);

}  // namespace model
