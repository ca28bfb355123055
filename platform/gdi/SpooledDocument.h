// A printer device context's document handed to the system's spooler.
//
// Where the system prints through a spooler of its own (Windows), a printer
// device context stands on a printer device context of the system on the
// printer's driver; a document to an output file is drawn there, and the
// spooler writes the driver's output to the file. Elsewhere the context
// writes its PostScript itself and Open gives null.
//
// Coordinates are the context's device units (its resolution, origin at the
// page's top-left corner, y down); the spooled document maps them onto the
// system's context, whatever resolution and printable area the driver has.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/gdi/Font.h"
#include "platform/gdi/Printer.h"

namespace platform::gdi {

struct Point;
struct DocumentInfo;

// The context's drawing state at the time of one drawing call.
struct DrawState {
  int32_t penWidth = 1;
  uint32_t penColor = 0;
  uint32_t brushColor = 0xFFFFFF;
  const Font* font = nullptr;
  bool opaqueBackground = true;
  uint32_t backgroundColor = 0xFFFFFF;
  uint32_t textAlign = 0;
  uint32_t textColor = 0;
};

class SpooledDocument {
 public:
  virtual ~SpooledDocument() = default;

  // The system's printer device context for `printer` with `settings`, the
  // context's device units being `dpi` to the inch. Null with `*failed`
  // false when this system has no spooler to print through; null with
  // `*failed` true when the spooler has no such printer (LastGdiError()
  // says why).
  static std::unique_ptr<SpooledDocument> Open(const PrinterInfo& printer, const DocumentSettings& settings,
                                               int32_t dpi, bool* failed);

  // Starts the document; its output goes to `info.outputFile` (an existing
  // file is replaced). End finishes it; one document per object.
  virtual bool Start(const DocumentInfo& info) = 0;
  virtual bool StartPage() = 0;
  virtual bool EndPage() = 0;
  virtual bool End() = 0;
  // The driver escape; > 0 when the driver took it.
  virtual int32_t Escape(int32_t code, const void* data, size_t size) = 0;

  virtual bool MoveTo(const Point& p, const DrawState& state) = 0;
  virtual bool LineTo(const Point& p, const DrawState& state) = 0;
  virtual bool PolylineTo(const std::vector<Point>& points, const DrawState& state) = 0;
  virtual bool PolyBezierTo(const std::vector<Point>& points, const DrawState& state) = 0;
  virtual bool TextOut(const Point& reference, std::string_view text, const DrawState& state) = 0;
};

}  // namespace platform::gdi
