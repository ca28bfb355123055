// Fonts: a logical-font record realised through fontconfig (face lookup with
// its usual fallback, for example a metric-compatible face for "Courier New")
// and FreeType (outlines and metrics).
//
// Units are device pixels. Escapement rotates the glyphs as the NT family
// does in its compatible mode: outlines and cell increments come back
// rotated, and the text runs along the escapement's angle; orientation is
// kept but not used. Glyph outlines come in the platform's native polygon
// form: polygons of line and quadratic-spline records with 16.16 fixed-point
// points, y up, relative to the glyph origin. Texts are Windows-1252 bytes,
// one byte per character.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform::gdi {

constexpr uint8_t kCharSetDefault = 1;            // the character set wmrender asks for
constexpr uint8_t kOutPrecisionDefault = 0;
constexpr uint8_t kOutPrecisionTrueTypeOnly = 7;  // only faces with quadratic outlines
constexpr int32_t kWeightNormal = 400;
constexpr int32_t kWeightBold = 700;

// The logical-font record.
struct LogicalFont {
  int32_t height = 0;       // < 0: character (em) height in pixels; > 0: cell height; 0: default
  int32_t width = 0;        // average width; 0: natural
  int32_t escapement = 0;   // tenths of a degree, counter-clockwise
  int32_t orientation = 0;  // tenths of a degree (not used, as in compatible mode)
  int32_t weight = kWeightNormal;  // 100..900; 700 bold
  uint8_t italic = 0;       // non-zero: italic
  uint8_t underline = 0;
  uint8_t strikeOut = 0;
  uint8_t charSet = kCharSetDefault;
  uint8_t outPrecision = kOutPrecisionDefault;
  uint8_t clipPrecision = 0;
  uint8_t quality = 0;
  uint8_t pitchAndFamily = 0;
  std::string faceName;     // Windows-1252, at most 31 characters are used
};

// A 16.16 fixed-point point.
struct FixedPoint {
  int32_t x = 0;
  int32_t y = 0;
  bool operator==(const FixedPoint&) const = default;
};

constexpr uint16_t kCurveLine = 1;     // points are line ends
constexpr uint16_t kCurveQSpline = 2;  // quadratic B-spline: all but the last are control points

// One record of a polygon; it starts where the previous record (or the
// polygon's start point) ends.
struct OutlineCurve {
  uint16_t type = kCurveLine;
  std::vector<FixedPoint> points;
};

// One closed contour.
struct OutlinePolygon {
  FixedPoint start;
  std::vector<OutlineCurve> curves;
};

// A 2x2 transformation in 16.16 fixed point, applied to the outline after
// the escapement's rotation.
struct FixedMatrix {
  int32_t m11 = 0x10000, m12 = 0, m21 = 0, m22 = 0x10000;
};

struct GlyphMetrics {
  uint32_t blackBoxX = 0;  // width of the ink box, pixels
  uint32_t blackBoxY = 0;  // height of the ink box, pixels
  int32_t originX = 0;     // ink box's left edge relative to the origin
  int32_t originY = 0;     // ink box's top edge relative to the origin (y up)
  int16_t cellIncX = 0;    // advance to the next glyph, device x
  int16_t cellIncY = 0;    // advance to the next glyph, device y (down)
};

struct GlyphOutline {
  GlyphMetrics metrics;
  std::vector<OutlinePolygon> polygons;
};

struct TextSize {
  int32_t cx = 0;
  int32_t cy = 0;
};

struct FontMetrics {
  int32_t height = 0;   // ascent + descent
  int32_t ascent = 0;
  int32_t descent = 0;
  int32_t emPixels = 0; // pixels per em
};

// An 8-bit coverage bitmap (0 = no ink, 255 = full ink), row-major.
struct GrayBitmap {
  int32_t width = 0;
  int32_t height = 0;
  std::vector<uint8_t> pixels;
};

// One font family installed on the machine, as font enumeration lists it.
struct FontFamily {
  std::string name;       // Windows-1252 (families whose names it cannot hold are left out)
  bool trueType = false;  // some face of the family has quadratic (TrueType) outlines
};

// The scalable font families, sorted by name, each once.
std::vector<FontFamily> EnumerateFontFamilies();

class Font {
 public:
  // Realises a logical font. Null (LastGdiError() says why) when no face can
  // be found or loaded, when TrueType-only precision finds no face with
  // quadratic outlines, or when the size is outside 1 to 16384 pixels.
  static std::unique_ptr<Font> Create(const LogicalFont& logical);
  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  const LogicalFont& Logical() const;
  std::string FamilyName() const;  // of the face found, UTF-8
  std::string FilePath() const;    // of the face found
  bool HasQuadraticOutlines() const;
  FontMetrics Metrics() const;

  // Extent of a text along its baseline, unrotated: cx = sum of the
  // advances, cy = the font's height.
  TextSize Extent(std::string_view text) const;

  // Outline of one character (a Windows-1252 code, 0 to 255), rotated by the
  // escapement and then by `matrix`. False when the glyph cannot be loaded.
  bool Outline(uint8_t code, const FixedMatrix& matrix, GlyphOutline* out) const;

  // Renders a text with FreeType's own rasteriser into `bitmap`, the first
  // glyph's origin at (x, y) (pixels, y down), rotated by the escapement;
  // ink is added to what the bitmap holds. A reference for comparisons.
  void Rasterize(std::string_view text, int32_t x, int32_t y, GrayBitmap* bitmap) const;

 private:
  struct Impl;
  explicit Font(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

}  // namespace platform::gdi
