// A minimal PPD statement reader for printer registration.
#include "psdriver/PrinterPpd.h"

#include <charconv>
#include <cmath>

namespace psdriver {

namespace {

// One main-keyword statement. For example, `*PageSize A4/A4: "..."` gives keyword "PageSize",
// option "A4" and the text between the quotes as value.
struct Statement {
  std::string keyword;  // without the '*'
  std::string option;   // option keyword (before '/'), may be empty
  std::string value;    // value text, quotes removed
};

// Carriage returns are stripped along with blanks, so text with CRLF line ends reads the same as
// text with LF line ends.
std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

// Splits the text into main-keyword statements; quoted values may span lines.
std::vector<Statement> Statements(std::string_view text) {
  std::vector<Statement> out;
  size_t pos = 0;
  while (pos < text.size()) {
    size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(pos, end - pos);
    pos = end + 1;
    // Lines without a '*' in front, "*%" comment lines and lines without a colon make no
    // statement. Continuation lines of a quoted value are consumed by the inner loop below and
    // never reach this check.
    if (line.size() < 2 || line[0] != '*' || line[1] == '%') continue;
    size_t colon = line.find(':');
    if (colon == std::string_view::npos) continue;
    Statement st;
    // The head runs from after the '*' to the first colon. The keyword ends at the first blank,
    // and the option drops everything from '/' on, such as the translation text.
    std::string_view head = Trim(line.substr(1, colon - 1));
    size_t space = head.find_first_of(" \t");
    st.keyword = std::string(head.substr(0, space));
    if (space != std::string_view::npos) {
      std::string_view opt = Trim(head.substr(space));
      st.option = std::string(opt.substr(0, opt.find('/')));
    }
    std::string_view value = Trim(line.substr(colon + 1));
    // A quoted value gathers the following lines, joined with "\n", until a closing quote appears.
    // Without one, everything to the end of the text becomes the value, and anything after the
    // closing quote is dropped.
    if (!value.empty() && value.front() == '"') {
      std::string collected(value.substr(1));
      size_t close = collected.find('"');
      while (close == std::string::npos && pos < text.size()) {
        size_t e = text.find('\n', pos);
        if (e == std::string_view::npos) e = text.size();
        collected += "\n";
        collected += std::string(text.substr(pos, e - pos));
        pos = e + 1;
        close = collected.find('"');
      }
      st.value = collected.substr(0, close);
    } else {
      st.value = std::string(value);
    }
    out.push_back(std::move(st));
  }
  return out;
}

}  // namespace

bool ReadPpdSummary(std::string_view text, PpdSummary& out, std::string& error) {
  out = PpdSummary();
  if (text.substr(0, 11) != "*PPD-Adobe:") {
    error = "not a PPD file (it does not start with *PPD-Adobe:)";
    return false;
  }
  // PaperDimension may come before its PageSize, so dimensions are matched only after every
  // PageSize option has been collected.
  std::vector<Statement> dimensions;  // applied once every PageSize is known
  for (const Statement& st : Statements(text)) {
    if (st.keyword == "ModelName") {
      out.modelName = st.value;
    } else if (st.keyword == "NickName") {
      out.nickName = st.value;
    } else if (st.keyword == "DefaultPageSize") {
      out.defaultPageSize = st.value;
    } else if (st.keyword == "DefaultResolution") {
      out.defaultResolution = st.value;
    } else if (st.keyword == "ColorDevice") {
      out.colorDevice = st.value == "True";
    } else if (st.keyword == "PageSize" && !st.option.empty()) {
      bool known = false;
      // A PageSize option that is repeated keeps its first position, so `papers` lists each
      // keyword once, in order of first appearance.
      for (const PpdPaper& p : out.papers) known = known || p.keyword == st.option;
      if (!known) out.papers.push_back(PpdPaper{st.option});
    } else if (st.keyword == "PaperDimension" && !st.option.empty()) {
      dimensions.push_back(st);
    }
  }
  // Both numbers must parse and be positive, or the statement is skipped. Because `hasDimension`
  // is set on the first match, the first valid PaperDimension for a keyword wins; "595 842" gives
  // width 595 and height 842.
  for (const Statement& st : dimensions) {
    // Two numbers in points; read locale-independently.
    const char* p = st.value.data();
    const char* end = p + st.value.size();
    double size[2] = {0, 0};
    bool ok = true;
    for (double& v : size) {
      while (p < end && (*p == ' ' || *p == '\t')) ++p;
      auto [next, ec] = std::from_chars(p, end, v);
      ok = ok && ec == std::errc() && v > 0;
      p = next;
    }
    if (!ok) continue;
    for (PpdPaper& paper : out.papers) {
      if (paper.keyword != st.option || paper.hasDimension) continue;
      paper.hasDimension = true;
      paper.widthPoints = size[0];
      paper.heightPoints = size[1];
    }
  }
  return true;
}

// 595 points gives 595 * 254 / 72 = 2099.03, rounded to 2099; 842 points gives 2970.
int PointsToTenthMm(double points) { return static_cast<int>(std::lround(points * 254.0 / 72.0)); }

int ResolutionDpi(std::string_view value) {
  int dpi = 0;
  size_t i = 0;
  while (i < value.size() && value[i] >= '0' && value[i] <= '9' && dpi < 100000) dpi = dpi * 10 + (value[i++] - '0');
  if (i == 0) return 0;
  return dpi;
}

}  // namespace psdriver
