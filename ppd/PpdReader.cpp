#include "ppd/PpdReader.h"

#include <cstdlib>
#include <cstring>
#include <new>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace ppd {
namespace {

constexpr std::uint8_t ClassOf(int c) {
  std::uint8_t f = 0;
  const bool printable = c >= 0x21 && c <= 0x7E;
  if (printable || c == '\t' || c == '\n' || c == '\r' || c == ' ') f |= kClassText;
  if (printable && c != ':') f |= kClassKeyword;
  if (printable && c != ':' && c != '/') f |= kClassOption;
  // Bytes 0x80-0xFF are allowed in translations too: many real files write
  // national characters there unescaped, and refusing them would drop the
  // whole statement (an OpenUI block with all its options).
  if ((printable && c != ':') || c == '\t' || c == ' ' || c >= 0x80) f |= kClassTranslation;
  if (c == '\t' || c == ' ') f |= kClassBlank;
  if (c == '\n' || c == '\r') f |= kClassLineEnd;
  if ((c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f')) f |= kClassHexLetter;
  if (c >= '0' && c <= '9') f |= kClassDigit;
  return f;
}

struct ClassTable {
  std::uint8_t v[256];
  constexpr ClassTable() : v() {
    for (int c = 0; c < 256; ++c) v[c] = ClassOf(c);
  }
};

struct CrcTable {
  std::uint16_t v[256];
  constexpr CrcTable() : v() {
    for (int i = 0; i < 256; ++i) {
      std::uint16_t crc = static_cast<std::uint16_t>(i << 8);
      for (int bit = 0; bit < 8; ++bit)
        crc = static_cast<std::uint16_t>((crc & 0x8000) ? (crc << 1) ^ 0x1021 : crc << 1);
      v[i] = crc;
    }
  }
};

constexpr ClassTable kClasses;
constexpr CrcTable kCrc;

}  // namespace

const std::uint8_t kCharClass[256] = {
#define PPD_ROW(i) kClasses.v[i], kClasses.v[i + 1], kClasses.v[i + 2], kClasses.v[i + 3], \
                   kClasses.v[i + 4], kClasses.v[i + 5], kClasses.v[i + 6], kClasses.v[i + 7]
#define PPD_ROWS(i) PPD_ROW(i), PPD_ROW(i + 8), PPD_ROW(i + 16), PPD_ROW(i + 24)
    PPD_ROWS(0),   PPD_ROWS(32),  PPD_ROWS(64),  PPD_ROWS(96),
    PPD_ROWS(128), PPD_ROWS(160), PPD_ROWS(192), PPD_ROWS(224),
#undef PPD_ROWS
#undef PPD_ROW
};

const std::uint16_t kCrc16Table[256] = {
#define PPD_ROW(i) kCrc.v[i], kCrc.v[i + 1], kCrc.v[i + 2], kCrc.v[i + 3], \
                   kCrc.v[i + 4], kCrc.v[i + 5], kCrc.v[i + 6], kCrc.v[i + 7]
#define PPD_ROWS(i) PPD_ROW(i), PPD_ROW(i + 8), PPD_ROW(i + 16), PPD_ROW(i + 24)
    PPD_ROWS(0),   PPD_ROWS(32),  PPD_ROWS(64),  PPD_ROWS(96),
    PPD_ROWS(128), PPD_ROWS(160), PPD_ROWS(192), PPD_ROWS(224),
#undef PPD_ROWS
#undef PPD_ROW
};

namespace {

// kSlices[k][x]: the CRC register after the byte x followed by k zero bytes,
// started from 0. The CRC is linear, so eight bytes can be folded into the
// 16-bit register at once: the first two meet the register, the other six
// only their tables.
struct SliceTables {
  std::uint16_t v[8][256];
  constexpr SliceTables() : v() {
    for (int x = 0; x < 256; ++x) {
      std::uint16_t crc = kCrc.v[x];
      v[0][x] = crc;
      for (int k = 1; k < 8; ++k) {
        crc = static_cast<std::uint16_t>(kCrc.v[crc >> 8] ^ (crc << 8));
        v[k][x] = crc;
      }
    }
  }
};
constexpr SliceTables kSlices;

}  // namespace

namespace {

std::uint16_t Crc16Sliced(const unsigned char* data, std::size_t size, std::uint16_t crc) {
  const auto& t = kSlices.v;
  while (size >= 8) {
    crc = static_cast<std::uint16_t>(
        t[7][(crc >> 8) ^ data[0]] ^ t[6][(crc & 0xFF) ^ data[1]] ^ t[5][data[2]] ^
        t[4][data[3]] ^ t[3][data[4]] ^ t[2][data[5]] ^ t[1][data[6]] ^ t[0][data[7]]);
    data += 8;
    size -= 8;
  }
  while (size--) crc = Crc16Update(crc, *data++);
  return crc;
}

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define PPD_CRC_CLMUL 1

// x^n mod P for the CRC polynomial P = x^16 + x^12 + x^5 + 1.
constexpr std::uint64_t PowerModP(int n) {
  std::uint32_t r = 1;
  for (int i = 0; i < n; ++i) {
    r <<= 1;
    if (r & 0x10000) r ^= 0x11021;
  }
  return r;
}

// Long runs fold 16 bytes per step with carry-less multiplication. The
// accumulator A holds the bytes read so far as a polynomial (first byte
// highest) that is congruent to them modulo P; a new block D gives
// A * x^128 + D = A_hi * (x^192 mod P) + A_lo * (x^128 mod P) + D.
// The register is then the CRC of A's own 16 bytes.
__attribute__((target("pclmul,ssse3"))) std::uint16_t Crc16Folded(const unsigned char* data,
                                                                   std::size_t size,
                                                                   std::uint16_t crc) {
  const __m128i reverse = _mm_setr_epi8(15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0);
  const __m128i k = _mm_set_epi64x(static_cast<long long>(PowerModP(192)),
                                   static_cast<long long>(PowerModP(128)));
  // A starting register joins the first two bytes.
  __m128i a = _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(data)), reverse);
  a = _mm_xor_si128(a, _mm_slli_si128(_mm_cvtsi32_si128(crc), 14));
  data += 16;
  size -= 16;
  while (size >= 16) {
    const __m128i d =
        _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(data)), reverse);
    a = _mm_xor_si128(_mm_xor_si128(_mm_clmulepi64_si128(a, k, 0x11), _mm_clmulepi64_si128(a, k, 0x00)),
                      d);
    data += 16;
    size -= 16;
  }
  alignas(16) unsigned char folded[16];
  _mm_store_si128(reinterpret_cast<__m128i*>(folded), _mm_shuffle_epi8(a, reverse));
  return Crc16Sliced(data, size, Crc16Sliced(folded, 16, 0));
}

bool CanFold() {
  static const bool can = __builtin_cpu_supports("pclmul") && __builtin_cpu_supports("ssse3");
  return can;
}
#endif

}  // namespace

std::uint16_t Crc16(const unsigned char* data, std::size_t size, std::uint16_t crc) {
#ifdef PPD_CRC_CLMUL
  if (size >= 64 && CanFold()) return Crc16Folded(data, size, crc);
#endif
  return Crc16Sliced(data, size, crc);
}

bool PpdReader::Open(const char* path, std::uint16_t* checksum) {
  Close();
  if (!file_.Open(path)) return false;
  view_ = cursor_ = crcFrom_ = file_.Data();
  end_ = view_ + file_.Size();
  crc_ = 0;
  checksum_ = checksum ? checksum : &scratch_;
  *checksum_ = 0;
  return true;
}

bool PpdReader::OpenBytes(const unsigned char* data, std::size_t size, std::uint16_t* checksum) {
  Close();
  if (data == nullptr || size == 0) return false;
  view_ = cursor_ = crcFrom_ = data;
  end_ = data + size;
  crc_ = 0;
  checksum_ = checksum ? checksum : &scratch_;
  *checksum_ = 0;
  return true;
}

void PpdReader::Close() {
  file_.Unmap();
  view_ = cursor_ = end_ = crcFrom_ = nullptr;
  checksum_ = &scratch_;
}

PpdStatement::PpdStatement() {
  keyword[0] = option[0] = translation[0] = '\0';
  valueCapacity = 1024;
  value = static_cast<char*>(std::calloc(valueCapacity + 1 + kValuePadding, 1));
  if (!value) throw std::bad_alloc();
}

PpdStatement::~PpdStatement() { std::free(value); }

void PpdStatement::AppendValue(const unsigned char* bytes, std::size_t count) {
  if (count == 0) return;
  if (count > valueCapacity - valueLen) {
    // Grow geometrically, so a value of megabytes costs linear time.
    std::size_t want = std::size_t{valueLen} + count;
    if (want >= UINT32_MAX / 2) throw std::bad_alloc();
    std::size_t capacity = std::size_t{valueCapacity} * 2;
    if (capacity < want) capacity = want;
    capacity = (capacity + 1023) & ~std::size_t{1023};
    char* bigger = static_cast<char*>(std::realloc(value, capacity + 1 + kValuePadding));
    if (!bigger) throw std::bad_alloc();
    std::memset(bigger + valueCapacity + 1 + kValuePadding, 0, capacity - valueCapacity);
    value = bigger;
    valueCapacity = static_cast<std::uint32_t>(capacity);
  }
  std::memcpy(value + valueLen, bytes, count);
  valueLen += static_cast<std::uint32_t>(count);
  value[valueLen] = '\0';
}

}  // namespace ppd
