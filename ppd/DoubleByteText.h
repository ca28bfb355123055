// Texts of PPDs written in a double-byte encoding, made Windows-1252 text:
// the dialogs show every text as Windows-1252, and bytes of another
// encoding would show as garbage. What Windows-1252 holds (ASCII, and the
// full-width forms of ASCII characters) is kept; every other character
// becomes one "?".
#pragma once

#include <cstdint>

namespace ppd {

enum class DoubleByte {
  ShiftJis,  // Japanese (LanguageEncoding JIS83-RKSJ)
  Euc,       // Korean and Chinese (EUC-KR, its extension UHC, GB2312, GBK)
};

// Rewrites the NUL-terminated `text` in place (it never grows). True when
// a character had to become "?".
bool DoubleByteToWindows1252(char* text, DoubleByte kind);

}  // namespace ppd
