/*
 * Builds the PostScript text inserted into a job so that a rendered watermark drawing is painted
 * through the device's BeginPage and EndPage hooks. PageHook writes a dictionary holding the
 * settings, the previously installed hooks and a draw procedure, and Chunked splits the drawing's
 * operators into several procedures so none exceeds PostScript's element limit.
 */
#include "wmfilter/PageHook.h"

#include "platform/gdi/DeviceContext.h"

namespace wmfilter {
namespace {

// A PostScript procedure holds at most 65535 elements: the drawing is cut
// into procedures of this many lines each (a line has at most 8 tokens).
constexpr std::size_t kLinesPerProcedure = 4000;

// Each input line is copied whole, with a newline added when the last one lacks it; a new
// procedure starts after 4000 lines only when more text follows, so none is empty. E.g. 8001 lines
// give three procedures of 4000, 4000 and 1 lines.
std::string Chunked(std::string_view operators) {
  std::string out = "{\n";
  std::size_t lines = 0, start = 0;
  while (start < operators.size()) {
    std::size_t end = operators.find('\n', start);
    end = end == std::string_view::npos ? operators.size() : end + 1;
    out.append(operators.substr(start, end - start));
    if (out.back() != '\n') out += '\n';
    start = end;
    if (++lines == kLinesPerProcedure && start < operators.size()) {
      out += "} exec {\n";
      lines = 0;
    }
  }
  return out + "} exec\n";
}

const char* Bool(bool v) { return v ? "true" : "false"; }

}  // namespace

std::string PageHook(const wmrender::WatermarkSettings& s, const WatermarkDrawing& d) {
  // The offsets apply only in position mode 1; in any other mode the box stays centred on the
  // page.
  const int offsetX = s.positionMode == 1 ? s.offsetX : 0;
  const int offsetY = s.positionMode == 1 ? s.offsetY : 0;
  std::string ps;
  ps += "% psdlg watermark: begin\n";
  ps += "globaldict /PsdlgWatermarkPrinted 0 put\n";
  ps += "userdict /PsdlgWatermark 12 dict put\n";
  ps += "userdict /PsdlgWatermark get begin\n";
  ps += std::string(platform::gdi::kPageProcedures) + "\n";
  ps += "/firstOnly " + std::string(Bool(s.firstPageOnly)) + " def\n";
  ps += "/background " + std::string(Bool(s.background)) + " def\n";
  ps += "/oldBegin currentpagedevice /BeginPage get def\n";
  ps += "/oldEnd currentpagedevice /EndPage get def\n";
  ps += "/due { PsdlgWatermarkPrinted 0 eq firstOnly not or } bind def\n";
  ps += "/draw {\ngsave initgraphics\n";
  ps += "currentpagedevice /PageSize get aload pop 2 div exch 2 div exch translate\n";
  ps += std::to_string(offsetX) + " " + std::to_string(offsetY) + " translate\n";
  // Scales device units at d.dpi to points and flips y to match the drawing's top-left, y-down
  // box; the next line shifts by half the box so its centre lands on the page centre.
  ps += "72 " + std::to_string(d.dpi) + " div dup neg scale\n";
  ps += std::to_string(d.boxWidth) + " -2 div " + std::to_string(d.boxHeight) + " -2 div translate\n";
  ps += Chunked(d.operators);
  ps += "grestore\n} def\n";
  ps += "end\n";
  // Without our dictionary (a restore of the job took it) the hooks do what
  // the device does by default.
  ps += "<< /BeginPage { userdict /PsdlgWatermark known {\n"
        "  userdict /PsdlgWatermark get begin oldBegin background due and { draw } if end\n"
        "} { pop } ifelse } bind\n"
        "/EndPage { userdict /PsdlgWatermark known {\n"
        "  userdict /PsdlgWatermark get begin\n"
        "  dup 2 ne { background not due and { draw } if\n"
        "    globaldict /PsdlgWatermarkPrinted PsdlgWatermarkPrinted 1 add put } if\n"
        "  oldEnd end\n"
        "} { exch pop 2 ne } ifelse } bind\n"
        ">> setpagedevice\n";
  ps += "% psdlg watermark: end\n";
  return ps;
}

}  // namespace wmfilter
