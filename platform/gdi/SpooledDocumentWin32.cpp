// The document through the Windows spooler: a GDI printer device context on
// the printer's driver ("WINSPOOL", the printer's name, its device mode with
// the context's settings), StartDoc with the output file, and the context's
// drawing replayed with GDI's own calls. The context's device units are
// mapped onto the driver's resolution and printable area, so the drawing
// lands where the context put it.
#include <windows.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/LogFontWin32.h"
#include "platform/gdi/SpooledDocument.h"
#include "platform/text/Wide.h"

namespace platform::gdi {
namespace {

// Paper ids from 1 up to just below this value go to the driver as a paper number; any other id is
// written as a width and length instead.
constexpr int32_t kFirstCustomPaper = DMPAPER_USER;  // our paper ids below it are the system's

// The printer's device mode from its driver with the context's settings
// written into it; empty when the driver gives none.
std::vector<BYTE> DeviceModeFor(const std::wstring& name, const PrinterInfo& printer,
                                const DocumentSettings& settings) {
  std::vector<BYTE> buffer;
  HANDLE handle = nullptr;
  // OpenPrinterW and DocumentPropertiesW take a non-const wide string, so they get a writable copy
  // of the name.
  std::wstring mutableName = name;
  if (!::OpenPrinterW(mutableName.data(), &handle, nullptr)) return buffer;
  // Called with no buffers and mode 0, DocumentPropertiesW returns the full size of the driver's
  // device mode, including the driver's private data after DEVMODEW. A failure or a size too small
  // for DEVMODEW leaves the buffer empty.
  const LONG size = ::DocumentPropertiesW(nullptr, handle, mutableName.data(), nullptr, nullptr, 0);
  if (size >= static_cast<LONG>(sizeof(DEVMODEW))) {
    buffer.resize(static_cast<size_t>(size));
    auto* dm = reinterpret_cast<DEVMODEW*>(buffer.data());
    // DM_OUT_BUFFER fills the buffer with the printer's current device mode. If that fails, the
    // buffer is emptied so that no half-filled mode is used.
    if (::DocumentPropertiesW(nullptr, handle, mutableName.data(), dm, nullptr, DM_OUT_BUFFER) != IDOK) buffer.clear();
  }
  ::ClosePrinter(handle);
  // An empty result makes Open pass a null device mode to CreateDCW, so the driver uses its own
  // defaults.
  if (buffer.empty()) return buffer;
  auto* dm = reinterpret_cast<DEVMODEW*>(buffer.data());
  if (settings.fields & kFieldOrientation) {
    dm->dmFields |= DM_ORIENTATION;
    dm->dmOrientation = settings.orientation;
  }
  // The loop does not stop at the first match, so the last paper with the requested id is used. An
  // id not in the printer's list leaves the driver's paper unchanged.
  if (const PaperInfo* paper = nullptr; settings.fields & kFieldPaperSize) {
    for (const PaperInfo& p : printer.papers)
      if (p.id == settings.paperSize) paper = &p;
    if (paper && paper->id > 0 && paper->id < kFirstCustomPaper) {
      dm->dmFields |= DM_PAPERSIZE;
      dm->dmPaperSize = static_cast<short>(paper->id);
    } else if (paper) {
      // DM_PAPERSIZE is cleared so that the driver takes the explicit width and length. Both
      // values are truncated to short.
      dm->dmFields = (dm->dmFields & ~DM_PAPERSIZE) | DM_PAPERWIDTH | DM_PAPERLENGTH;
      dm->dmPaperWidth = static_cast<short>(paper->width);
      dm->dmPaperLength = static_cast<short>(paper->height);
    }
  }
  // The same value goes into both axes, giving a square resolution. A zero or negative resolution
  // leaves the driver's own resolution.
  if ((settings.fields & kFieldResolution) && settings.resolution > 0) {
    dm->dmFields |= DM_PRINTQUALITY | DM_YRESOLUTION;
    dm->dmPrintQuality = settings.resolution;
    dm->dmYResolution = settings.resolution;
  }
  if (settings.fields & kFieldColor) {
    dm->dmFields |= DM_COLOR;
    // Any colour setting other than kColorColor selects monochrome.
    dm->dmColor = settings.color == kColorColor ? DMCOLOR_COLOR : DMCOLOR_MONOCHROME;
  }
  return buffer;
}

// Owns the printer DC. It keeps the last pen and font it created and replaces them only when the
// drawing state asks for different ones, so repeated calls with the same state create no new GDI
// objects.
class GdiDocument final : public SpooledDocument {
 public:
  GdiDocument(HDC dc, std::wstring printer) : dc_(dc), printer_(std::move(printer)) {}
  // Ends a started document first. It then selects stock objects so that the owned pen and font
  // are no longer selected in the DC when they are deleted.
  ~GdiDocument() override {
    End();
    ::SelectObject(dc_, ::GetStockObject(BLACK_PEN));
    ::SelectObject(dc_, ::GetStockObject(SYSTEM_FONT));
    if (pen_) ::DeleteObject(pen_);
    if (font_) ::DeleteObject(font_);
    ::DeleteDC(dc_);
  }

  bool Start(const DocumentInfo& info) override {
    // StartDoc adds to an existing file instead of replacing it.
    const std::wstring output = text::Cp1252ToWide(info.outputFile);
    ::DeleteFileW(output.c_str());
    const std::wstring title = text::Cp1252ToWide(info.documentName);
    DOCINFOW doc{};
    doc.cbSize = sizeof doc;
    doc.lpszDocName = title.c_str();
    doc.lpszOutput = output.c_str();
    // StartDocW returns a positive job id on success.
    if (::StartDocW(dc_, &doc) <= 0) {
      SetLastGdiError("the spooler refused the document for '" + text::WideToUtf8(printer_) +
                      "': " + text::SystemErrorText(::GetLastError()));
      return false;
    }
    // Set only after StartDoc succeeds, so End and the destructor call EndDoc only for a started
    // document.
    running_ = true;
    return true;
  }

  bool StartPage() override { return ::StartPage(dc_) > 0; }
  bool EndPage() override { return ::EndPage(dc_) > 0; }
  // Can be called more than once. running_ is cleared before EndDoc, so a failed EndDoc is not
  // tried again by the destructor.
  bool End() override {
    if (!running_) return true;
    running_ = false;
    const bool ok = ::EndDoc(dc_) > 0;
    if (!ok) SetLastGdiError("the spooler did not finish the document: " + text::SystemErrorText(::GetLastError()));
    return ok;
  }
  // No output buffer is passed, so only the driver's return value comes back.
  int32_t Escape(int32_t code, const void* data, size_t size) override {
    return ::ExtEscape(dc_, code, static_cast<int>(size), static_cast<LPCSTR>(data), 0, nullptr);
  }

  // A move draws nothing, so no pen is needed.
  bool MoveTo(const Point& p, const DrawState&) override { return ::MoveToEx(dc_, p.x, p.y, nullptr) != FALSE; }
  bool LineTo(const Point& p, const DrawState& state) override {
    UsePen(state);
    return ::LineTo(dc_, p.x, p.y) != FALSE;
  }
  bool PolylineTo(const std::vector<Point>& points, const DrawState& state) override {
    UsePen(state);
    const std::vector<POINT> pts = Points(points);
    return ::PolylineTo(dc_, pts.data(), static_cast<DWORD>(pts.size())) != FALSE;
  }
  bool PolyBezierTo(const std::vector<Point>& points, const DrawState& state) override {
    UsePen(state);
    const std::vector<POINT> pts = Points(points);
    return ::PolyBezierTo(dc_, pts.data(), static_cast<DWORD>(pts.size())) != FALSE;
  }
  bool TextOut(const Point& reference, std::string_view text, const DrawState& state) override {
    // Without a font nothing is drawn and the call returns false.
    if (!state.font) return false;
    // The GDI font is rebuilt only when the Font object changes. Otherwise the selected font_
    // stays in use.
    if (state.font != fontOf_) {
      const LogicalFont& logical = state.font->Logical();
      LOGFONTW lf = ToLogFont(logical, logical.faceName);
      HFONT font = ::CreateFontIndirectW(&lf);
      // The new font is selected before the old one is deleted, so the DC never holds a deleted
      // font.
      if (!font) return false;
      ::SelectObject(dc_, font);
      if (font_) ::DeleteObject(font_);
      font_ = font;
      fontOf_ = state.font;
    }
    ::SetTextAlign(dc_, state.textAlign);
    ::SetTextColor(dc_, state.textColor & 0xFFFFFF);
    ::SetBkMode(dc_, state.opaqueBackground ? OPAQUE : TRANSPARENT);
    ::SetBkColor(dc_, state.backgroundColor & 0xFFFFFF);
    // The text is converted from Windows-1252, and TextOutW gets its length in wide characters.
    const std::wstring wide = text::Cp1252ToWide(text);
    return ::TextOutW(dc_, reference.x, reference.y, wide.c_str(), static_cast<int>(wide.size())) != FALSE;
  }

 private:
  static std::vector<POINT> Points(const std::vector<Point>& points) {
    std::vector<POINT> out;
    out.reserve(points.size());
    for (const Point& p : points) out.push_back(POINT{p.x, p.y});
    return out;
  }
  // The width is at least 1, so a pen width of 0 draws 1 unit wide. Only the low 24 bits of the
  // colour are kept as the COLORREF. If CreatePen fails, the previous pen stays selected.
  void UsePen(const DrawState& state) {
    const int32_t width = std::max(1, state.penWidth);
    const COLORREF color = state.penColor & 0xFFFFFF;
    if (pen_ && width == penWidth_ && color == penColor_) return;
    HPEN pen = ::CreatePen(PS_SOLID, width, color);
    if (!pen) return;
    ::SelectObject(dc_, pen);
    if (pen_) ::DeleteObject(pen_);
    pen_ = pen;
    penWidth_ = width;
    penColor_ = color;
  }

  // Deleted by the destructor.
  HDC dc_;
  // Used only in error messages.
  std::wstring printer_;
  bool running_ = false;
  HPEN pen_ = nullptr;
  int32_t penWidth_ = 0;
  COLORREF penColor_ = 0;
  HFONT font_ = nullptr;
  // The Font from which font_ was built, compared by address.
  const Font* fontOf_ = nullptr;
};

}  // namespace

// *failed is set to true first, so every early return reports failure.
std::unique_ptr<SpooledDocument> SpooledDocument::Open(const PrinterInfo& printer, const DocumentSettings& settings,
                                                       int32_t dpi, bool* failed) {
  *failed = true;
  const std::wstring name = text::Cp1252ToWide(printer.name);
  // An empty mode means the driver's defaults apply.
  std::vector<BYTE> mode = DeviceModeFor(name, printer, settings);
  HDC dc = ::CreateDCW(L"WINSPOOL", name.c_str(), nullptr,
                       mode.empty() ? nullptr : reinterpret_cast<const DEVMODEW*>(mode.data()));
  if (!dc) {
    SetLastGdiError("the spooler has no printer '" + text::WideToUtf8(name) +
                    "' (psdriver printer add sets one up): " + text::SystemErrorText(::GetLastError()));
    return nullptr;
  }
  // The context's units (dpi, origin at the paper's corner) onto the
  // driver's (its resolution, origin at the printable area's corner).
  ::SetMapMode(dc, MM_ANISOTROPIC);
  ::SetWindowExtEx(dc, dpi, dpi, nullptr);
  ::SetViewportExtEx(dc, ::GetDeviceCaps(dc, LOGPIXELSX), ::GetDeviceCaps(dc, LOGPIXELSY), nullptr);
  ::SetViewportOrgEx(dc, -::GetDeviceCaps(dc, PHYSICALOFFSETX), -::GetDeviceCaps(dc, PHYSICALOFFSETY), nullptr);
  *failed = false;
  // Example of the mapping: with dpi 72, a 600-dpi driver and a printable area starting 50 pixels
  // in, context x 72 maps to 72·600/72 − 50 = 550 device pixels. That is one inch from the paper's
  // edge.
  return std::make_unique<GdiDocument>(dc, name);
}

}  // namespace platform::gdi
