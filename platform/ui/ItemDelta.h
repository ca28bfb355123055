// What a back end must do to a list widget to mirror the model's items: the
// single-item changes since its last sync in order (each inserted item with
// its text as it was inserted), or `all` when the widget must take the whole
// list again (a new view, an emptied or refilled list, many changes at once).
#pragma once

#include <string>
#include <vector>

#include "platform/ui/Window.h"

namespace platform::ui {

struct ItemEdit {
  bool inserted;     // else deleted
  int index;
  std::string text;  // Windows-1252 (inserted only)
};

struct ItemDelta {
  bool all = true;
  std::vector<ItemEdit> edits;
  bool Empty() const { return !all && edits.empty(); }
};

// Collects a control's item changes between two syncs of its view.
class ItemChanges {
 public:
  // The control's list changed (`change.IsItems()`).
  void Note(const Control& control, const Change& change);
  // The changes since the last call; afterwards none are pending.
  ItemDelta Take();

 private:
  ItemDelta pending_;  // a new view takes the whole list first
};

}  // namespace platform::ui
