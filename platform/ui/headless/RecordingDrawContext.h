// A drawing surface that records what is drawn on it, one line per call, so
// that tests can check owner drawing without pixels.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "platform/text/Cp1252.h"
#include "platform/ui/Window.h"

namespace platform::ui::headless {

class RecordingDrawContext final : public DrawContext {
 public:
  void FillRect(const Rect& r, std::uint32_t rgb) override { ops.push_back("fill " + Box(r) + " " + Rgb(rgb)); }
  void DrawButtonFrame(const Rect& r, bool pressed) override {
    ops.push_back(std::string("frame ") + Box(r) + (pressed ? " pressed" : " raised"));
  }
  void DrawText(std::string_view text, const Rect& r, std::uint32_t rgb, TextAlign align) override {
    const char* how = align == TextAlign::Center ? "centred" : align == TextAlign::Right ? "right" : "left";
    ops.push_back("text \"" + text::Cp1252ToUtf8(text) + "\" " + Box(r) + " " + Rgb(rgb) + " " + how);
  }

  std::vector<std::string> ops;  // "frame 0,0,60,20 pressed", "text \"...\" 0,0,60,20 #0000FF centred"

 private:
  static std::string Box(const Rect& r) {
    return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
           std::to_string(r.bottom);
  }
  static std::string Rgb(std::uint32_t rgb) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "#%06X", static_cast<unsigned>(rgb & 0xFFFFFF));
    return buf;
  }
};

}  // namespace platform::ui::headless
