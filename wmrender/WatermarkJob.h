// The watermark job file: exactly 328 bytes, little-endian, no header. The
// driver writes it, wmrender reads it, fills in the box size and the
// too-large flag, and writes the whole record back, so every other byte
// (also behind a text's NUL) comes back unchanged.
//
// Header-only, so the driver's stand-in can build jobs without linking the
// renderer.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace wmrender {

class WatermarkJob {
 public:
  static constexpr std::size_t kSize = 328;

  // Offsets and sizes of the fields.
  static constexpr std::size_t kPrinterName = 0, kPrinterNameSize = 64;   // in: printer name
  static constexpr std::size_t kOutputFile = 64, kOutputFileSize = 128;   // in: output path
  static constexpr std::size_t kText = 192, kTextSize = 64;               // in: text, 1 byte/char
  static constexpr std::size_t kFaceName = 256, kFaceNameSize = 32;       // in: face name
  static constexpr std::size_t kBoxWidth = 288;    // out: s32 box width, device units
  static constexpr std::size_t kBoxHeight = 292;   // out: s32 box height, device units
  static constexpr std::size_t kOutlineMode = 296; // in: u32 non-zero = glyph outlines
  static constexpr std::size_t kPointSize = 300;   // in: s32 points
  static constexpr std::size_t kAngle = 304;       // in: s32 tenths of a degree, counter-clockwise
  static constexpr std::size_t kColor = 308;       // in: u32 0x00BBGGRR
  static constexpr std::size_t kBold = 312;        // in: u32 non-zero = bold
  static constexpr std::size_t kItalic = 316;      // in: u32 non-zero = italic
  static constexpr std::size_t kResolution = 320;  // in: s32 dpi for the size check
  static constexpr std::size_t kTooLarge = 324;    // out: u32 1 = larger than the paper

  WatermarkJob() { bytes_.fill(0); }

  std::uint8_t* Data() { return bytes_.data(); }
  const std::uint8_t* Data() const { return bytes_.data(); }

  std::string PrinterName() const { return TextAt(kPrinterName, kPrinterNameSize); }
  std::string OutputFile() const { return TextAt(kOutputFile, kOutputFileSize); }
  std::string Text() const { return TextAt(kText, kTextSize); }
  std::string FaceName() const { return TextAt(kFaceName, kFaceNameSize); }
  std::int32_t BoxWidth() const { return S32At(kBoxWidth); }
  std::int32_t BoxHeight() const { return S32At(kBoxHeight); }
  std::uint32_t OutlineMode() const { return U32At(kOutlineMode); }
  std::int32_t PointSize() const { return S32At(kPointSize); }
  std::int32_t Angle() const { return S32At(kAngle); }
  std::uint32_t Color() const { return U32At(kColor); }
  std::uint32_t Bold() const { return U32At(kBold); }
  std::uint32_t Italic() const { return U32At(kItalic); }
  std::int32_t Resolution() const { return S32At(kResolution); }
  std::uint32_t TooLarge() const { return U32At(kTooLarge); }

  // Texts are cut to the field size minus one and padded with zeros.
  // Returns false when the text was cut.
  bool SetPrinterName(std::string_view t) { return SetTextAt(kPrinterName, kPrinterNameSize, t); }
  bool SetOutputFile(std::string_view t) { return SetTextAt(kOutputFile, kOutputFileSize, t); }
  bool SetText(std::string_view t) { return SetTextAt(kText, kTextSize, t); }
  bool SetFaceName(std::string_view t) { return SetTextAt(kFaceName, kFaceNameSize, t); }
  void SetBoxWidth(std::int32_t v) { SetU32At(kBoxWidth, static_cast<std::uint32_t>(v)); }
  void SetBoxHeight(std::int32_t v) { SetU32At(kBoxHeight, static_cast<std::uint32_t>(v)); }
  void SetOutlineMode(std::uint32_t v) { SetU32At(kOutlineMode, v); }
  void SetPointSize(std::int32_t v) { SetU32At(kPointSize, static_cast<std::uint32_t>(v)); }
  void SetAngle(std::int32_t v) { SetU32At(kAngle, static_cast<std::uint32_t>(v)); }
  void SetColor(std::uint32_t v) { SetU32At(kColor, v); }
  void SetBold(std::uint32_t v) { SetU32At(kBold, v); }
  void SetItalic(std::uint32_t v) { SetU32At(kItalic, v); }
  void SetResolution(std::int32_t v) { SetU32At(kResolution, static_cast<std::uint32_t>(v)); }
  void SetTooLarge(std::uint32_t v) { SetU32At(kTooLarge, v); }

  bool operator==(const WatermarkJob& other) const { return bytes_ == other.bytes_; }

 private:
  std::string TextAt(std::size_t offset, std::size_t size) const {
    const auto* begin = reinterpret_cast<const char*>(bytes_.data() + offset);
    return std::string(begin, std::find(begin, begin + size, '\0'));
  }
  bool SetTextAt(std::size_t offset, std::size_t size, std::string_view text) {
    std::size_t n = std::min(text.size(), size - 1);
    std::fill(bytes_.begin() + offset, bytes_.begin() + offset + size, 0);
    std::copy(text.begin(), text.begin() + n, bytes_.begin() + offset);
    return n == text.size();
  }
  std::uint32_t U32At(std::size_t offset) const {
    return static_cast<std::uint32_t>(bytes_[offset]) | (static_cast<std::uint32_t>(bytes_[offset + 1]) << 8) |
           (static_cast<std::uint32_t>(bytes_[offset + 2]) << 16) |
           (static_cast<std::uint32_t>(bytes_[offset + 3]) << 24);
  }
  std::int32_t S32At(std::size_t offset) const { return static_cast<std::int32_t>(U32At(offset)); }
  void SetU32At(std::size_t offset, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) bytes_[offset + i] = static_cast<std::uint8_t>(v >> (8 * i));
  }

  std::array<std::uint8_t, kSize> bytes_;
};

}  // namespace wmrender
