// Pages rendered by Ghostscript as raw PPM images (one after the other in
// one file), and simple questions about their pixels.
#pragma once

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace test_support {

struct RgbPage {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgb;  // row-major, 3 bytes a pixel, y down
  const std::uint8_t* At(int x, int y) const { return &rgb[(static_cast<std::size_t>(y) * width + x) * 3]; }
};

// Every page of a file of concatenated binary PPM images ("P6").
inline std::vector<RgbPage> ReadPpmPages(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::string data((std::istreambuf_iterator<char>(in)), {});
  std::vector<RgbPage> pages;
  std::size_t pos = 0;
  auto skipSpace = [&] {
    while (pos < data.size() && (std::isspace(static_cast<unsigned char>(data[pos])) || data[pos] == '#')) {
      if (data[pos] == '#')
        while (pos < data.size() && data[pos] != '\n') ++pos;
      else
        ++pos;
    }
  };
  auto number = [&] {
    skipSpace();
    int v = 0;
    while (pos < data.size() && std::isdigit(static_cast<unsigned char>(data[pos]))) v = v * 10 + (data[pos++] - '0');
    return v;
  };
  while (pos + 2 <= data.size() && data.compare(pos, 2, "P6") == 0) {
    pos += 2;
    RgbPage page;
    page.width = number();
    page.height = number();
    number();  // the largest value, 255
    ++pos;     // one white-space byte before the pixels
    std::size_t size = static_cast<std::size_t>(page.width) * page.height * 3;
    if (pos + size > data.size()) break;
    page.rgb.assign(data.begin() + static_cast<std::ptrdiff_t>(pos), data.begin() + static_cast<std::ptrdiff_t>(pos + size));
    pos += size;
    pages.push_back(std::move(page));
  }
  return pages;
}

// A pixel the watermark colours: clearly red (red high, green and blue low).
inline bool IsRed(const std::uint8_t* p) { return p[0] > 160 && p[1] < 110 && p[2] < 110; }
// A pixel of the page's own black text.
inline bool IsBlack(const std::uint8_t* p) { return p[0] < 80 && p[1] < 80 && p[2] < 80; }

struct InkBox {
  int count = 0;
  int minX = 0, minY = 0, maxX = -1, maxY = -1;
  double centreX = 0, centreY = 0;  // mean position of the ink
};

// The pixels of `page` that `ink` accepts, inside the rectangle given.
template <typename Ink>
InkBox FindInk(const RgbPage& page, Ink ink, int x0 = 0, int y0 = 0, int x1 = -1, int y1 = -1) {
  if (x1 < 0) x1 = page.width;
  if (y1 < 0) y1 = page.height;
  InkBox box;
  double sx = 0, sy = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) {
      if (!ink(page.At(x, y))) continue;
      if (box.count == 0) box.minX = box.maxX = x, box.minY = box.maxY = y;
      box.minX = std::min(box.minX, x);
      box.maxX = std::max(box.maxX, x);
      box.minY = std::min(box.minY, y);
      box.maxY = std::max(box.maxY, y);
      sx += x;
      sy += y;
      ++box.count;
    }
  if (box.count) box.centreX = sx / box.count, box.centreY = sy / box.count;
  return box;
}

}  // namespace test_support
