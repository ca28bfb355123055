/*
 * Rewrites NUL-terminated double-byte text in place, keeping only what maps to ASCII. Bytes below
 * 0x80 are copied as they are. A lead byte with a valid trail is read as one pair and mapped
 * through FromShiftJis or FromEuc. A pair with no mapping, or a lone high byte, becomes '?'. Each
 * step writes one byte for one or two read, so the write cursor never passes the read cursor.
 */
#include "ppd/DoubleByteText.h"

namespace ppd {
namespace {

bool ShiftJisLead(unsigned char b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC); }
bool ShiftJisTrail(unsigned char b) { return b >= 0x40 && b <= 0xFC && b != 0x7F; }

// The ASCII character a Shift-JIS full-width character stands for, or 0.
char FromShiftJis(unsigned char lead, unsigned char trail) {
  if (lead == 0x81) {
    constexpr struct {
      unsigned char trail;
      char ascii;
    } kPunctuation[] = {{0x40, ' '}, {0x43, ','}, {0x44, '.'}, {0x46, ':'}, {0x47, ';'}, {0x48, '?'},
                        {0x49, '!'}, {0x5E, '/'}, {0x69, '('}, {0x6A, ')'}, {0x7B, '+'}, {0x7C, '-'},
                        {0x81, '='}, {0x93, '%'}, {0x94, '#'}, {0x95, '&'}, {0x96, '*'}, {0x97, '@'}};
    for (const auto& p : kPunctuation)
      if (p.trail == trail) return p.ascii;
    return 0;
  }
  if (lead != 0x82) return 0;
  // Full-width digits, upper and lower letters run in order, so an offset maps them: 0x82 0x50
  // gives '0' + 1 = '1'.
  if (trail >= 0x4F && trail <= 0x58) return static_cast<char>('0' + trail - 0x4F);
  if (trail >= 0x60 && trail <= 0x79) return static_cast<char>('A' + trail - 0x60);
  if (trail >= 0x81 && trail <= 0x9A) return static_cast<char>('a' + trail - 0x81);
  return 0;
}

// EUC-KR and GB2312 both keep full-width ASCII in row 3 (lead byte 0xA3)
// and the ideographic space at 0xA1A1.
char FromEuc(unsigned char lead, unsigned char trail) {
  if (lead == 0xA1 && trail == 0xA1) return ' ';
  // Row 3 holds ASCII shifted up by 0x80: 0xA3 0xC1 gives 0x41, 'A'.
  if (lead == 0xA3 && trail >= 0xA1 && trail <= 0xFE) return static_cast<char>(trail - 0x80);
  return 0;
}

}  // namespace

bool DoubleByteToWindows1252(char* text, DoubleByte kind) {
  if (!text) return false;
  bool substituted = false;
  const auto* in = reinterpret_cast<const unsigned char*>(text);
  char* out = text;
  while (*in) {
    const unsigned char b = *in;
    if (b < 0x80) {
      *out++ = static_cast<char>(*in++);
      continue;
    }
    // When `b` is the last byte, `next` is the terminator. No trail range admits 0, so this is a
    // single '?' and the loop stops at the NUL.
    const unsigned char next = in[1];
    const bool pair = kind == DoubleByte::ShiftJis ? ShiftJisLead(b) && ShiftJisTrail(next)
                                                   : b >= 0x81 && b <= 0xFE && next >= 0x41 && next <= 0xFE;
    if (pair) {
      const char ascii = kind == DoubleByte::ShiftJis ? FromShiftJis(b, next) : FromEuc(b, next);
      *out++ = ascii ? ascii : '?';
      substituted = substituted || !ascii;
      in += 2;
    } else {
      *out++ = '?';  // a single-byte character outside ASCII (half-width katakana) or a broken pair
      substituted = true;
      ++in;
    }
  }
  *out = '\0';
  return substituted;
}

}  // namespace ppd
