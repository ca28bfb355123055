// The preview pictures of the Layout page (bitmap resources 152 to 190),
// drawn by code: the sheet in its orientation with its small pages, the
// binding edge of two-sided printing, or an open booklet.
#pragma once

#include <memory>

#include "platform/ui/Window.h"

namespace pages {

constexpr int kFirstLayoutPreview = 152;
constexpr int kLastLayoutPreview = 190;

// The picture for a combination of the record's fields: portrait is
// orientation 1 (every other value is landscape); duplexMode 1 simplex, 2
// long edge, any other short edge; pagesPerSheet 1, 2, 4, 6, 9, 16 or 99
// (booklet; any other value shows the one-page picture).
int LayoutPreviewId(int orientation, int duplexMode, int pagesPerSheet);

// The bitmap of picture `id` (152..190), or nullptr for any other id.
// Bitmaps are drawn once and shared.
std::shared_ptr<const platform::ui::Bitmap> LayoutPreviewBitmap(int id);

}  // namespace pages
