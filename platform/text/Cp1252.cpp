/*
 * Converts between Windows-1252 bytes and UTF-8 using a 32-entry table for bytes 0x80..0x9F and
 * the byte's own value for every other byte, and folds case for comparisons. Encoding goes from
 * byte to code point to UTF-8. Decoding parses each UTF-8 sequence, rejects malformed or overlong
 * forms and maps the code point back through ByteOf. Both comparisons upper-case each byte first;
 * one orders by the byte, the other by its code point.
 */
#include "platform/text/Cp1252.h"

#include <cstdint>

namespace platform::text {
namespace {

// Code points of bytes 0x80..0x9F; the rest of the code page is Latin-1.
constexpr char16_t kHigh[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// A code point found at table index i gives byte 0x80 + i. Code points 0x80..0x9F that are not
// table entries fail, and so does anything above 0xFF that is not in the table.
bool ByteOf(char32_t cp, unsigned char& out) {
  if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) {
    out = static_cast<unsigned char>(cp);
    return true;
  }
  for (int i = 0; i < 32; ++i) {
    if (kHigh[i] == cp) {
      out = static_cast<unsigned char>(0x80 + i);
      return true;
    }
  }
  return false;
}

// Writes only one- to three-byte forms; its input is a table entry or a byte value, all below
// 0x10000.
void AppendUtf8(std::string& s, char32_t cp) {
  if (cp < 0x80) {
    s += static_cast<char>(cp);
  } else if (cp < 0x800) {
    s += static_cast<char>(0xC0 | (cp >> 6));
    s += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    s += static_cast<char>(0xE0 | (cp >> 12));
    s += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    s += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

}  // namespace

char32_t CodePointOf1252(unsigned char c) { return (c >= 0x80 && c < 0xA0) ? kHigh[c - 0x80] : c; }

std::string Cp1252ToUtf8(std::string_view in) {
  std::string out;
  out.reserve(in.size());
  for (char ch : in) AppendUtf8(out, CodePointOf1252(static_cast<unsigned char>(ch)));
  return out;
}

bool Utf8ToCp1252(std::string_view in, std::string& out) {
  out.clear();
  out.reserve(in.size());
  size_t i = 0;
  while (i < in.size()) {
    unsigned char c = static_cast<unsigned char>(in[i]);
    char32_t cp;
    size_t n;
    if (c < 0x80) {
      cp = c, n = 1;
    } else if ((c & 0xE0) == 0xC0) {
      cp = c & 0x1F, n = 2;
    } else if ((c & 0xF0) == 0xE0) {
      cp = c & 0x0F, n = 3;
    } else if ((c & 0xF8) == 0xF0) {
      cp = c & 0x07, n = 4;
    } else {
      return false;
    }
    // A sequence cut off by the end of the input fails.
    if (i + n > in.size()) return false;
    for (size_t k = 1; k < n; ++k) {
      unsigned char cc = static_cast<unsigned char>(in[i + k]);
      if ((cc & 0xC0) != 0x80) return false;
      cp = (cp << 6) | (cc & 0x3F);
    }
    // Overlong forms are malformed.
    if ((n == 2 && cp < 0x80) || (n == 3 && cp < 0x800) || (n == 4 && cp < 0x10000)) return false;
    unsigned char b;
    // A character the code page lacks fails here, including every four-byte sequence; `out` keeps
    // the bytes converted so far.
    if (!ByteOf(cp, b)) return false;
    out += static_cast<char>(b);
    i += n;
  }
  return true;
}

unsigned char ToUpper1252(unsigned char c) {
  if (c >= 'a' && c <= 'z') return static_cast<unsigned char>(c - 32);
  // Letters 0xE0..0xFE have their capitals 32 lower, except 0xF7, which is no letter; 0xFF's
  // capital lies in the 0x80 block.
  if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return static_cast<unsigned char>(c - 32);
  switch (c) {
    case 0x9A: return 0x8A;  // š Š
    case 0x9C: return 0x8C;  // œ Œ
    case 0x9E: return 0x8E;  // ž Ž
    case 0xFF: return 0x9F;  // ÿ Ÿ
    default: return c;
  }
}

int CompareNoCase1252(std::string_view a, std::string_view b) {
  size_t n = a.size() < b.size() ? a.size() : b.size();
  for (size_t i = 0; i < n; ++i) {
    unsigned char x = ToUpper1252(static_cast<unsigned char>(a[i]));
    unsigned char y = ToUpper1252(static_cast<unsigned char>(b[i]));
    if (x != y) return x < y ? -1 : 1;
  }
  if (a.size() == b.size()) return 0;
  // A text that is a prefix of the other sorts first: "ab" against "ABC" gives -1.
  return a.size() < b.size() ? -1 : 1;
}

// The same walk as CompareNoCase1252, except that the upper-cased bytes are compared as code
// points. So the order differs only where a byte from 0x80..0x9F meets another byte.
int CompareRegistryOrder1252(std::string_view a, std::string_view b) {
  size_t n = a.size() < b.size() ? a.size() : b.size();
  for (size_t i = 0; i < n; ++i) {
    char32_t x = CodePointOf1252(ToUpper1252(static_cast<unsigned char>(a[i])));
    char32_t y = CodePointOf1252(ToUpper1252(static_cast<unsigned char>(b[i])));
    if (x != y) return x < y ? -1 : 1;
  }
  if (a.size() == b.size()) return 0;
  return a.size() < b.size() ? -1 : 1;
}

}  // namespace platform::text
