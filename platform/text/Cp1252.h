// Windows-1252 <-> UTF-8 and the code page's case folding.
//
// Texts above the platform seam are Windows-1252 bytes, as the settings record
// and the registry hold them. Back ends, file names and people see UTF-8; the
// conversion happens at that edge and only there.
#pragma once

#include <string>
#include <string_view>

namespace platform::text {

// Every byte maps to one code point; the five bytes that Windows-1252 leaves
// undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D) map to the C1 control with the same
// number, as Windows' own conversion does, so any byte string round-trips.
std::string Cp1252ToUtf8(std::string_view cp1252);

// Converts UTF-8 to Windows-1252. Returns false (and leaves `out` holding what
// was converted so far) on malformed UTF-8 or a character the code page lacks.
bool Utf8ToCp1252(std::string_view utf8, std::string& out);

// The code point of one Windows-1252 byte (the undefined five give their C1
// control).
char32_t CodePointOf1252(unsigned char c);

// Upper-case of one Windows-1252 character (a-z, à-þ without ÷, š œ ž ÿ).
unsigned char ToUpper1252(unsigned char c);

// Compares two Windows-1252 texts without regard to case: <0, 0, >0.
int CompareNoCase1252(std::string_view a, std::string_view b);

// Compares two Windows-1252 names as the system registry orders keys and
// values: upper-cased, then by the characters' UTF-16 code units (so "\x80"
// (the euro sign) sorts after "\xC4"), a shorter name before a longer one
// it begins: <0, 0, >0.
int CompareRegistryOrder1252(std::string_view a, std::string_view b);

inline bool EqualNoCase1252(std::string_view a, std::string_view b) {
  return a.size() == b.size() && CompareNoCase1252(a, b) == 0;
}

}  // namespace platform::text
