// Lists that show PPD choices followed by names kept in the registry: the
// PPD choices keep their PPD order (the list's sorted style is switched off
// for them), the stored names are inserted in sorted order after them.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/ui/Window.h"

namespace features {

// Switches off the sorted style, so that appended PPD choices stay in the
// order of the PPD. Call it before filling the list.
void KeepPpdOrder(platform::ui::Control& list);

// Inserts `text` with item data `data` among the stored names: after the
// last item whose data differs from `data`, then before the first item of
// that block whose text sorts after `text` (without regard to case; equal
// texts keep their insertion order). Returns the new item's index.
int InsertStoredName(platform::ui::Control& list, std::string_view text, std::uint32_t data);

// Index of the item whose text equals `text` byte for byte, or -1.
int FindExact(const platform::ui::Control& list, std::string_view text);

// The same among the items whose item data is `data` only: a stored name may
// read like one of the PPD choices before it.
int FindExact(const platform::ui::Control& list, std::string_view text, std::uint32_t data);

}  // namespace features
