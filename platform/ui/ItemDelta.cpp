#include "platform/ui/ItemDelta.h"

#include <utility>

namespace platform::ui {

// A list filled with many items at once is taken whole: one line at a time
// would cost more than building it again.
constexpr size_t kMostItemEdits = 64;

void ItemChanges::Note(const Control& control, const Change& change) {
  if (pending_.all) return;
  if (change.what == Change::Items || pending_.edits.size() >= kMostItemEdits || change.item < 0) {
    pending_.all = true;
    pending_.edits.clear();
    return;
  }
  bool inserted = change.what == Change::ItemInserted;
  pending_.edits.push_back(ItemEdit{inserted, change.item, inserted ? control.GetItemText(change.item) : std::string()});
}

ItemDelta ItemChanges::Take() {
  ItemDelta delta = std::move(pending_);
  pending_ = ItemDelta{};
  pending_.all = false;
  return delta;
}

}  // namespace platform::ui
