#include "pages/paper/LayoutPreview.h"

#include <algorithm>
#include <array>
#include <map>
#include <mutex>

namespace pages {
namespace {

using platform::ui::Bitmap;

constexpr int kSize = 96;                   // pixels, square
constexpr std::uint32_t kFace = 0xF0F0F0;   // dialog background
constexpr std::uint32_t kPaper = 0xFFFFFF;
constexpr std::uint32_t kEdge = 0x000000;
constexpr std::uint32_t kBack = 0xA0A0A0;   // the sheet's other side
constexpr std::uint32_t kText = 0x9090A0;   // lines of text on a page
constexpr std::uint32_t kFrame = 0x606060;  // frames of the small pages
constexpr std::uint32_t kBinding = 0x2040C0;

// Rows: portrait simplex, long edge, short edge; landscape simplex, long
// edge, short edge. Columns: 1, 2, 4, 6, 9, 16, 99 pages per sheet, any other.
constexpr int kPreviewIds[6][8] = {
    {152, 156, 157, 158, 173, 176, 179, 152}, {166, 154, 169, 171, 174, 177, 179, 152},
    {167, 155, 170, 172, 175, 178, 179, 152}, {153, 161, 162, 163, 186, 183, 180, 153},
    {164, 159, 190, 188, 185, 182, 180, 153}, {165, 160, 189, 187, 184, 181, 180, 153},
};
constexpr int kPagesColumn[7] = {1, 2, 4, 6, 9, 16, 99};

int PagesColumn(int pagesPerSheet) {
  for (int i = 0; i < 7; ++i)
    if (kPagesColumn[i] == pagesPerSheet) return i;
  return 7;
}

int DuplexRow(int duplexMode) { return duplexMode == 1 ? 0 : duplexMode == 2 ? 1 : 2; }

struct Canvas {
  Bitmap bitmap;
  explicit Canvas(int id) {
    bitmap.id = id;
    bitmap.width = kSize;
    bitmap.height = kSize;
    bitmap.pixels.assign(kSize * kSize, kFace);
  }
  void Fill(int left, int top, int right, int bottom, std::uint32_t rgb) {
    left = std::max(left, 0);
    top = std::max(top, 0);
    right = std::min(right, kSize);
    bottom = std::min(bottom, kSize);
    for (int y = top; y < bottom; ++y)
      for (int x = left; x < right; ++x) bitmap.pixels[y * kSize + x] = rgb;
  }
  void Frame(int left, int top, int right, int bottom, std::uint32_t rgb) {
    Fill(left, top, right, top + 1, rgb);
    Fill(left, bottom - 1, right, bottom, rgb);
    Fill(left, top, left + 1, bottom, rgb);
    Fill(right - 1, top, right, bottom, rgb);
  }
  // A page: white, framed, with lines of text every third pixel.
  void Page(int left, int top, int right, int bottom, std::uint32_t frame) {
    Fill(left, top, right, bottom, kPaper);
    Frame(left, top, right, bottom, frame);
    int margin = std::max(1, (right - left) / 6);
    for (int y = top + margin + 1; y < bottom - margin; y += 3) Fill(left + margin, y, right - margin, y + 1, kText);
  }
};

// What a picture shows.
struct PreviewState {
  bool portrait;
  int duplexRow;  // 0 simplex, 1 long edge, 2 short edge
  int pages;      // 1, 2, 4, 6, 9, 16, or 99 for a booklet
};

Bitmap Draw(int id, const PreviewState& s) {
  Canvas c(id);
  if (s.pages == 99) {
    // An open booklet: two pages side by side on a fold, bound on the long
    // edge of the sheet, with the next sheet showing behind.
    int pageW = s.portrait ? 36 : 44, pageH = s.portrait ? 50 : 32;
    int left = (kSize - 2 * pageW) / 2, top = (kSize - pageH) / 2;
    c.Fill(left + 3, top + 3, left + 2 * pageW + 3, top + pageH + 3, kBack);
    c.Page(left, top, left + pageW, top + pageH, kEdge);
    c.Page(left + pageW, top, left + 2 * pageW, top + pageH, kEdge);
    c.Fill(left + pageW - 1, top - 3, left + pageW + 1, top + pageH + 3, kBinding);
    return c.bitmap;
  }
  int sheetW = s.portrait ? 62 : 86, sheetH = s.portrait ? 86 : 62;
  int left = (kSize - sheetW) / 2 - 2, top = (kSize - sheetH) / 2 - 2;
  int right = left + sheetW, bottom = top + sheetH;
  if (s.duplexRow != 0) c.Fill(left + 4, top + 4, right + 4, bottom + 4, kBack);  // printed on both sides
  c.Fill(left, top, right, bottom, kPaper);
  c.Frame(left, top, right, bottom, kEdge);
  if (s.pages == 1) {
    for (int y = top + 8; y < bottom - 8; y += 4) c.Fill(left + 8, y, right - 8, y + 1, kText);
  } else {
    int cols, rows;
    switch (s.pages) {
      case 2: cols = s.portrait ? 1 : 2; rows = s.portrait ? 2 : 1; break;
      case 4: cols = 2; rows = 2; break;
      case 6: cols = s.portrait ? 2 : 3; rows = s.portrait ? 3 : 2; break;
      case 9: cols = 3; rows = 3; break;
      default: cols = 4; rows = 4; break;
    }
    int innerW = sheetW - 6, innerH = sheetH - 6;
    for (int r = 0; r < rows; ++r) {
      for (int k = 0; k < cols; ++k) {
        int l = left + 3 + k * innerW / cols, t = top + 3 + r * innerH / rows;
        int rr = left + 3 + (k + 1) * innerW / cols, b = top + 3 + (r + 1) * innerH / rows;
        c.Page(l + 1, t + 1, rr - 1, b - 1, kFrame);
      }
    }
  }
  // The binding edge: the long or the short edge of the sheet.
  bool longEdge = s.duplexRow == 1;
  if (s.duplexRow != 0) {
    bool vertical = s.portrait == longEdge;  // portrait long edge and landscape short edge are the left side
    if (vertical)
      c.Fill(left - 3, top, left, bottom, kBinding);
    else
      c.Fill(left, top - 3, right, top, kBinding);
  }
  return c.bitmap;
}

const std::map<int, PreviewState>& States() {
  static const std::map<int, PreviewState> states = [] {
    std::map<int, PreviewState> m;
    for (int row = 0; row < 6; ++row)
      for (int col = 0; col < 7; ++col)
        m.emplace(kPreviewIds[row][col], PreviewState{row < 3, row % 3, kPagesColumn[col]});
    return m;
  }();
  return states;
}

}  // namespace

int LayoutPreviewId(int orientation, int duplexMode, int pagesPerSheet) {
  int row = (orientation == 1 ? 0 : 3) + DuplexRow(duplexMode);
  return kPreviewIds[row][PagesColumn(pagesPerSheet)];
}

std::shared_ptr<const Bitmap> LayoutPreviewBitmap(int id) {
  static std::mutex mutex;
  static std::map<int, std::shared_ptr<const Bitmap>> drawn;
  const auto& states = States();
  auto state = states.find(id);
  if (state == states.end()) return nullptr;
  std::lock_guard<std::mutex> lock(mutex);
  auto& bitmap = drawn[id];
  if (!bitmap) bitmap = std::make_shared<const Bitmap>(Draw(id, state->second));
  return bitmap;
}

}  // namespace pages
