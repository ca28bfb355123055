// Cutting the byte stream into statements, and the small parsing helpers the
// statement handlers share.
#include <bit>
#include <cstdint>
#include <cstring>
#include <new>

#include "ppd/PpdCompiler.h"

namespace ppd {
namespace {

// Scanning for the end of a line (and of a plain value) eight bytes at a
// time: most bytes of a file are skipped or copied in such runs.
constexpr std::uint64_t kOnes = 0x0101010101010101ULL;
constexpr std::uint64_t kHighs = 0x8080808080808080ULL;

// High bit set in every byte of `w` that equals `c` (exact up to the first one).
inline std::uint64_t BytesEqual(std::uint64_t w, unsigned char c) {
  const std::uint64_t x = w ^ (kOnes * c);
  return (x - kOnes) & ~x & kHighs;
}

// First byte in [p, end) that is CR, LF or (when `slash`) '/'; `end` when none.
template <bool slash>
const unsigned char* FindEnd(const unsigned char* p, const unsigned char* end) {
  if constexpr (std::endian::native == std::endian::little) {
    while (end - p >= 8) {
      std::uint64_t w;
      std::memcpy(&w, p, 8);
      std::uint64_t m = BytesEqual(w, '\n') | BytesEqual(w, '\r');
      if (slash) m |= BytesEqual(w, '/');
      if (m) return p + (__builtin_ctzll(m) >> 3);
      p += 8;
    }
  }
  for (; p < end; ++p)
    if (*p == '\n' || *p == '\r' || (slash && *p == '/')) return p;
  return end;
}

}  // namespace

int PpdCompiler::ReadStatement(PpdReader& reader, PpdStatement& st) {
  // The byte loop runs on locals; on the way out the reader advances and the
  // checksum is carried over every byte this call consumed.
  const unsigned char* const first = reader.cursor_;
  const unsigned char* p = first;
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
  n = 0;
  while (PPD_IS(kClassKeyword)) {
    if (n == PpdStatement::kKeywordCapacity) {
      status = kStatusAbort;
      goto done;
    }
    st.keyword[n++] = static_cast<char>(b);
    st.keyword[n] = '\0';  // terminated even when the statement ends early
    PPD_NEXT();
  }
  st.keyword[n] = '\0';
  st.keywordLen = n;
  if (n == 0) {
    status = kStatusBadStatement;
    goto done;
  }
  while (PPD_IS(kClassBlank)) PPD_NEXT();
  if (PPD_IS(kClassLineEnd)) goto done;  // keyword alone, no value

  // Option keyword and translation.
  if (b != ':') {
    n = 0;
    while (PPD_IS(kClassOption)) {
      if (n == PpdStatement::kOptionCapacity) {
        status = kStatusAbort;
        goto done;
      }
      st.option[n++] = static_cast<char>(b);
    st.option[n] = '\0';  // terminated even when the statement ends early
      PPD_NEXT();
    }
    st.option[n] = '\0';
    st.optionLen = n;
    if (n == 0) {
      status = kStatusBadStatement;
      goto done;
    }
    while (PPD_IS(kClassBlank)) PPD_NEXT();
    if (b == '/') {
      PPD_NEXT();
      n = 0;
      while (PPD_IS(kClassTranslation)) {
        if (n == PpdStatement::kTranslationCapacity) {
          status = kStatusAbort;
          goto done;
        }
        st.translation[n++] = static_cast<char>(b);
        st.translation[n] = '\0';  // terminated even when the statement ends early
        PPD_NEXT();
      }
      st.translation[n] = '\0';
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
  reader.crc_ = Crc16(first, static_cast<std::size_t>(p - first), reader.crc_);
  *reader.checksum_ = reader.crc_;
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
