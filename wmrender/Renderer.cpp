/*
 * Runs one watermark job from end to end. RunWatermarkJob reads the 328-byte record, sets paper,
 * orientation and colour on the named printer, opens a printer context and hands it to
 * RenderWatermark. That function builds the font, measures the text, stores the rotated box in the
 * job, starts the document and the page, and draws glyph outlines or plain text. After the context
 * is released, the box is checked against the chosen paper and the record is written back over the
 * job file.
 */
#include "wmrender/Renderer.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

#include "platform/file/RegularFile.h"
#include "platform/gdi/Font.h"
#include "platform/gdi/Printer.h"
#include "platform/gdi/System.h"
#include "platform/shell/Shell.h"
#include "platform/text/Cp1252.h"
#include "wmrender/Geometry.h"

namespace wmrender {
namespace gdi = platform::gdi;

namespace {

// Rounded a * b / c, halves away from zero, without overflow.
std::int64_t MulDiv(std::int64_t a, std::int64_t b, std::int64_t c) {
  // 36 points at 600 dpi gives (21600 + 36) / 72 = 300; negative products are rounded on their
  // magnitude, so both signs round alike.
  std::int64_t n = a * b;
  return n >= 0 ? (n + c / 2) / c : -((-n + c / 2) / c);
}

std::int32_t Clamp32(std::int64_t v) {
  if (v > INT32_MAX) return INT32_MAX;
  if (v < INT32_MIN) return INT32_MIN;
  return static_cast<std::int32_t>(v);
}

void StoreS32(std::uint8_t* out, std::int32_t v) {
  for (int i = 0; i < 4; ++i) out[i] = static_cast<std::uint8_t>(static_cast<std::uint32_t>(v) >> (8 * i));
}

int ReadJob(const std::string& path, WatermarkJob& job) {
  std::string error;
  std::FILE* f = platform::file::OpenRegularFile(path.c_str(), "rb", error);
  // A folder can be opened but not read; a named pipe or a device is refused
  // before it is opened for good (it could wait for a writer forever).
  if (!f) return std::filesystem::is_directory(path) ? kExitIoFailed : kExitCannotOpen;
  // Only the first kSize bytes are read: a longer file is accepted, and a shorter one is reported
  // as short.
  std::size_t n = std::fread(job.Data(), 1, WatermarkJob::kSize, f);
  bool failed = std::ferror(f) != 0;
  std::fclose(f);
  if (failed) return kExitIoFailed;
  if (n < WatermarkJob::kSize) return kExitShort;
  return kExitOk;
}

// Writes the record back into the existing file.
int WriteJob(const std::string& path, const WatermarkJob& job) {
  std::string error;
  // r+b needs the file to exist and does not truncate it, so any bytes after the record stay.
  std::FILE* f = platform::file::OpenRegularFile(path.c_str(), "r+b", error);
  if (!f) return kExitCannotOpen;
  std::size_t n = std::fwrite(job.Data(), 1, WatermarkJob::kSize, f);
  bool failed = std::ferror(f) != 0;
  failed = std::fclose(f) != 0 || failed;
  if (failed) return kExitIoFailed;
  if (n < WatermarkJob::kSize) return kExitShort;
  return kExitOk;
}

}  // namespace

gdi::LogicalFont WatermarkFont(const WatermarkJob& job, std::int32_t verticalDpi) {
  const std::int32_t angle = NormalizeAngle(job.Angle());
  gdi::LogicalFont lf;
  // The point size is scaled to device pixels at 72 points per inch, rounded, then negated and
  // clamped into the field.
  lf.height = Clamp32(-MulDiv(job.PointSize(), verticalDpi, 72));
  lf.width = 0;
  lf.escapement = angle;
  lf.orientation = angle;
  lf.weight = job.Bold() ? gdi::kWeightBold : gdi::kWeightNormal;
  lf.italic = job.Italic() ? 1 : 0;
  lf.charSet = gdi::kCharSetDefault;
  lf.outPrecision = job.OutlineMode() != 0 ? gdi::kOutPrecisionTrueTypeOnly : gdi::kOutPrecisionDefault;
  lf.faceName = job.FaceName();
  return lf;
}

void RenderWatermark(gdi::PrinterContext& dc, WatermarkJob& job, std::FILE* console, std::string* pageOperators) {
  const std::int32_t angle = NormalizeAngle(job.Angle());
  const bool outline = job.OutlineMode() != 0;
  const std::string text = job.Text();

  std::unique_ptr<gdi::Font> font =
      gdi::Font::Create(WatermarkFont(job, dc.DeviceCaps(gdi::DeviceCap::VerticalDpi)));
  if (!font) {
    std::fputs(kFontMessage, console);
    std::fflush(console);
    std::fprintf(stderr, "wmrender: %s\n", gdi::LastGdiError().c_str());
    return;
  }
  // The font must be selected before TextExtent so the extent is measured in it; every later
  // return deselects it before the font is destroyed at scope exit.
  dc.SelectFont(font.get());
  dc.SetBackgroundMode(gdi::BackgroundMode::Transparent);
  const gdi::TextSize extent = dc.TextExtent(text);
  const std::int32_t cx = extent.cx, cy = extent.cy;

  const BoxSize box = BoundingBox(cx, cy, angle);
  // The box is stored before the escape, which sends the values read back from the job.
  job.SetBoxWidth(box.width);
  job.SetBoxHeight(box.height);

  gdi::DocumentInfo doc;
  std::string exe = platform::shell::OwnExecutablePath();
  // The document name is the program's path in Windows-1252, or the UTF-8 path when it cannot be
  // converted.
  if (!platform::text::Utf8ToCp1252(exe, doc.documentName)) doc.documentName = exe;
  doc.outputFile = job.OutputFile();
  doc.pageOperators = pageOperators;
  if (dc.StartDocument(doc) <= 0) {
    std::fprintf(stderr, "wmrender: %s\n", gdi::LastGdiError().c_str());
    dc.SelectFont(nullptr);
    return;
  }
  std::uint8_t escape[8];
  StoreS32(escape, job.BoxWidth());
  StoreS32(escape + 4, job.BoxHeight());
  dc.Escape(kWatermarkEscape, escape, sizeof escape);
  if (dc.StartPage() <= 0) {
    dc.SelectFont(nullptr);
    return;
  }

  // Only the low 24 bits, 0x00BBGGRR, reach the pen, the brush and the text colour.
  const gdi::ColorRef color = job.Color() & 0xFFFFFF;
  if (outline) {
    const gdi::FixedMatrix identity;
    const gdi::PlatformVersion version = gdi::GetPlatformVersion();
    // Sign of the vertical advance added per glyph, chosen from the platform version.
    const std::int32_t sign =
        (version.platformId == gdi::kPlatformWin32Nt || version.minorVersion >= 90) ? 1 : -1;
    // The pen starts at the box centre, moved by half the width to the left and a quarter of the
    // height, rotated; y is subtracted because the rotation is y-up. Example: angle 0, extent 1000
    // x 200 and box 1100 x 300 give x0 = 50 and y0 = 200.
    const IntPoint r = Rotate({-(cx / 2), -(cy / 4)}, angle);
    std::int32_t x0 = box.width / 2 + r.x;
    std::int32_t y0 = box.height / 2 - r.y;
    auto map = [&](gdi::FixedPoint p) { return gdi::Point{x0 + FixedToInt(p.x), y0 - FixedToInt(p.y)}; };
    dc.SelectSolidPen(3, color);
    dc.SelectSolidBrush(color);
    gdi::GlyphOutline glyph;
    std::vector<gdi::Point> points;
    for (unsigned char ch : text) {
      // A character without an outline ends the drawing; the characters before it stay drawn.
      if (!dc.GlyphOutlineOf(ch, identity, &glyph)) break;
      for (const gdi::OutlinePolygon& polygon : glyph.polygons) {
        dc.MoveTo(map(polygon.start));
        for (const gdi::OutlineCurve& curve : polygon.curves) {
          points.clear();
          if (curve.type == gdi::kCurveLine) {
            for (const gdi::FixedPoint& p : curve.points) points.push_back(map(p));
            dc.PolylineTo(points);
          } else if (curve.type == gdi::kCurveQSpline) {
            for (const gdi::FixedPoint& p : SplineToBezier(curve.points)) points.push_back(map(p));
            dc.PolyBezierTo(points);
          }
        }
        dc.LineTo(map(polygon.start));
      }
      x0 += glyph.metrics.cellIncX;
      y0 += sign * glyph.metrics.cellIncY;
    }
  } else {
    // The text is anchored at its centre and baseline, a quarter of its height under the box
    // centre before rotation: (550, 200) for the example above.
    const IntPoint r = Rotate({0, -(cy / 4)}, angle);
    dc.SetTextAlign(gdi::kAlignCenter | gdi::kAlignBaseline);
    dc.SetTextColor(color);
    dc.TextOut({box.width / 2 + r.x, box.height / 2 - r.y}, text);
  }
  dc.SelectFont(nullptr);
}

int RunWatermarkJob(const std::string& jobPath, std::FILE* console) {
  WatermarkJob job;
  if (int status = ReadJob(jobPath, job); status != kExitOk) return status;

  const std::int32_t angle = NormalizeAngle(job.Angle());
  const std::int16_t orientation = OrientationForAngle(angle);
  std::optional<gdi::PaperInfo> paper;
  std::optional<gdi::DocumentSettings> merged;
  std::unique_ptr<gdi::Printer> printer = gdi::Printer::Open(job.PrinterName());
  if (!printer && gdi::Printer::RegistryFailed()) {
    // Not the printer's absence, which the driver learns from the unchanged
    // job file: nothing can be printed on this machine until the registry
    // is mended, and that must not pass for a finished job.
    std::fprintf(stderr, "wmrender: %s\n", gdi::LastGdiError().c_str());
    return kExitRegistry;
  }
  if (printer) {
    gdi::DocumentSettings first = printer->CurrentSettings();
    gdi::DocumentSettings second = first;
    const std::vector<gdi::PaperInfo>& papers = printer->Papers();
    // Without any paper, no paper size is set and the size check is skipped later.
    if (int index = ChooseLargestPaper(papers); index >= 0) {
      paper = papers[static_cast<std::size_t>(index)];
      first.paperSize = static_cast<std::int16_t>(paper->id);
    }
    first.orientation = orientation;
    // A monochrome setting is raised to colour only when the colour field is marked present.
    if ((first.fields & gdi::kFieldColor) && first.color == gdi::kColorMonochrome)
      first.color = gdi::kColorColor;
    // merged stays empty when the merge fails, and the context is then created with a null
    // settings pointer.
    if (printer->MergeSettings(first, &second)) merged = second;
  }

  std::unique_ptr<gdi::PrinterContext> dc =
      gdi::PrinterContext::Create("WINSPOOL", job.PrinterName(), merged ? &*merged : nullptr);
  if (!dc) {
    // The driver learns this from the job file left as it was; people
    // running the stand-in see why on the error stream.
    std::fprintf(stderr, "wmrender: %s\n", gdi::LastGdiError().c_str());
    return kExitOk;
  }

  // EndPage and EndDocument follow even when RenderWatermark returned early, as its contract
  // leaves ending both to the caller.
  RenderWatermark(*dc, job, console);
  dc->EndPage();
  dc->EndDocument();
  // Read before reset, because the context is released here.
  const std::int32_t contextDpi = dc->DeviceCaps(gdi::DeviceCap::VerticalDpi);
  dc.reset();

  // The box is in device units; a job without a usable resolution is
  // measured at the context's own.
  std::uint32_t tooLarge = 0;
  if (paper) {
    std::int32_t resolution = job.Resolution() > 0 ? job.Resolution() : contextDpi;
    tooLarge = IsTooLarge({job.BoxWidth(), job.BoxHeight()}, resolution, *paper, orientation) ? 1 : 0;
  }
  // The flag is always written, so a job without paper records 0.
  job.SetTooLarge(tooLarge);
  return WriteJob(jobPath, job);
}

}  // namespace wmrender
