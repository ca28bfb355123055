// A treap ordered by position: each node holds an item, a random priority
// (a node's priority is at least its children's, which keeps the tree's
// depth logarithmic in expectation) and the size of its subtree (which turns
// a position into a path from the root).
#include "platform/ui/ItemList.h"

#include "platform/text/Cp1252.h"

namespace platform::ui {

struct ItemList::Node {
  ListItem item;
  std::uint32_t priority;
  int size = 1;
  std::unique_ptr<Node> left, right;
};

namespace {

template <class N>
int SizeOf(const std::unique_ptr<N>& node) {
  return node ? node->size : 0;
}

template <class N>
void Update(N& node) {
  node.size = 1 + SizeOf(node.left) + SizeOf(node.right);
}

// Splits `tree` into its first `count` items (`head`) and the rest (`tail`).
template <class N>
void Split(std::unique_ptr<N> tree, int count, std::unique_ptr<N>& head, std::unique_ptr<N>& tail) {
  if (!tree) {
    head.reset();
    tail.reset();
    return;
  }
  const int leftSize = SizeOf(tree->left);
  if (count <= leftSize) {
    std::unique_ptr<N> rest;
    Split(std::move(tree->left), count, head, rest);
    tree->left = std::move(rest);
    Update(*tree);
    tail = std::move(tree);
  } else {
    std::unique_ptr<N> first;
    Split(std::move(tree->right), count - leftSize - 1, first, tail);
    tree->right = std::move(first);
    Update(*tree);
    head = std::move(tree);
  }
}

// Joins two trees, every item of `a` before every item of `b`.
template <class N>
std::unique_ptr<N> Merge(std::unique_ptr<N> a, std::unique_ptr<N> b) {
  if (!a) return b;
  if (!b) return a;
  if (a->priority >= b->priority) {
    a->right = Merge(std::move(a->right), std::move(b));
    Update(*a);
    return a;
  }
  b->left = Merge(std::move(a), std::move(b->left));
  Update(*b);
  return b;
}

std::string Folded(std::string_view text) {
  std::string out(text);
  for (char& ch : out) ch = static_cast<char>(text::ToUpper1252(static_cast<unsigned char>(ch)));
  return out;
}

template <class N, class F>
bool Visit(const N* node, int base, int first, const F& match, int& found) {
  while (node) {
    const int index = base + SizeOf(node->left);
    if (first < index && Visit(node->left.get(), base, first, match, found)) return true;
    if (index >= first && match(node->item)) {
      found = index;
      return true;
    }
    base = index + 1;
    node = node->right.get();
  }
  return false;
}

template <class N>
void Collect(const N* node, std::vector<ListItem>& out) {
  while (node) {
    Collect(node->left.get(), out);
    out.push_back(node->item);
    node = node->right.get();
  }
}

}  // namespace

ItemList::ItemList() = default;

ItemList::~ItemList() { Clear(); }

int ItemList::Size() const { return SizeOf(root_); }

const ListItem& ItemList::At(int index) const {
  const Node* node = root_.get();
  for (;;) {
    const int leftSize = SizeOf(node->left);
    if (index < leftSize) {
      node = node->left.get();
    } else if (index == leftSize) {
      return node->item;
    } else {
      index -= leftSize + 1;
      node = node->right.get();
    }
  }
}

void ItemList::SetData(int index, std::uint32_t data) {
  const_cast<ListItem&>(At(index)).data = data;
  if (flatValid_) flat_[index].data = data;
}

void ItemList::Insert(int index, std::string_view text) {
  seed_ ^= seed_ << 13;
  seed_ ^= seed_ >> 17;
  seed_ ^= seed_ << 5;
  // Whether the texts still run in order: a sorted list's new item may then
  // be placed by one walk down the tree.
  if (ordered_ && ((index > 0 && text::CompareNoCase1252(At(index - 1).text, text) > 0) ||
                   (index < Size() && text::CompareNoCase1252(text, At(index).text) > 0)))
    ordered_ = false;
  auto node = std::make_unique<Node>(Node{ListItem{std::string(text), 0}, seed_, 1, nullptr, nullptr});
  std::unique_ptr<Node> head, tail;
  Split(std::move(root_), index, head, tail);
  root_ = Merge(Merge(std::move(head), std::move(node)), std::move(tail));
  ++folded_[Folded(text)];
  flatValid_ = false;
  flat_.clear();
}

void ItemList::Erase(int index) {
  std::unique_ptr<Node> head, rest, one, tail;
  Split(std::move(root_), index, head, rest);
  Split(std::move(rest), 1, one, tail);
  if (one) {
    auto it = folded_.find(Folded(one->item.text));
    if (it != folded_.end() && --it->second == 0) folded_.erase(it);
  }
  root_ = Merge(std::move(head), std::move(tail));
  flatValid_ = false;
  flat_.clear();
}

void ItemList::Clear() {
  // Taken apart one spine at a time: no recursion as deep as the tree.
  std::vector<std::unique_ptr<Node>> pending;
  if (root_) pending.push_back(std::move(root_));
  while (!pending.empty()) {
    std::unique_ptr<Node> node = std::move(pending.back());
    pending.pop_back();
    if (node->left) pending.push_back(std::move(node->left));
    if (node->right) pending.push_back(std::move(node->right));
  }
  folded_.clear();
  flat_.clear();
  flatValid_ = true;
  ordered_ = true;
}

int ItemList::SortedPosition(std::string_view text) const {
  if (!ordered_) {
    // Items placed out of order: the same halving as a binary search over
    // an array, so the new item lands where it always did.
    int first = 0, length = Size();
    while (length > 0) {
      const int half = length / 2;
      if (text::CompareNoCase1252(text, At(first + half).text) < 0) {
        length = half;
      } else {
        first += half + 1;
        length -= half + 1;
      }
    }
    return first;
  }
  int position = 0;
  for (const Node* node = root_.get(); node;) {
    if (text::CompareNoCase1252(node->item.text, text) <= 0) {
      position += SizeOf(node->left) + 1;
      node = node->right.get();
    } else {
      node = node->left.get();
    }
  }
  return position;
}

int ItemList::FindFrom(int first, const std::function<bool(const ListItem&)>& match) const {
  int found = -1;
  Visit(root_.get(), 0, first, match, found);
  return found;
}

bool ItemList::ContainsNoCase(std::string_view text) const { return folded_.count(Folded(text)) != 0; }

const std::vector<ListItem>& ItemList::Flat() const {
  if (!flatValid_) {
    flat_.clear();
    flat_.reserve(Size());
    Collect(root_.get(), flat_);
    flatValid_ = true;
  }
  return flat_;
}

}  // namespace platform::ui
