// The items of a list control: a sequence that inserts, deletes and finds
// an item by position, and finds the sorted position of a text, each in
// logarithmic time, so filling a list of n items costs n log n in any order
// (a plain array moves every item after the insertion point, and a list of
// tens of thousands of names filled out of order took seconds). A count of
// the texts without regard to case answers "is there an item equal to this
// text" at once, which is how pages keep duplicates out while filling.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace platform::ui {

struct ListItem {
  std::string text;         // Windows-1252
  std::uint32_t data = 0;   // item data
};

class ItemList {
 public:
  ItemList();
  ~ItemList();
  ItemList(const ItemList&) = delete;
  ItemList& operator=(const ItemList&) = delete;

  int Size() const;
  // `index` must be in range.
  const ListItem& At(int index) const;
  void SetData(int index, std::uint32_t data);
  // Inserts before `index` (0..Size()).
  void Insert(int index, std::string_view text);
  void Erase(int index);
  void Clear();

  // The number of leading items whose text compares less than or equal to
  // `text` without regard to case: where a sorted list puts a new item.
  // (When items were inserted out of order, the position a binary search
  // over the array would give.)
  int SortedPosition(std::string_view text) const;
  // The first index at or after `first` whose item `match` accepts, or -1.
  int FindFrom(int first, const std::function<bool(const ListItem&)>& match) const;
  // Whether some item equals `text` without regard to case.
  bool ContainsNoCase(std::string_view text) const;

  // Every item in order (built on demand and kept until the next change).
  const std::vector<ListItem>& Flat() const;

 private:
  struct Node;
  std::unique_ptr<Node> root_;
  std::uint32_t seed_ = 0x9E3779B9u;
  std::unordered_map<std::string, int> folded_;  // upper-cased text -> how many items have it
  bool ordered_ = true;  // every text compares less than or equal to the next
  mutable std::vector<ListItem> flat_;
  mutable bool flatValid_ = true;
};

}  // namespace platform::ui
