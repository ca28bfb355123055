#include "pages/printer/AboutPicture.h"

#include <cstdint>

namespace pages {
namespace {

namespace ui = platform::ui;

constexpr int kWidth = 96;
constexpr int kHeight = 72;

// Colours, 0x00RRGGBB.
constexpr std::uint32_t kFace = 0xC0C0C0;      // the page's own grey: the picture has no box
constexpr std::uint32_t kOutline = 0x202020;
constexpr std::uint32_t kBody = 0xE8E8E0;
constexpr std::uint32_t kBodyShade = 0xA8A8A0;
constexpr std::uint32_t kPanel = 0x404048;
constexpr std::uint32_t kPaper = 0xFFFFFF;
constexpr std::uint32_t kPrint = 0x606060;
constexpr std::uint32_t kBlue = 0x1F4FC8;
constexpr std::uint32_t kLamp = 0x20C040;

void Fill(ui::Bitmap& b, int left, int top, int right, int bottom, std::uint32_t rgb) {
  for (int y = top; y < bottom; ++y)
    for (int x = left; x < right; ++x)
      if (x >= 0 && y >= 0 && x < b.width && y < b.height) b.pixels[static_cast<size_t>(y) * b.width + x] = rgb;
}

// A filled box with a one-pixel outline.
void Box(ui::Bitmap& b, int left, int top, int right, int bottom, std::uint32_t rgb) {
  Fill(b, left, top, right, bottom, kOutline);
  Fill(b, left + 1, top + 1, right - 1, bottom - 1, rgb);
}

std::shared_ptr<const ui::Bitmap> Draw() {
  auto b = std::make_shared<ui::Bitmap>();
  b->id = kAboutPictureId;
  b->width = kWidth;
  b->height = kHeight;
  b->pixels.assign(static_cast<size_t>(kWidth) * kHeight, kFace);

  // The printed sheet standing out of the output slot, with lines of text
  // and a blue heading.
  Box(*b, 28, 2, 68, 34, kPaper);
  Fill(*b, 32, 6, 52, 9, kBlue);
  for (int y = 12; y < 30; y += 4) Fill(*b, 32, y, y % 8 == 0 ? 56 : 64, y + 2, kPrint);

  // The printer: a lid, the body with its shade, the control panel with a
  // lamp, the paper tray and a blue band along the front.
  Box(*b, 8, 26, 88, 36, kBody);
  Fill(*b, 24, 28, 72, 31, kOutline);  // the output slot
  Box(*b, 4, 34, 92, 62, kBody);
  Fill(*b, 5, 52, 91, 61, kBodyShade);
  Fill(*b, 5, 47, 91, 50, kBlue);
  Box(*b, 66, 37, 88, 45, kPanel);
  Fill(*b, 69, 40, 72, 42, kLamp);
  Fill(*b, 75, 40, 85, 42, 0x80C0FF);  // the panel's display
  Box(*b, 14, 60, 82, 68, kBodyShade);
  Fill(*b, 40, 63, 56, 65, kOutline);  // the tray's handle
  return b;
}

}  // namespace

std::shared_ptr<const ui::Bitmap> AboutPicture() {
  static const std::shared_ptr<const ui::Bitmap> picture = Draw();
  return picture;
}

}  // namespace pages
