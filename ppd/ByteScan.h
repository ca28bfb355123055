// Scanning text eight bytes at a time: finding the first byte of a kind in a
// 64-bit word, and NameHash over the bytes of a word without a byte loop.
// Most of a PPD file is short names and values, and a loop that stops on a
// different byte count each time costs more than the work it does.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>

namespace ppd::scan {

// The word-at-a-time paths read the bytes of a word as the first byte lowest.
inline constexpr bool kWordScan = std::endian::native == std::endian::little;

inline constexpr std::uint64_t kOnes = 0x0101010101010101ULL;
inline constexpr std::uint64_t kHighs = 0x8080808080808080ULL;

inline std::uint64_t Load(const void* p) {
  std::uint64_t w;
  std::memcpy(&w, p, 8);
  return w;
}

// High bit set in every byte of `w` that equals `c`. Exact up to and
// including the lowest flagged byte; later flags may be false.
inline std::uint64_t BytesEqual(std::uint64_t w, unsigned char c) {
  const std::uint64_t x = w ^ (kOnes * c);
  return (x - kOnes) & ~x & kHighs;
}

// High bit set in every byte of `w` below `n` (n <= 128), with the same
// exactness as BytesEqual.
inline std::uint64_t BytesBelow(std::uint64_t w, unsigned char n) {
  return (w - kOnes * n) & ~w & kHighs;
}

// Number of bytes before the lowest flagged byte of `mask` (8 when none).
inline unsigned BytesBefore(std::uint64_t mask) {
  return mask ? static_cast<unsigned>(std::countr_zero(mask)) >> 3 : 8;
}

// NameHash (h = h * 2 xor byte) of the eight bytes of `w`, first byte first:
// byte j lands shifted left by 7 - j. Neighbouring bytes, then pairs, then
// quads are folded in parallel lanes.
inline std::uint32_t HashOfWord(std::uint64_t w) {
  const std::uint64_t pairs = ((w & 0x00FF00FF00FF00FFULL) << 1) ^ ((w >> 8) & 0x00FF00FF00FF00FFULL);
  const std::uint64_t quads =
      ((pairs & 0x0000FFFF0000FFFFULL) << 2) ^ ((pairs >> 16) & 0x0000FFFF0000FFFFULL);
  return static_cast<std::uint32_t>(((quads & 0xFFFFFFFFULL) << 4) ^ (quads >> 32));
}

// Continues NameHash `h` over the first `n` bytes of `w` (0 <= n <= 8).
inline std::uint32_t HashContinue(std::uint32_t h, std::uint64_t w, unsigned n) {
  if (n == 0) return h;
  const std::uint64_t kept = n == 8 ? w : w & ((std::uint64_t{1} << (8 * n)) - 1);
  return (h << n) ^ (HashOfWord(kept) >> (8 - n));
}

// NameHash of the first `n` bytes at `s`, a word at a time: the caller makes
// sure the words holding them can be read whole.
inline std::uint32_t HashBytes(const void* s, unsigned n) {
  const auto* p = static_cast<const unsigned char*>(s);
  std::uint32_t h = 0;
  unsigned at = 0;
  for (; at + 8 <= n; at += 8) h = (h << 8) ^ HashOfWord(Load(p + at));
  return HashContinue(h, Load(p + at), n - at);
}

}  // namespace ppd::scan
