// A printer device context whose document is written as PostScript.
//
// Coordinates are device units at the printer's resolution, origin at the
// page's top-left corner, y down. One document per context goes to the
// output file named when the document starts: a DSC header, each escape as a
// comment line "%Escape: CODE HEXDATA" (read back by the driver's stand-in),
// then the pages. Numbers are written without regard to the locale.
//
// Drawing follows the platform's rules: move-to only moves the current
// position; line-to, poly-line-to and poly-Bézier-to stroke with the current
// pen from the current position and leave it at their last point; text-out
// fills the glyphs in the text colour at the reference point the alignment
// names, along the font's escapement.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/gdi/Font.h"
#include "platform/gdi/Printer.h"

namespace platform::gdi {

class SpooledDocument;
struct DrawState;

struct Point {
  int32_t x = 0;
  int32_t y = 0;
  bool operator==(const Point&) const = default;
};

// Colour as the platform's RGB value: red in the low byte, then green, blue.
using ColorRef = uint32_t;

enum class DeviceCap { HorizontalDpi, VerticalDpi, PageWidth, PageHeight };

// Text alignment flags (combinable: one horizontal, one vertical).
constexpr uint32_t kAlignLeft = 0;
constexpr uint32_t kAlignRight = 2;
constexpr uint32_t kAlignCenter = 6;
constexpr uint32_t kAlignTop = 0;
constexpr uint32_t kAlignBottom = 8;
constexpr uint32_t kAlignBaseline = 24;

enum class BackgroundMode { Transparent = 1, Opaque = 2 };

constexpr int32_t kEscapeFailed = -1;

struct DocumentInfo {
  std::string documentName;  // Windows-1252
  std::string outputFile;    // Windows-1252 path; the document is written here
  // When set, no file is written: each page's drawing operators (device
  // units, origin top-left, y down, using the procedures of
  // kPageProcedures) are appended here instead, for a caller that places
  // the drawing into a PostScript document of its own.
  std::string* pageOperators = nullptr;
};

// The procedures the drawing operators use (defined in every document's
// prolog).
inline constexpr std::string_view kPageProcedures =
    "/m {moveto} bind def /l {lineto} bind def /c {curveto} bind def";

class PrinterContext {
 public:
  // A context on `driver` ("WINSPOOL", compared without regard to case) for
  // the printer `device` with `settings` (null: the printer's current ones).
  // Null when the driver is another one or the printer is unknown (to the
  // registry, or to the system's spooler where there is one).
  static std::unique_ptr<PrinterContext> Create(std::string_view driver, std::string_view device,
                                                const DocumentSettings* settings);
  // A context on a printer object that is not registered (for tests).
  static std::unique_ptr<PrinterContext> Create(std::shared_ptr<const Printer> printer,
                                                const DocumentSettings* settings);
  ~PrinterContext();

  const DocumentSettings& Settings() const { return settings_; }
  int32_t DeviceCaps(DeviceCap cap) const;

  // > 0 when the document started; <= 0 when the output cannot be opened or
  // a document is already running.
  int32_t StartDocument(const DocumentInfo& info);
  int32_t EndDocument();
  int32_t StartPage();
  int32_t EndPage();
  // Sends a driver escape inside a document; the data becomes a comment.
  // Returns > 0 on success, kEscapeFailed outside a document.
  int32_t Escape(int32_t code, const void* data, size_t size);

  void SelectSolidPen(int32_t width, ColorRef color);
  void SelectSolidBrush(ColorRef color);
  void SelectFont(const Font* font);  // not owned; null deselects
  const Font* SelectedFont() const { return font_; }
  void SetBackgroundMode(BackgroundMode mode) { backgroundMode_ = mode; }
  void SetBackgroundColor(ColorRef color) { backgroundColor_ = color; }
  void SetTextAlign(uint32_t align) { textAlign_ = align; }
  void SetTextColor(ColorRef color) { textColor_ = color; }

  bool MoveTo(Point p);
  bool LineTo(Point p);
  bool PolylineTo(const std::vector<Point>& points);
  // Points in triples: two control points and an end point each.
  bool PolyBezierTo(const std::vector<Point>& points);
  bool TextOut(Point reference, std::string_view text);

  // Extent of a text in the selected font; (0, 0) without one.
  TextSize TextExtent(std::string_view text) const;
  // Outline of one character in the selected font; false without a font or
  // when the glyph cannot be had.
  bool GlyphOutlineOf(uint8_t code, const FixedMatrix& matrix, GlyphOutline* out) const;

 private:
  PrinterContext(std::shared_ptr<const Printer> printer, DocumentSettings settings);
  void Emit(std::string_view text);
  void EmitColor(ColorRef color);
  void BeginStroke();
  void FlushStroke();
  void FlushPage();

  std::shared_ptr<const Printer> printer_;
  DocumentSettings settings_;
  int32_t pageWidth_ = 0;   // device units
  int32_t pageHeight_ = 0;  // device units
  int32_t dpiX_ = 0;
  int32_t dpiY_ = 0;

  bool InDocument() const { return file_ != nullptr || capture_ != nullptr || spooling_; }
  DrawState State() const;

  std::FILE* file_ = nullptr;
  std::string* capture_ = nullptr;  // DocumentInfo::pageOperators of the running document
  std::unique_ptr<SpooledDocument> spooled_;  // the system's context, where there is a spooler
  bool spooling_ = false;                      // a document runs on spooled_
  bool inPage_ = false;
  int32_t pages_ = 0;
  std::string page_;        // the current page's drawing operators
  bool strokeOpen_ = false; // a path of the current pen is being built
  Point position_;

  int32_t penWidth_ = 1;
  ColorRef penColor_ = 0;
  ColorRef brushColor_ = 0xFFFFFF;
  const Font* font_ = nullptr;
  BackgroundMode backgroundMode_ = BackgroundMode::Opaque;
  ColorRef backgroundColor_ = 0xFFFFFF;
  uint32_t textAlign_ = kAlignLeft | kAlignTop;
  ColorRef textColor_ = 0;
};

}  // namespace platform::gdi
