/*
 * Keeps combo lists in two parts: PPD choices left in PPD order, then a block of stored names
 * sorted without regard to case and marked by their item data. Insertion finds where that block
 * starts, then walks it, and the finders match exact text, optionally only inside the block.
 */
#include "pages/features/StoredNameList.h"

#include "platform/text/Cp1252.h"
#include "platform/ui/Types.h"

namespace features {

void KeepPpdOrder(platform::ui::Control& list) { list.ModifyStyle(platform::ui::style::kSorted, 0); }

int InsertStoredName(platform::ui::Control& list, std::string_view text, std::uint32_t data) {
  int count = list.GetCount();
  int first = 0;
  for (int i = 0; i < count; ++i)
    if (list.GetItemData(i) != data) first = i + 1;
  int index = first;
  while (index < count && platform::text::CompareNoCase1252(list.GetItemText(index), text) <= 0) ++index;
  index = list.InsertString(index, text);
  if (index >= 0) list.SetItemData(index, data);
  return index;
}

int FindExact(const platform::ui::Control& list, std::string_view text) {
  for (int i = 0; i < list.GetCount(); ++i)
    if (list.GetItemText(i) == text) return i;
  return -1;
}

int FindExact(const platform::ui::Control& list, std::string_view text, std::uint32_t data) {
  for (int i = 0; i < list.GetCount(); ++i)
    if (list.GetItemData(i) == data && list.GetItemText(i) == text) return i;
  return -1;
}

}  // namespace features
