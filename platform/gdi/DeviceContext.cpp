/*
 * Turns GDI-style drawing calls into PostScript, which goes one of three ways: into a DSC document
 * written to the output file, appended to a caller's string (capture), or handed to a
 * SpooledDocument when Open gives one. Create merges the printer's current settings with the
 * caller's, and the constructor derives the resolution and the page size in device pixels from
 * them. Calls must come in the order StartDocument, then StartPage, drawing and EndPage for each
 * page, then EndDocument. Drawing outside a page returns false. Line drawing collects into one
 * open stroke path, which FlushStroke paints with the pen before anything that must come after it,
 * and page text waits in page_ until EndPage puts it behind its page header.
 */
#include "platform/gdi/DeviceContext.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "platform/gdi/SpooledDocument.h"
#include "platform/text/Cp1252.h"

namespace platform::gdi {
namespace {

// Used when the printer has no entry for the settings' paper size; the constructor turns it into
// pixels.
constexpr int32_t kDefaultPaperWidth = 2100;   // A4, tenths of a millimetre
constexpr int32_t kDefaultPaperHeight = 2970;

// Integers and decimals in the C locale's form, whatever the process locale.
std::string Int(int64_t v) {
  // to_chars ignores the locale, so a decimal point is always '.' in the PostScript.
  char buf[32];
  auto r = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, r.ptr);
}

std::string Num(double v) {
  // Tiny values print as "0" and never as "-0". Otherwise three decimals are trimmed: 1.5 gives
  // "1.500", then "1.5"; 2.0 gives "2.000", then "2." and then "2".
  if (std::abs(v) < 0.005) return "0";
  char buf[64];
  auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, 3);
  std::string s(buf, r.ptr);
  while (!s.empty() && s.back() == '0') s.pop_back();
  if (!s.empty() && s.back() == '.') s.pop_back();
  return s;
}

// A DSC text: printable ASCII kept, the rest as PostScript octal escapes.
std::string DscText(std::string_view cp1252) {
  std::string out = "(";
  for (unsigned char c : cp1252) {
    // These three characters delimit or escape PostScript strings, so they get a backslash.
    if (c == '(' || c == ')' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c >= 0x20 && c < 0x7F) {
      out += static_cast<char>(c);
    } else {
      // Three octal digits: byte 0xE9 (233) becomes \351.
      char buf[5] = {'\\', static_cast<char>('0' + (c >> 6)), static_cast<char>('0' + ((c >> 3) & 7)),
                     static_cast<char>('0' + (c & 7)), 0};
      out += buf;
    }
  }
  return out + ")";
}

// 16.16 fixed point to double: 0x18000 gives 1.5.
double Fixed(int32_t v) { return v / 65536.0; }

}  // namespace

std::unique_ptr<PrinterContext> PrinterContext::Create(std::string_view driver, std::string_view device,
                                                       const DocumentSettings* settings) {
  // Only the WINSPOOL driver name is accepted, compared without case.
  if (!platform::text::EqualNoCase1252(driver, "WINSPOOL")) {
    SetLastGdiError("unknown printer driver '" + std::string(driver) + "'");
    return nullptr;
  }
  std::unique_ptr<Printer> printer = Printer::Open(device);
  if (!printer) return nullptr;
  // The printer changes to shared ownership so the context can keep it for its whole life.
  return Create(std::shared_ptr<const Printer>(std::move(printer)), settings);
}

std::unique_ptr<PrinterContext> PrinterContext::Create(std::shared_ptr<const Printer> printer,
                                                       const DocumentSettings* settings) {
  if (!printer) return nullptr;
  // The caller's settings go on top of the printer's current ones; with null settings the
  // printer's are used as they are.
  DocumentSettings merged = printer->CurrentSettings();
  if (settings) printer->MergeSettings(*settings, &merged);
  std::unique_ptr<PrinterContext> dc(new PrinterContext(std::move(printer), std::move(merged)));
  bool failed = false;
  // Open reports a failure through `failed`. A null result without a failure means this context
  // writes the PostScript itself, which StartDocument tells by spooled_.
  dc->spooled_ = SpooledDocument::Open(dc->printer_->Info(), dc->settings_, dc->dpiX_, &failed);
  if (failed) return nullptr;
  return dc;
}

PrinterContext::PrinterContext(std::shared_ptr<const Printer> printer, DocumentSettings settings)
    : printer_(std::move(printer)), settings_(std::move(settings)) {
  // A resolution of zero or less falls back to 300 dpi on both axes.
  dpiX_ = dpiY_ = settings_.resolution > 0 ? settings_.resolution : 300;
  int32_t w = kDefaultPaperWidth, h = kDefaultPaperHeight;
  if (const PaperInfo* paper = printer_->FindPaper(settings_.paperSize)) {
    w = paper->width;
    h = paper->height;
  }
  if (settings_.orientation == kOrientationLandscape) std::swap(w, h);
  // 254 tenths of a millimetre make an inch. A4 at 300 dpi gives 2100*300/254 = 2480 by
  // 2970*300/254 = 3507 pixels, and the 64-bit product keeps large values from overflowing.
  pageWidth_ = static_cast<int32_t>(static_cast<int64_t>(w) * dpiX_ / 254);
  pageHeight_ = static_cast<int32_t>(static_cast<int64_t>(h) * dpiY_ / 254);
}

PrinterContext::~PrinterContext() {
  // The file is closed without a trailer, and a document still spooling is ended.
  if (file_) std::fclose(file_);  // an unfinished document stays as far as it got
  if (spooling_) spooled_->End();
}

DrawState PrinterContext::State() const {
  return DrawState{penWidth_,        penColor_,  brushColor_, font_, backgroundMode_ == BackgroundMode::Opaque,
                   backgroundColor_, textAlign_, textColor_};
}

int32_t PrinterContext::DeviceCaps(DeviceCap cap) const {
  switch (cap) {
    case DeviceCap::HorizontalDpi: return dpiX_;
    case DeviceCap::VerticalDpi: return dpiY_;
    case DeviceCap::PageWidth: return pageWidth_;
    case DeviceCap::PageHeight: return pageHeight_;
  }
  return 0;
}

void PrinterContext::Emit(std::string_view text) {
  // Inside a page, output waits in page_ so EndPage can write the page header first. Outside a
  // page it goes straight to the file, and in capture mode it is dropped.
  if (inPage_) page_.append(text);
  else if (file_) std::fwrite(text.data(), 1, text.size(), file_);
}

int32_t PrinterContext::StartDocument(const DocumentInfo& info) {
  if (InDocument()) {
    SetLastGdiError("a document is already running");
    return 0;
  }
  // In capture mode each page's operators are appended to the caller's string, with no file and no
  // header.
  if (info.pageOperators) {
    capture_ = info.pageOperators;
    pages_ = 0;
    return 1;
  }
  if (info.outputFile.empty()) {
    SetLastGdiError("no output file for printer '" + settings_.deviceName + "'");
    return 0;
  }
  // A spooled document comes before writing the file here, but outputFile must still be non-empty.
  if (spooled_) {
    if (!spooled_->Start(info)) return 0;
    spooling_ = true;
    pages_ = 0;
    return 1;
  }
  // outputFile is CP1252 and is turned into UTF-8 for fopen.
  std::string path = platform::text::Cp1252ToUtf8(info.outputFile);
  file_ = std::fopen(path.c_str(), "wb");
  if (!file_) {
    SetLastGdiError("cannot write '" + path + "'");
    return 0;
  }
  pages_ = 0;
  // Pixels to points: 2480 px at 300 dpi is 595.2 pt and 3507 px is 841.68 pt. The BoundingBox
  // rounds these to 595 and 842, while DocumentMedia and PageSize keep the decimals.
  double wPt = pageWidth_ * 72.0 / dpiX_, hPt = pageHeight_ * 72.0 / dpiY_;
  std::string header = "%!PS-Adobe-3.0\n";
  header += "%%Creator: " + DscText(printer_->Info().model.empty() ? "psdlg" : printer_->Info().model) + "\n";
  header += "%%Title: " + DscText(info.documentName) + "\n";
  header += "%%For: " + DscText(settings_.deviceName) + "\n";
  header += "%%BoundingBox: 0 0 " + Int(std::lround(wPt)) + " " + Int(std::lround(hPt)) + "\n";
  if (const PaperInfo* paper = printer_->FindPaper(settings_.paperSize))
    header += "%%DocumentMedia: " + DscText(paper->keyword) + " " + Num(wPt) + " " + Num(hPt) + " 0 () ()\n";
  // The page count is not known yet, so it goes in the trailer.
  header += "%%DocumentData: Clean7Bit\n%%LanguageLevel: 2\n%%Pages: (atend)\n%%EndComments\n";
  header += "%%BeginProlog\n" + std::string(kPageProcedures) + "\n%%EndProlog\n";
  header += "%%BeginSetup\n<< /PageSize [" + Num(wPt) + " " + Num(hPt) + "] >> setpagedevice\n%%EndSetup\n";
  header += "%Resolution: " + Int(dpiX_) + " " + Int(dpiY_) + "\n";
  Emit(header);
  return 1;
}

int32_t PrinterContext::EndDocument() {
  if (!InDocument()) return 0;
  // An open page is closed first so its content comes before the trailer.
  if (inPage_) EndPage();
  if (spooling_) {
    spooling_ = false;
    return spooled_->End() ? 1 : 0;
  }
  if (capture_) {
    capture_ = nullptr;
    return 1;
  }
  Emit("%%Trailer\n%%Pages: " + Int(pages_) + "\n%%EOF\n");
  // Both the stream's error state and fclose must show success.
  bool ok = std::ferror(file_) == 0;
  ok = std::fclose(file_) == 0 && ok;
  file_ = nullptr;
  if (!ok) SetLastGdiError("writing the printer output failed");
  return ok ? 1 : 0;
}

int32_t PrinterContext::StartPage() {
  // pages_ grows at the start of a page, so EndPage labels the page with its 1-based number.
  if (!InDocument() || inPage_) return 0;
  if (spooling_ && !spooled_->StartPage()) return 0;
  inPage_ = true;
  ++pages_;
  page_.clear();
  // Each page starts with no open stroke and with the position at the origin.
  strokeOpen_ = false;
  position_ = {};
  return 1;
}

int32_t PrinterContext::EndPage() {
  if (!InDocument() || !inPage_) return 0;
  // A pending stroke is painted while page_ still takes output.
  FlushStroke();
  inPage_ = false;
  if (spooling_) return spooled_->EndPage() ? 1 : 0;
  if (capture_) {
    capture_->append(page_);
    page_.clear();
    return 1;
  }
  // The page height in points, used to put the origin at the top of the page.
  double hPt = pageHeight_ * 72.0 / dpiY_;
  // The header is emitted only now, ahead of the buffered page, and save/restore keeps one page's
  // graphics state from reaching the next.
  std::string head = "%%Page: " + Int(pages_) + " " + Int(pages_) + "\nsave\n";
  // Device units with the origin top-left and y down.
  head += "0 " + Num(hPt) + " translate 72 " + Int(dpiX_) + " div 72 " + Int(dpiY_) + " div neg scale\n";
  Emit(head);
  Emit(page_);
  page_.clear();
  Emit("restore showpage\n");
  // The page succeeds when the file stream shows no error.
  return std::ferror(file_) == 0 ? 1 : 0;
}

int32_t PrinterContext::Escape(int32_t code, const void* data, size_t size) {
  if (!InDocument()) return kEscapeFailed;
  if (spooling_) return spooled_->Escape(code, data, size);
  static const char kHex[] = "0123456789abcdef";
  // The escape is kept as a comment line with its bytes in hex: code 5 with bytes 0x0A 0xFF gives
  // "%Escape: 5 0aff". Null data gives the code alone.
  std::string line = "%Escape: " + Int(code) + " ";
  const auto* bytes = static_cast<const unsigned char*>(data);
  for (size_t i = 0; bytes && i < size; ++i) {
    line += kHex[bytes[i] >> 4];
    line += kHex[bytes[i] & 15];
  }
  line += "\n";
  // The open stroke is painted first so the comment keeps its place in the drawing order.
  if (inPage_) FlushStroke();
  Emit(line);
  return 1;
}

void PrinterContext::EmitColor(ColorRef color) {
  // ColorRef holds red in the low byte, then green, then blue.
  double r = (color & 0xFF) / 255.0, g = ((color >> 8) & 0xFF) / 255.0, b = ((color >> 16) & 0xFF) / 255.0;
  // Gray unless the colour field is set and colour is asked for. Gray uses the weights 0.30, 0.59
  // and 0.11, so pure red gives 0.3 setgray.
  bool colorPage = (settings_.fields & kFieldColor) && settings_.color == kColorColor;
  if (colorPage) Emit(Num(r) + " " + Num(g) + " " + Num(b) + " setrgbcolor ");
  else Emit(Num(0.30 * r + 0.59 * g + 0.11 * b) + " setgray ");
}

void PrinterContext::SelectSolidPen(int32_t width, ColorRef color) {
  // The path drawn so far is painted with the old pen before the pen changes.
  FlushStroke();
  // The width is at least 1, and the top byte of the colour is dropped.
  penWidth_ = std::max(1, width);
  penColor_ = color & 0xFFFFFF;
}

void PrinterContext::SelectSolidBrush(ColorRef color) { brushColor_ = color & 0xFFFFFF; }

void PrinterContext::SelectFont(const Font* font) { font_ = font; }

void PrinterContext::BeginStroke() {
  // The path starts at the current position only when the first segment is drawn.
  if (strokeOpen_) return;
  strokeOpen_ = true;
  Emit("newpath " + Int(position_.x) + " " + Int(position_.y) + " m\n");
}

void PrinterContext::FlushStroke() {
  if (!strokeOpen_) return;
  strokeOpen_ = false;
  Emit("gsave ");
  EmitColor(penColor_);
  // gsave/grestore keeps the colour and line width from staying set after the stroke.
  Emit(Int(penWidth_) + " setlinewidth 1 setlinecap 1 setlinejoin stroke grestore newpath\n");
}

bool PrinterContext::MoveTo(Point p) {
  if (!inPage_) return false;
  if (spooling_) return spooled_->MoveTo(p, State());
  // With a stroke open, a move starts a new subpath within it. Otherwise only the position is
  // kept, and BeginStroke starts there later.
  if (strokeOpen_) Emit(Int(p.x) + " " + Int(p.y) + " m\n");
  position_ = p;
  return true;
}

bool PrinterContext::LineTo(Point p) {
  if (!inPage_) return false;
  if (spooling_) return spooled_->LineTo(p, State());
  BeginStroke();
  Emit(Int(p.x) + " " + Int(p.y) + " l\n");
  position_ = p;
  return true;
}

bool PrinterContext::PolylineTo(const std::vector<Point>& points) {
  if (!inPage_) return false;
  if (points.empty()) return true;
  if (spooling_) return spooled_->PolylineTo(points, State());
  BeginStroke();
  std::string ops;
  for (const Point& p : points) ops += Int(p.x) + " " + Int(p.y) + " l\n";
  Emit(ops);
  position_ = points.back();
  return true;
}

bool PrinterContext::PolyBezierTo(const std::vector<Point>& points) {
  // Each Bezier segment takes three points: two control points and the end point.
  if (!inPage_ || points.size() % 3 != 0) return false;
  if (points.empty()) return true;
  if (spooling_) return spooled_->PolyBezierTo(points, State());
  BeginStroke();
  std::string ops;
  for (size_t i = 0; i < points.size(); i += 3) {
    for (size_t k = 0; k < 3; ++k) ops += Int(points[i + k].x) + " " + Int(points[i + k].y) + " ";
    ops += "c\n";
  }
  Emit(ops);
  position_ = points.back();
  return true;
}

TextSize PrinterContext::TextExtent(std::string_view text) const {
  if (!font_) return {};
  return font_->Extent(text);
}

bool PrinterContext::GlyphOutlineOf(uint8_t code, const FixedMatrix& matrix, GlyphOutline* out) const {
  if (!font_) {
    SetLastGdiError("no font selected");
    return false;
  }
  return font_->Outline(code, matrix, out);
}

bool PrinterContext::TextOut(Point reference, std::string_view text) {
  if (!inPage_ || !font_) return false;
  if (spooling_) return spooled_->TextOut(reference, text, State());
  FlushStroke();
  TextSize extent = font_->Extent(text);
  FontMetrics fm = font_->Metrics();
  // Offset of the first glyph's origin from the reference point, in the
  // text's own frame (x along the baseline, y up).
  double ox = 0, oy = 0;
  // The mask picks center or right, and anything else is left-aligned with no offset.
  uint32_t horizontal = textAlign_ & kAlignCenter;
  if (horizontal == kAlignCenter) ox = -extent.cx / 2.0;
  else if (horizontal == kAlignRight) ox = -extent.cx;
  uint32_t vertical = textAlign_ & kAlignBaseline;
  // Baseline needs no shift, bottom raises the origin by the descent, and otherwise (top) it goes
  // down by the ascent.
  if (vertical == kAlignBaseline) oy = 0;
  else if (vertical == kAlignBottom) oy = fm.descent;
  else oy = -fm.ascent;
  // Escapement is in tenths of a degree, so 900 gives pi/2.
  double radians = (font_->Logical().escapement % 3600) * 3.14159265358979323846 / 1800.0;
  double cs = std::cos(radians), sn = std::sin(radians);
  auto toDevice = [&](double x, double y) {  // text frame to device, relative
    // The text frame has y up and the device has y down, hence the negation. At escapement 900 the
    // point (x, 0) maps to (0, -x), which is up the page.
    return std::pair<double, double>{x * cs - y * sn, -(x * sn + y * cs)};
  };
  auto [dx, dy] = toDevice(ox, oy);
  double penX = reference.x + dx, penY = reference.y + dy;

  // An opaque background fills the box from ascent to descent across the text width, turned with
  // the text and drawn before the glyphs.
  if (backgroundMode_ == BackgroundMode::Opaque && extent.cx > 0) {
    std::string ops = "newpath ";
    const double corners[4][2] = {{0, static_cast<double>(fm.ascent)},
                                  {static_cast<double>(extent.cx), static_cast<double>(fm.ascent)},
                                  {static_cast<double>(extent.cx), -static_cast<double>(fm.descent)},
                                  {0, -static_cast<double>(fm.descent)}};
    for (int i = 0; i < 4; ++i) {
      auto [cx, cy] = toDevice(corners[i][0], corners[i][1]);
      ops += Num(penX + cx) + " " + Num(penY + cy) + (i == 0 ? " m " : " l ");
    }
    Emit(ops + "closepath ");
    EmitColor(backgroundColor_);
    Emit("fill\n");
  }

  std::string ops = "newpath\n";
  GlyphOutline glyph;
  for (unsigned char ch : text) {
    // A glyph without an outline is skipped, and the pen does not advance for it.
    if (!font_->Outline(ch, FixedMatrix{}, &glyph)) continue;
    // Outline y points up, so it is subtracted from the device y.
    auto pt = [&](FixedPoint p) { return Num(penX + Fixed(p.x)) + " " + Num(penY - Fixed(p.y)); };
    for (const OutlinePolygon& poly : glyph.polygons) {
      ops += pt(poly.start) + " m\n";
      FixedPoint current = poly.start;
      for (const OutlineCurve& curve : poly.curves) {
        if (curve.type == kCurveLine) {
          for (const FixedPoint& p : curve.points) ops += pt(p) + " l\n";
          if (!curve.points.empty()) current = curve.points.back();
        } else if (curve.type == kCurveQSpline && !curve.points.empty()) {
          // Each control point with the implied midpoint (or the record's
          // last point) after it is one quadratic piece, drawn as the
          // cubic that traces it exactly.
          const auto& q = curve.points;
          // With q = {A, B, C}, the first piece goes from current to the midpoint of A and B with
          // control A, and the second from that midpoint to C with control B.
          for (size_t i = 0; i + 1 < q.size(); ++i) {
            FixedPoint end = (i + 2 < q.size()) ? FixedPoint{q[i].x / 2 + q[i + 1].x / 2, q[i].y / 2 + q[i + 1].y / 2}
                                                : q[i + 1];
            // A quadratic's cubic controls lie two thirds of the way from each end toward the
            // quadratic control point.
            FixedPoint c1{current.x + (q[i].x - current.x) / 3 * 2, current.y + (q[i].y - current.y) / 3 * 2};
            FixedPoint c2{end.x + (q[i].x - end.x) / 3 * 2, end.y + (q[i].y - end.y) / 3 * 2};
            ops += pt(c1) + " " + pt(c2) + " " + pt(end) + " c\n";
            current = end;
          }
          // A record with a single point is drawn as a straight line to it.
          if (q.size() == 1) {
            ops += pt(q[0]) + " l\n";
            current = q[0];
          }
        }
      }
      ops += "closepath\n";
    }
    // The pen moves by the glyph's cell increment, taken from the identity-matrix outline.
    penX += glyph.metrics.cellIncX;
    penY += glyph.metrics.cellIncY;
  }
  // All glyphs are filled as one path in the text colour.
  Emit(ops);
  EmitColor(textColor_);
  Emit("fill\n");
  return true;
}

}  // namespace platform::gdi
