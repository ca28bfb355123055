/*
 * Provides the arena allocator and the name indexes behind the compile-time PPD database. Allocate
 * hands out 8-byte-aligned pieces from 64 KiB chunks on a newest-first list and gives large
 * requests a chunk of their own. The destructor keeps standard chunks in a per-thread spare list,
 * and the next Allocate on that thread takes from it before calling malloc. AddFeature and
 * AddOption link each node into its list and store it in an open-addressing table, which
 * FindFeature and FindOption probe with the same Mix and mask. A feature must be added, so that it
 * has its serial, before its options are added or looked up.
 */
#include "ppd/PpdModel.h"

#include <cstdlib>
#include <cstring>
#include <new>

namespace ppd::model {

struct Arena::Chunk {  // followed by its usable bytes, 16 bytes after its start
  Chunk* next;
  std::size_t size;  // usable bytes after the header
};

namespace {
constexpr std::size_t kChunkBytes = 64 * 1024;
constexpr std::size_t kHeaderBytes = 16;  // chunk header, keeps 8-byte alignment

// Standard-size chunks of finished compiles, kept for the next compile on
// the same thread: a program that compiles many files one after another
// (a folder of PPDs, the corpus test) then reuses warm memory instead of
// the heap giving pages back and faulting them in again for every file.
struct SpareChunks {
  // At most 8 standard chunks, 512 KiB in all, stay cached per thread; the destructor frees the
  // rest, and every chunk of another size.
  static constexpr int kKept = 8;
  void* chunks[kKept] = {};
  int count = 0;
  ~SpareChunks() {
    while (count) std::free(chunks[--count]);
  }
};
thread_local SpareChunks spare;


std::uint64_t Mix(std::uint64_t key) {
  key ^= key >> 29;
  key *= 0xbf58476d1ce4e5b9ULL;
  key ^= key >> 32;
  return key;
}
}  // namespace

Arena::~Arena() {
  while (chunks_) {
    Chunk* next = chunks_->next;
    if (chunks_->size == kChunkBytes && spare.count < SpareChunks::kKept)
      spare.chunks[spare.count++] = chunks_;
    else
      std::free(chunks_);
    chunks_ = next;
  }
}

void* Arena::Allocate(std::size_t bytes) {
  bytes = (bytes + 7) & ~std::size_t{7};
  if (bytes < bytes - 7) throw std::bad_alloc();  // wrapped
  if (bytes > left_) {
    // Requests over a quarter chunk (16 KiB) get a chunk of exactly their size: 20000 bytes gets a
    // 20000-byte chunk, while 1000 bytes gets a fresh 65536-byte one.
    const std::size_t usable = bytes > kChunkBytes / 4 ? bytes : kChunkBytes;
    if (usable > SIZE_MAX - kHeaderBytes) throw std::bad_alloc();
    auto* chunk = static_cast<Chunk*>(usable == kChunkBytes && spare.count
                                          ? spare.chunks[--spare.count]
                                          : std::malloc(kHeaderBytes + usable));
    if (!chunk) throw std::bad_alloc();
    chunk->size = usable;
    chunk->next = chunks_;
    chunks_ = chunk;
    unsigned char* start = reinterpret_cast<unsigned char*>(chunk) + kHeaderBytes;
    if (usable == bytes && left_ > 0) return start;  // large block: keep the current chunk's room
    cursor_ = start;
    left_ = usable;
  }
  void* p = cursor_;
  cursor_ += bytes;
  left_ -= bytes;
  return p;
}

PpdDatabase::PpdDatabase() {
  header.languageLevel = 1;
  header.suggestedWaitTimeout = 240;
  header.screenAngle = 45 * 256;
  header.screenFreq = 60 * 256;
}

Text PpdDatabase::Copy(const char* s, std::size_t len) {
  // Keeps len + 1 from wrapping and keeps the length within the 32-bit Text::len.
  if (len >= UINT32_MAX) throw std::bad_alloc();
  char* p = static_cast<char*>(arena.Allocate(len + 1));
  if (len) std::memcpy(p, s, len);
  p[len] = '\0';
  Text t;
  t.s = p;
  // An embedded NUL cuts the length while the bytes stay allocated: "AB\0C" with len 4 gives len
  // 2.
  t.len = static_cast<std::uint32_t>(strnlen(p, len));
  return t;
}

Text PpdDatabase::CopyName(const char* s, std::size_t len) {
  char* p = static_cast<char*>(arena.Allocate(len + 1));
  std::memcpy(p, s, len);
  p[len] = '\0';
  Text t;
  t.s = p;
  t.len = static_cast<std::uint32_t>(len);
  return t;
}

PpdFeature* PpdDatabase::FindFeature(const char* keyword, std::size_t len,
                                     std::uint32_t hash) const {
  if (featureIndex_.empty()) return nullptr;
  const std::size_t mask = featureIndex_.size() - 1;
  // Insert keeps the table at most half full, so probing always reaches an empty slot and the loop
  // ends.
  for (std::size_t i = Mix(hash) & mask;; i = (i + 1) & mask) {
    const Slot& s = featureIndex_[i];
    if (!s.node) return nullptr;
    if (s.key == hash) {
      auto* f = static_cast<PpdFeature*>(s.node);
      if (f->keyword.len == len && std::memcmp(f->keyword.s, keyword, len) == 0) return f;
    }
  }
}

PpdOption* PpdDatabase::FindOption(const PpdFeature* f, const char* keyword, std::size_t len,
                                   std::uint32_t hash) const {
  if (optionIndex_.empty()) return nullptr;
  // Putting the serial in the high half keeps equal option names of different features apart in
  // the one shared table; Mix folds those high bits down before the mask keeps only the low ones.
  const std::uint64_t key = (std::uint64_t{f->serial} << 32) | hash;
  const std::size_t mask = optionIndex_.size() - 1;
  for (std::size_t i = Mix(key) & mask;; i = (i + 1) & mask) {
    const Slot& s = optionIndex_[i];
    if (!s.node) return nullptr;
    if (s.key == key) {
      auto* o = static_cast<PpdOption*>(s.node);
      if (o->keyword.len == len && std::memcmp(o->keyword.s, keyword, len) == 0) return o;
    }
  }
}

void PpdDatabase::Insert(std::vector<Slot>& table, std::size_t& used, std::uint64_t key,
                         void* node) {
  // The table grows before the insert that would pass half load: the first insert makes 64 slots
  // and the 33rd doubles them to 128. Sizes stay powers of two, so a mask replaces modulo.
  if ((used + 1) * 2 > table.size()) {
    std::vector<Slot> bigger(table.empty() ? 64 : table.size() * 2);
    const std::size_t mask = bigger.size() - 1;
    for (const Slot& s : table) {
      if (!s.node) continue;
      std::size_t i = Mix(s.key) & mask;
      while (bigger[i].node) i = (i + 1) & mask;
      bigger[i] = s;
    }
    table.swap(bigger);
  }
  const std::size_t mask = table.size() - 1;
  std::size_t i = Mix(key) & mask;
  while (table[i].node) i = (i + 1) & mask;
  // There is no duplicate check here, so a repeated key simply takes a further slot.
  table[i] = Slot{key, node};
  ++used;
}

void PpdDatabase::AddFeature(PpdFeature* f) {
  // The serial is the feature's 0-based creation number, read before Append raises the count.
  f->serial = features.count;
  features.Append(f);
  Insert(featureIndex_, featureUsed_, f->hash, f);
}

void PpdDatabase::AddOption(PpdFeature* f, PpdOption* o) {
  o->index = f->optionCount++;
  (f->lastOption ? f->lastOption->next : f->options) = o;
  f->lastOption = o;
  Insert(optionIndex_, optionUsed_, (std::uint64_t{f->serial} << 32) | o->hash, o);
}

}  // namespace ppd::model
