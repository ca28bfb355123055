// Cutting the byte stream into statements, and the small parsing helpers the
// statement handlers share.
#include <bit>
#include <cstdint>
#include <cstring>
#include <new>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "ppd/ByteScan.h"
#include "ppd/PpdCompiler.h"

namespace ppd {
namespace {

// Bytes whose checksum the statement reader may leave pending.
constexpr std::ptrdiff_t kChecksumBlock = 4096;

// First byte in [p, end) that is CR, LF or (when `slash`) '/'; `end` when none.
// Lines and plain values are scanned a word at a time: most bytes of a file
// are skipped or copied in such runs.
template <bool slash>
const unsigned char* FindEnd(const unsigned char* p, const unsigned char* end) {
#if defined(__SSE2__)
  const __m128i lf = _mm_set1_epi8('\n'), cr = _mm_set1_epi8('\r'), sl = _mm_set1_epi8('/');
  while (end - p >= 16) {
    const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    __m128i hit = _mm_or_si128(_mm_cmpeq_epi8(x, lf), _mm_cmpeq_epi8(x, cr));
    if (slash) hit = _mm_or_si128(hit, _mm_cmpeq_epi8(x, sl));
    if (const int m = _mm_movemask_epi8(hit)) return p + std::countr_zero(static_cast<unsigned>(m));
    p += 16;
  }
#endif
  if constexpr (scan::kWordScan) {
    while (end - p >= 8) {
      const std::uint64_t w = scan::Load(p);
      std::uint64_t m = scan::BytesEqual(w, '\n') | scan::BytesEqual(w, '\r');
      if (slash) m |= scan::BytesEqual(w, '/');
      if (m) return p + scan::BytesBefore(m);
      p += 8;
    }
  }
  for (; p < end; ++p)
    if (*p == '\n' || *p == '\r' || (slash && *p == '/')) return p;
  return end;
}

// How a name (keyword, option, translation) ended.
enum NameEnd { kNameRead, kNameTooLong, kNameAtEnd };

// High bit in each byte of `w` outside the class (exact up to the lowest).
template <std::uint8_t cls>
std::uint64_t OutsideClass(std::uint64_t w) {
  static_assert(cls == kClassKeyword || cls == kClassOption);
  std::uint64_t m = scan::BytesBelow(w, 0x21) | (w & scan::kHighs) | scan::BytesEqual(w, 0x7F) |
                    scan::BytesEqual(w, ':');
  if (cls == kClassOption) m |= scan::BytesEqual(w, '/');
  return m;
}

// Reads a name whose first byte `b` was just taken (p is past it): every byte
// of class `cls`, at most `capacity` of them, copied to `out` (room for
// capacity + 8 bytes) and terminated. kNameRead: `b` is the byte after the
// name, already taken. kNameTooLong: a byte of the class follows the first
// `capacity`; `out` keeps those and `p` is past the extra byte. kNameAtEnd:
// the file ends inside the name. With `hashed`, *hash receives NameHash of
// the name.
template <std::uint8_t cls, std::uint32_t capacity, bool hashed>
inline NameEnd ScanName(const unsigned char*& p, const unsigned char* end, std::uint8_t& b, char* out,
                        std::uint32_t& n, std::uint32_t* hash) {
  const unsigned char* const first = p - 1;
  const unsigned char* const limit =
      static_cast<std::size_t>(end - first) > capacity ? first + capacity + 1 : end;
  const unsigned char* q = first;
  std::uint32_t h = 0;
  bool ended = false;  // a byte outside the class was found
#if defined(__SSE2__)
  if constexpr (scan::kWordScan && capacity < 48 && (cls == kClassKeyword || cls == kClassOption)) {
    if (end - first >= 64) {
      // The first 48 bytes classified at once: printable (signed compares
      // leave out 0x80-0xFF), not ':' (nor '/' for an option keyword).
      std::uint64_t inside = 0;
      for (int i = 0; i < 3; ++i) {
        const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(first + 16 * i));
        __m128i in = _mm_and_si128(_mm_cmpgt_epi8(x, _mm_set1_epi8(0x20)),
                                   _mm_cmplt_epi8(x, _mm_set1_epi8(0x7F)));
        in = _mm_andnot_si128(_mm_cmpeq_epi8(x, _mm_set1_epi8(':')), in);
        if (cls == kClassOption) in = _mm_andnot_si128(_mm_cmpeq_epi8(x, _mm_set1_epi8('/')), in);
        inside |= static_cast<std::uint64_t>(static_cast<std::uint16_t>(_mm_movemask_epi8(in))) << (16 * i);
      }
      const auto length = static_cast<std::uint32_t>(std::countr_one(inside));  // 48 when all are
      q = first + length;
      if (hashed && length <= capacity) h = scan::HashBytes(first, length);  // within the 64 bytes
      ended = true;
    }
  }
#endif
  if constexpr (scan::kWordScan && (cls == kClassKeyword || cls == kClassOption)) {
    // Whole words while the mapping has them; past `limit` only when too long.
    while (!ended && q < limit && end - q >= 8) {
      const std::uint64_t w = scan::Load(q);
      const unsigned k = scan::BytesBefore(OutsideClass<cls>(w));
      if (hashed) h = scan::HashContinue(h, w, k);
      q += k;
      ended = k < 8;
    }
  }
  if (!ended) {
    while (q < limit && (kCharClass[*q] & cls)) {
      if (hashed) h = (h << 1) ^ *q;
      ++q;
    }
  }
  n = static_cast<std::uint32_t>(q - first);
  if (n > capacity) {
    n = capacity;
    std::memcpy(out, first, capacity);
    out[capacity] = '\0';
    p = first + capacity + 1;
    return kNameTooLong;
  }
  if (capacity + 8 <= 48 && end - first >= 48 && n <= 40) {
    std::memcpy(out, first, 48);  // one fixed-size copy; the bytes after the NUL are spare
  } else {
    std::memcpy(out, first, n);
  }
  out[n] = '\0';
  if (q == end) {
    p = end;
    return kNameAtEnd;
  }
  if (hashed) *hash = h;
  b = *q;
  p = q + 1;
  return kNameRead;
}

}  // namespace

int PpdCompiler::ReadStatement(PpdReader& reader, PpdStatement& st) {
  // The byte loop runs on locals; on the way out the reader advances and the
  // checksum is carried over every byte this call consumed.
  const unsigned char* p = reader.cursor_;
  const unsigned char* const end = reader.end_;
  int status = kStatusDone;
  std::uint8_t b = 0;
  std::uint32_t n = 0;

  st.keywordLen = st.optionLen = st.translationLen = 0;
  st.keyword[0] = st.option[0] = st.translation[0] = '\0';
  st.valueLen = 0;
  st.value[0] = '\0';
  st.valueType = PpdStatement::kNoValue;

#define PPD_NEXT()                 \
  do {                             \
    if (p == end) {                \
      status = kStatusEndOfFile;   \
      goto done;                   \
    }                              \
    b = *p++;                      \
  } while (0)
#define PPD_IS(cls) (kCharClass[b] & (cls))
  // Reads up to and including the next line-end byte.
#define PPD_SKIP_LINE()                                          \
  do {                                                           \
    const unsigned char* lineEnd = FindEnd<false>(p, end);       \
    if (lineEnd == end) {                                        \
      p = end;                                                   \
      status = kStatusEndOfFile;                                 \
      goto done;                                                 \
    }                                                            \
    b = *lineEnd;                                                \
    p = lineEnd + 1;                                             \
  } while (0)

  // Statement start: a line whose first byte is '*' and not followed by '%'.
  PPD_NEXT();
  for (;;) {
    if (b == '*') {
      st.start = static_cast<std::size_t>(p - 1 - reader.view_);
      PPD_NEXT();
      if (b != '%') break;
    }
    if (!PPD_IS(kClassLineEnd)) PPD_SKIP_LINE();
    PPD_NEXT();
  }

  // Main keyword.
  switch (ScanName<kClassKeyword, PpdStatement::kKeywordCapacity, true>(p, end, b, st.keyword, n,
                                                                       &st.keywordHash)) {
    case kNameTooLong: status = kStatusAbort; goto done;
    case kNameAtEnd: status = kStatusEndOfFile; goto done;
    case kNameRead: break;
  }
  st.keywordLen = n;
  if (n == 0) {
    status = kStatusBadStatement;
    goto done;
  }
  while (PPD_IS(kClassBlank)) PPD_NEXT();
  if (PPD_IS(kClassLineEnd)) goto done;  // keyword alone, no value

  // Option keyword and translation.
  if (b != ':') {
    switch (ScanName<kClassOption, PpdStatement::kOptionCapacity, false>(p, end, b, st.option, n,
                                                                        nullptr)) {
      case kNameTooLong: status = kStatusAbort; goto done;
      case kNameAtEnd: status = kStatusEndOfFile; goto done;
      case kNameRead: break;
    }
    st.optionLen = n;
    if (n == 0) {
      status = kStatusBadStatement;
      goto done;
    }
    while (PPD_IS(kClassBlank)) PPD_NEXT();
    if (b == '/') {
      PPD_NEXT();
      switch (ScanName<kClassTranslation, PpdStatement::kTranslationCapacity, false>(
          p, end, b, st.translation, n, nullptr)) {
        case kNameTooLong: status = kStatusAbort; goto done;
        case kNameAtEnd: status = kStatusEndOfFile; goto done;
        case kNameRead: break;
      }
      st.translationLen = n;
      if (n == 0) {
        status = kStatusBadStatement;
        goto done;
      }
    }
    if (b != ':') {
      status = kStatusBadStatement;
      goto done;
    }
  }

  // Value.
  PPD_NEXT();
  while (PPD_IS(kClassBlank)) PPD_NEXT();
  if (b == '"') {
    st.valueType = PpdStatement::kQuoted;
    const unsigned char* start = p;
    const void* quote = std::memchr(p, '"', static_cast<std::size_t>(end - p));
    if (!quote) {
      p = end;
      st.AppendValue(start, static_cast<std::size_t>(p - start));
      status = kStatusEndOfFile;
      goto done;
    }
    p = static_cast<const unsigned char*>(quote) + 1;
    b = '"';
    st.AppendValue(start, static_cast<std::size_t>(p - 1 - start));
    // The closing quote as the file's last byte completes the statement; the
    // next read finds the end of the file.
    if (p == end) goto done;
    PPD_SKIP_LINE();  // rest of the line
  } else {
    st.valueType = b == '^' ? PpdStatement::kSymbol : PpdStatement::kPlain;
    const unsigned char* start = p - 1;
    if (!PPD_IS(kClassLineEnd) && b != '/') {
      const unsigned char* valueEnd = FindEnd<true>(p, end);
      if (valueEnd == end) {
        st.AppendValue(start, static_cast<std::size_t>(end - start));
        p = end;
        status = kStatusEndOfFile;
        goto done;
      }
      b = *valueEnd;
      p = valueEnd + 1;
    }
    st.AppendValue(start, static_cast<std::size_t>(p - 1 - start));
    if (!PPD_IS(kClassLineEnd)) PPD_SKIP_LINE();  // after '/': the value's translation
  }

done:
#undef PPD_SKIP_LINE
#undef PPD_IS
#undef PPD_NEXT
  reader.cursor_ = p;
  // The checksum follows in blocks of several statements (long runs fold
  // faster), and always when the file or the compile ends here.
  if (status == kStatusEndOfFile || status == kStatusAbort ||
      p - reader.crcFrom_ >= kChecksumBlock)
    reader.SyncChecksum();
  return status;
}

std::size_t PpdCompiler::NextToken(const char** cursor, char (&out)[40]) {
  const char* p = *cursor;
  while (*p == ' ' || *p == '\t') ++p;
  std::size_t kept = 0;
  while (*p != '\0' && *p != ' ' && *p != '\t') {
    if (kept < sizeof(out) - 1) out[kept++] = *p;
    ++p;
  }
  out[kept] = '\0';
  *cursor = p;
  return kept;
}

int PpdCompiler::ParseInteger(const char* text, std::uint32_t* out) {
  const bool negative = *text == '-';
  if (negative) ++text;
  if (!(kCharClass[static_cast<unsigned char>(*text)] & kClassDigit)) return kStatusBadStatement;
  std::uint32_t v = 0;
  for (; kCharClass[static_cast<unsigned char>(*text)] & kClassDigit; ++text)
    v = v * 10 + static_cast<std::uint32_t>(*text - '0');  // wraps like the 32-bit field
  *out = negative ? 0 : v;
  return kStatusDone;
}

int PpdCompiler::ParseFixed(const char* text, std::uint32_t* out) {
  const bool negative = *text == '-';
  if (negative) ++text;
  auto digit = [](char c) { return (kCharClass[static_cast<unsigned char>(c)] & kClassDigit) != 0; };
  bool any = false;
  std::uint32_t whole = 0;
  for (; digit(*text); ++text, any = true) whole = whole * 10 + static_cast<std::uint32_t>(*text - '0');
  std::uint32_t fraction = 0, d = 1;
  if (*text == '.') {
    ++text;
    int count = 0;
    for (; digit(*text); ++text, any = true) {
      if (count < 5) {
        fraction = fraction * 10 + static_cast<std::uint32_t>(*text - '0');
        d *= 10;
        ++count;
      }
    }
  }
  if (!any) return kStatusBadStatement;
  *out = negative ? 0 : whole * 256 + (fraction * 256 + d / 2) / d;
  return kStatusDone;
}

int PpdCompiler::ParseBool(const char* text, std::uint32_t* out) {
  std::uint16_t v = 0;
  if (LookupName(kBoolNames, text, &v)) {
    *out = v;
    return kStatusDone;
  }
  *out = 0;
  return kStatusBadStatement;
}

bool PpdCompiler::LookupName(const PpdName* table, const char* text, std::uint16_t* out) {
  for (; table->name; ++table) {
    if (table->name[0] != text[0]) continue;
    const std::size_t len = std::strlen(table->name);
    if (std::strncmp(text, table->name, len) == 0) {
      const char after = text[len];
      if (after == '\0' || after == ' ' || after == '\t') {
        *out = table->value;
        return true;
      }
    }
  }
  *out = table->value;
  return false;
}

int PpdCompiler::StoreString(model::PpdDatabase& db, model::Text& target, const char* source,
                             std::size_t length, int mode) {
  if (target.present()) return kStatusDone;  // the first statement wins
  if (length >= UINT32_MAX) throw std::bad_alloc();
  char* copy = static_cast<char*>(db.arena.Allocate(length + 1));
  std::size_t written = length;
  if (mode == kStoreHex) {
    const int status = DecodeHexString(source, length, copy, &written);
    if (status != kStatusDone) return status;  // the arena keeps the scrap; target stays empty
  } else if (length) {
    std::memcpy(copy, source, length);
  }
  copy[written] = '\0';
  target.s = copy;
  target.len = static_cast<std::uint32_t>(strnlen(copy, written));
  return kStatusDone;
}

int PpdCompiler::DecodeHexString(const char* source, std::size_t length, char* out,
                                 std::size_t* outLength) {
  auto hexValue = [](unsigned char c) -> int {
    const std::uint8_t cls = kCharClass[c];
    if (cls & kClassDigit) return c - '0';
    if (cls & kClassHexLetter) return (c | 0x20) - 'a' + 10;
    return -1;
  };
  std::size_t w = 0;
  std::size_t i = 0;
  while (i < length) {
    const unsigned char c = static_cast<unsigned char>(source[i++]);
    if (c != '<') {
      out[w++] = static_cast<char>(c);
      continue;
    }
    for (;;) {
      if (i >= length) return kStatusBadStatement;  // unclosed
      const unsigned char hi = static_cast<unsigned char>(source[i++]);
      if (hi == '>') break;
      if (i >= length) return kStatusBadStatement;
      const unsigned char lo = static_cast<unsigned char>(source[i++]);
      const int h = hexValue(hi), l = hexValue(lo);
      if (h < 0 || l < 0) return kStatusBadStatement;
      out[w++] = static_cast<char>(h * 16 + l);
    }
  }
  out[w] = '\0';
  *outLength = w;
  return kStatusDone;
}

}  // namespace ppd
