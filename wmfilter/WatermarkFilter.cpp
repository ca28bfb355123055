#include "wmfilter/WatermarkFilter.h"

#include <memory>
#include <vector>

#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/Font.h"
#include "platform/gdi/Printer.h"
#include "platform/spooler/JobOptions.h"
#include "platform/text/Cp1252.h"
#include "wmrender/Renderer.h"

namespace wmfilter {
namespace gdi = platform::gdi;
namespace {

constexpr const char* kName = "psdlg-watermark-filter";
constexpr std::size_t kBlock = 1 << 16;
// A job whose setup or first page has not begun within this many bytes gets
// the hook after its header comments.
constexpr std::size_t kMaxHead = 16u << 20;

void Warn(std::FILE* log, const std::string& text) {
  std::fprintf(log, "WARNING: %s: %s; the job is printed without the watermark\n", kName, text.c_str());
  std::fflush(log);
}

bool StartsWith(std::string_view text, std::string_view prefix) {
  return text.substr(0, prefix.size()) == prefix;
}

bool WriteAll(std::FILE* out, std::string_view data) {
  return data.empty() || std::fwrite(data.data(), 1, data.size(), out) == data.size();
}

// Copies the rest of `in` to `out`.
bool CopyRest(std::FILE* in, std::FILE* out) {
  std::vector<char> buffer(kBlock);
  for (;;) {
    std::size_t n = std::fread(buffer.data(), 1, buffer.size(), in);
    if (n > 0 && std::fwrite(buffer.data(), 1, n, out) != n) return false;
    if (n < buffer.size()) return !std::ferror(in);
  }
}

int Finish(bool ok, std::FILE* out, std::FILE* log) {
  ok = std::fflush(out) == 0 && ok;
  if (!ok) {
    std::fprintf(log, "ERROR: %s: the job cannot be read or passed on\n", kName);
    return 1;
  }
  return 0;
}

}  // namespace

std::optional<WatermarkDrawing> DrawWatermark(const wmrender::WatermarkSettings& settings, std::string& why) {
  wmrender::WatermarkJob job;
  wmrender::FillJob(settings, job);
  job.SetResolution(kDrawingDpi);

  // The face must be installed: a job asking for one the server lacks is
  // printed as it is rather than with some other face.
  std::unique_ptr<gdi::Font> font = gdi::Font::Create(wmrender::WatermarkFont(job, kDrawingDpi));
  if (!font) {
    why = "the font '" + platform::text::Cp1252ToUtf8(settings.face) + "' cannot be used (" + gdi::LastGdiError() + ")";
    return std::nullopt;
  }
  std::string found;
  platform::text::Utf8ToCp1252(font->FamilyName(), found);
  if (!platform::text::EqualNoCase1252(found, settings.face) &&
      !platform::text::EqualNoCase1252(settings.face, wmrender::kDefaultWatermarkFace)) {
    why = "the font '" + platform::text::Cp1252ToUtf8(settings.face) + "' is not installed";
    return std::nullopt;
  }
  font.reset();

  // A printer of our own, never registered: the drawing goes to memory.
  gdi::PrinterInfo info;
  info.name = kName;
  info.resolution = kDrawingDpi;
  info.colorDevice = true;
  info.defaultColor = gdi::kColorColor;
  std::unique_ptr<gdi::PrinterContext> dc =
      gdi::PrinterContext::Create(std::make_shared<const gdi::Printer>(info), nullptr);
  WatermarkDrawing drawing;
  drawing.dpi = kDrawingDpi;
  wmrender::RenderWatermark(*dc, job, stderr, &drawing.operators);
  dc->EndPage();
  dc->EndDocument();
  drawing.boxWidth = job.BoxWidth();
  drawing.boxHeight = job.BoxHeight();
  if (drawing.operators.empty() || drawing.boxWidth <= 0 || drawing.boxHeight <= 0) {
    why = "nothing of the watermark could be drawn (" + gdi::LastGdiError() + ")";
    return std::nullopt;
  }
  return drawing;
}

std::size_t PostScriptStart(std::string_view data) {
  std::size_t pos = 0;
  if (pos < data.size() && data[pos] == '\x04') ++pos;
  // A printer job language header (universal exit, "@PJL" lines) before
  // the PostScript, as a PPD's JCL lines put it there.
  constexpr std::string_view kUniversalExit = "\x1b%-12345X";
  for (;;) {
    std::string_view rest = data.substr(pos);
    if (StartsWith(rest, kUniversalExit)) {
      pos += kUniversalExit.size();
      continue;
    }
    if (!StartsWith(rest, "@PJL")) break;
    std::size_t eol = rest.find('\n');
    if (eol == std::string_view::npos) return std::string_view::npos;
    pos += eol + 1;
  }
  return StartsWith(data.substr(pos), "%!") ? pos : std::string_view::npos;
}

std::size_t HookPosition(std::string_view head, bool complete) {
  std::size_t afterHeader = std::string_view::npos;  // end of the header comments
  bool headerOpen = true;
  std::size_t pos = 0;
  while (pos < head.size()) {
    // Lines end with LF, CR LF or CR.
    std::size_t eol = head.find_first_of("\r\n", pos);
    if (eol == std::string_view::npos || (head[eol] == '\r' && eol + 1 == head.size())) {
      if (!complete) break;  // a line not yet whole
    }
    std::size_t next = eol == std::string_view::npos ? head.size() : eol + 1;
    if (eol != std::string_view::npos && head[eol] == '\r' && next < head.size() && head[next] == '\n') ++next;
    std::string_view line = head.substr(pos, next - pos);
    if (StartsWith(line, "%%EndSetup") || StartsWith(line, "%%Page:")) return pos;
    if (headerOpen) {
      // The header: the first line, then comment lines up to the first
      // line of code or "%%EndComments".
      bool comment = pos == 0 || (StartsWith(line, "%") && !StartsWith(line, "%%BeginProlog") &&
                                  !StartsWith(line, "%%BeginSetup"));
      if (!comment) headerOpen = false;
      else afterHeader = next;
      if (StartsWith(line, "%%EndComments")) headerOpen = false;
    }
    pos = next;
  }
  if (complete || head.size() >= kMaxHead) return afterHeader == std::string_view::npos ? 0 : afterHeader;
  return std::string_view::npos;
}

int RunFilter(std::string_view optionText, std::FILE* in, std::FILE* out, std::FILE* log) {
  wmrender::WatermarkSettings settings;
  std::string why;
  wmrender::OptionsVerdict verdict =
      wmrender::WatermarkFromOptions(platform::spooler::ParseJobOptions(optionText), settings, why);
  if (verdict == wmrender::OptionsVerdict::None) return Finish(CopyRest(in, out), out, log);
  if (verdict == wmrender::OptionsVerdict::Refused) {
    Warn(log, why);
    return Finish(CopyRest(in, out), out, log);
  }

  // The head of the job, up to the place of the hook.
  std::string head;
  std::vector<char> buffer(kBlock);
  std::size_t position = std::string::npos;
  bool complete = false;
  while (position == std::string::npos) {
    std::size_t n = std::fread(buffer.data(), 1, buffer.size(), in);
    head.append(buffer.data(), n);
    if (n < buffer.size()) {
      if (std::ferror(in)) return Finish(false, out, log);
      complete = true;
    }
    // The start is known once "%!" has been seen; a job whose first
    // kilobytes are no PostScript is taken for what it is.
    std::size_t start = PostScriptStart(head);
    if (start == std::string::npos) {
      if (complete || head.size() >= kBlock) break;
      continue;
    }
    position = HookPosition(std::string_view(head).substr(start), complete);
    if (position != std::string::npos) position += start;
    if (complete) break;
  }
  if (position == std::string::npos) {
    Warn(log, "the job is not PostScript");
    return Finish(WriteAll(out, head) && CopyRest(in, out), out, log);
  }

  std::optional<WatermarkDrawing> drawing = DrawWatermark(settings, why);
  if (!drawing) {
    Warn(log, why);
    return Finish(WriteAll(out, head) && CopyRest(in, out), out, log);
  }
  std::string_view view(head);
  bool ok = WriteAll(out, view.substr(0, position)) && WriteAll(out, PageHook(settings, *drawing)) &&
            WriteAll(out, view.substr(position)) && CopyRest(in, out);
  return Finish(ok, out, log);
}

}  // namespace wmfilter
