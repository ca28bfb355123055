// The compile-time PPD database: a graph of nodes and strings that the
// statement handlers build while the file is read. It lives only during a
// compile; PpdCompiler::Finalise packs it into the image (PpdDatabase.h) and
// then drops it.
//
// All nodes and strings come from one arena owned by the database, so the
// whole graph is released at once when the database is destroyed. Lookups by
// name go through hash indexes, so a file with very many features or options
// still compiles in linear time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "ppd/PpdDatabase.h"

namespace ppd::model {

// Bump allocator; memory is released only with the arena.
class Arena {
 public:
  Arena() = default;
  ~Arena();
  Arena(const Arena&) = delete;
  Arena& operator=(const Arena&) = delete;

  // Uninitialised, 8-byte aligned. Throws std::bad_alloc when memory runs out.
  void* Allocate(std::size_t bytes);

  template <class T>
  T* New() {
    return new (Allocate(sizeof(T))) T();
  }

 private:
  struct Chunk;
  Chunk* chunks_ = nullptr;      // newest first
  unsigned char* cursor_ = nullptr;
  std::size_t left_ = 0;
};

// A NUL-terminated string in the arena; `s` null = absent.
struct Text {
  const char* s = nullptr;
  std::uint32_t len = 0;  // bytes before the first NUL
  bool present() const { return s != nullptr; }
};

struct PpdOption {
  PpdOption* next = nullptr;
  Text keyword;                 // option keyword
  std::uint32_t hash = 0;       // NameHash of the keyword
  Text translation;             // hex-decoded
  Text invocation;
  std::uint32_t index = 0;      // position in the feature's option list
  // PageSize options
  Text regionInvocation;
  std::uint32_t paperWidth = 0, paperHeight = 0;  // fixed
  std::uint32_t imageableArea[4] = {};            // fixed; lower-left pair one point greater
  // InputSlot options
  std::uint32_t requiresPageRegion = 0;
  // Resolution options
  Text jclInvocation, setInvocation;
  std::uint32_t screenAngle = 0, screenFreq = 0;  // fixed
  // VMOption options
  std::uint32_t vmSize = 0;
};

struct PpdFeature {
  PpdFeature* next = nullptr;
  Text keyword;                 // without "*"
  std::uint32_t hash = 0;
  Text translation;
  Text defaultOption;           // default option keyword
  std::uint32_t optionSize = 24;
  std::uint16_t mainIndex = kMainCount;
  std::uint8_t flags = 0;
  std::int16_t uiType = kUiPickOne;
  std::int16_t groupIndex = 0;
  std::uint32_t installable = 0;
  PpdOption* options = nullptr;
  PpdOption* lastOption = nullptr;
  std::uint32_t optionCount = 0;
  std::uint32_t serial = 0;     // creation number, part of the option index key
  std::int32_t finalIndex = -1; // position in the final (reordered) list
};

struct PpdFont {
  PpdFont* next = nullptr;
  Text name;
  std::uint32_t hash = 0;
  Text translation;
  std::uint16_t encoding = 0, charset = 0, fontId = 0;
};

struct PpdOrderDependency {
  PpdOrderDependency* next = nullptr;
  Text keyword;
  std::uint32_t hash = 0;
  Text option;                  // absent when the statement names none
  std::uint32_t order = 0;      // fixed
  std::uint16_t section = 0;
};

struct PpdConstraint {
  PpdConstraint* next = nullptr;
  Text keyword1;
  std::uint32_t hash = 0;
  Text option1;                 // absent: any option of keyword1
  Text keyword2;
  Text option2;                 // absent: any option of keyword2
  std::uint32_t option1Hash = 0, keyword2Hash = 0, option2Hash = 0;  // NameHash of each
};

// A singly linked list with a tail, in insertion order.
template <class Node>
struct NodeList {
  Node* first = nullptr;
  Node* last = nullptr;
  std::uint32_t count = 0;
  void Append(Node* n) {
    (last ? last->next : first) = n;
    last = n;
    ++count;
  }
};

struct PpdDatabase {
  PpdDatabase();

  ppd::PpdDatabase header{};    // every number of the header; its offset fields stay 0
  Text fileName, nickName, password, exitServer, customPageSizeCode;
  Text jclBegin, jclToPsInterpreter, jclEnd;

  NodeList<PpdFeature> features;
  PpdFeature* mainFeatures[kMainCount] = {};
  NodeList<PpdFont> fonts;
  NodeList<PpdOrderDependency> orderDependencies;
  NodeList<PpdConstraint> constraints;
  PpdFeature* openUi = nullptr;  // feature whose OpenUI block is open

  bool handled[72] = {};         // keyword rows handled in this compile

  Arena arena;

  // Copies `len` bytes into the arena as a NUL-terminated Text (its length
  // ends at the first NUL).
  Text Copy(const char* s, std::size_t len);
  // Same for bytes known to hold no NUL.
  Text CopyName(const char* s, std::size_t len);

  // Lookups by name (hash first, then the bytes); null when absent.
  PpdFeature* FindFeature(const char* keyword, std::size_t len, std::uint32_t hash) const;
  PpdOption* FindOption(const PpdFeature* f, const char* keyword, std::size_t len,
                        std::uint32_t hash) const;
  // Appends and indexes a new node.
  void AddFeature(PpdFeature* f);
  void AddOption(PpdFeature* f, PpdOption* o);

 private:
  struct Slot {
    std::uint64_t key = 0;
    void* node = nullptr;
  };
  void Insert(std::vector<Slot>& table, std::size_t& used, std::uint64_t key, void* node);
  std::vector<Slot> featureIndex_;
  std::size_t featureUsed_ = 0;
  std::vector<Slot> optionIndex_;
  std::size_t optionUsed_ = 0;
};

}  // namespace ppd::model
