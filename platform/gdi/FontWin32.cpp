// Fonts through GDI: the logical font is realised by CreateFontIndirect on a
// memory device context; families come from EnumFontFamiliesEx, outlines
// from GetGlyphOutline in its native (quadratic) form. See Font.h.
#include <windows.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <mutex>

#include "platform/gdi/Font.h"
#include "platform/gdi/LogFontWin32.h"
#include "platform/gdi/Printer.h"
#include "platform/text/Cp1252.h"
#include "platform/text/Wide.h"

namespace platform::gdi {
namespace {

// Heights and widths are accepted only within ±16384 pixels; Create checks this before it asks GDI
// for anything.
constexpr int32_t kMaxPixels = 16384;
// Face names are cut to 31 characters, because LOGFONTW's face field holds 32 wide characters
// including the terminator.
constexpr size_t kMaxFaceName = 31;

// Converts a 16.16 value by copying its bits into FIXED, whose low word is the fraction and high
// word the integer part on this little-endian layout. For example, 0x18000 becomes value 1 and
// fract 0x8000, which is 1.5.
FIXED ToFixed(int32_t v) {
  FIXED f;
  std::memcpy(&f, &v, sizeof f);  // fract in the low word, value in the high word
  return f;
}
// Reverses ToFixed, so the points of the native outline come back as plain 16.16 integers.
int32_t FromFixed(FIXED f) {
  int32_t v;
  std::memcpy(&v, &f, sizeof v);
  return v;
}

// Maps one Windows-1252 byte to its UTF-16 character. If the conversion yields nothing, '?' is
// used so that GetGlyphOutlineW still gets some character.
wchar_t WideOf(uint8_t code) {
  const std::wstring w = text::Cp1252ToWide(std::string(1, static_cast<char>(code)));
  return w.empty() ? L'?' : w[0];
}


// Reads GetGlyphOutline's native buffer: polygons of lines and quadratic
// splines with 16.16 points, y up.
std::vector<OutlinePolygon> ParseOutline(const std::vector<BYTE>& buffer) {
  // The buffer is a chain of polygon records, each a TTPOLYGONHEADER whose cb counts the header
  // and all its curve records. A cb smaller than the header or running past the buffer ends the
  // parse, keeping the polygons read so far.
  std::vector<OutlinePolygon> polygons;
  size_t at = 0;
  while (at + sizeof(TTPOLYGONHEADER) <= buffer.size()) {
    TTPOLYGONHEADER header;
    std::memcpy(&header, buffer.data() + at, sizeof header);
    if (header.cb < sizeof header || at + header.cb > buffer.size()) break;
    OutlinePolygon polygon;
    polygon.start = FixedPoint{FromFixed(header.pfxStart.x), FromFixed(header.pfxStart.y)};
    // Curve records follow the header: a WORD type, a WORD point count, then that many POINTFX.
    // Every read is bounded by this polygon's end, so a count that overstates the data is cut
    // short.
    size_t c = at + sizeof header;
    while (c + 4 <= at + header.cb) {
      WORD type, count;
      std::memcpy(&type, buffer.data() + c, 2);
      std::memcpy(&count, buffer.data() + c + 2, 2);
      c += 4;
      OutlineCurve curve;
      // Any type other than a line is stored as a quadratic spline.
      curve.type = type == TT_PRIM_LINE ? kCurveLine : kCurveQSpline;
      for (WORD i = 0; i < count && c + sizeof(POINTFX) <= at + header.cb; ++i, c += sizeof(POINTFX)) {
        POINTFX p;
        std::memcpy(&p, buffer.data() + c, sizeof p);
        curve.points.push_back(FixedPoint{FromFixed(p.x), FromFixed(p.y)});
      }
      polygon.curves.push_back(std::move(curve));
    }
    polygons.push_back(std::move(polygon));
    // The next polygon starts cb bytes after this one, whatever the curve loop consumed.
    at += header.cb;
  }
  return polygons;
}

// Called once per face; returning 1 keeps the enumeration going. The map keyed by name removes
// duplicate faces of one family and keeps the names sorted.
int CALLBACK CollectFamily(const LOGFONTW* lf, const TEXTMETRICW*, DWORD type, LPARAM param) {
  auto* families = reinterpret_cast<std::map<std::string, bool>*>(param);
  if (type & RASTER_FONTTYPE) return 1;  // only scalable families
  // Names starting with '@' are skipped.
  if (lf->lfFaceName[0] == L'@') return 1;  // vertical variants
  std::string name;
  // Families whose names Windows-1252 cannot hold, or that convert to nothing, are left out.
  if (!text::WideToCp1252(lf->lfFaceName, name) || name.empty()) return 1;
  bool& trueType = (*families)[name];
  // The flag is OR-ed over all faces of the family, so one TrueType face marks the whole family.
  trueType = trueType || (type & TRUETYPE_FONTTYPE) != 0;
  return 1;
}

}  // namespace

// Copies every field as it stands; only the face name is converted. `lf` is zeroed first, and at
// most LF_FACESIZE-1 characters are copied, so the last slot keeps the terminator.
LOGFONTW ToLogFont(const LogicalFont& logical, std::string_view face) {
  LOGFONTW lf{};
  lf.lfHeight = logical.height;
  lf.lfWidth = logical.width;
  lf.lfEscapement = logical.escapement;
  lf.lfOrientation = logical.orientation;
  lf.lfWeight = logical.weight;
  lf.lfItalic = logical.italic;
  lf.lfUnderline = logical.underline;
  lf.lfStrikeOut = logical.strikeOut;
  lf.lfCharSet = logical.charSet;
  lf.lfOutPrecision = logical.outPrecision;
  lf.lfClipPrecision = logical.clipPrecision;
  lf.lfQuality = logical.quality;
  lf.lfPitchAndFamily = logical.pitchAndFamily;
  const std::wstring wide = text::Cp1252ToWide(face);
  std::wcsncpy(lf.lfFaceName, wide.c_str(), LF_FACESIZE - 1);
  return lf;
}

// Holds one memory DC and two GDI fonts. Each method selects the font it needs before use, since
// the DC holds only one font at a time.
struct Font::Impl {
  LogicalFont logical;
  HDC dc = nullptr;
  HFONT font = nullptr;  // as asked for, escapement included
  HFONT flat = nullptr;  // the same without escapement, for extents
  std::string family;    // UTF-8
  bool quadratic = false;
  FontMetrics metrics;
  // The DC is deleted before the fonts, so neither font is still selected into a live DC when it
  // is deleted. Because Create owns Impl through unique_ptr, every early return frees whatever was
  // made so far.
  ~Impl() {
    if (dc) ::DeleteDC(dc);
    if (font) ::DeleteObject(font);
    if (flat) ::DeleteObject(flat);
  }
};

Font::Font(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
Font::~Font() = default;

std::unique_ptr<Font> Font::Create(const LogicalFont& logical) {
  // The name is cut at the first NUL and at 31 characters; when there is no NUL, find returns npos
  // and the min picks 31. For example, "Arial\0x" gives "Arial".
  const std::string faceName =
      logical.faceName.substr(0, std::min(logical.faceName.find('\0'), kMaxFaceName));
  if (logical.height < -kMaxPixels || logical.height > kMaxPixels) {
    SetLastGdiError("font height " + std::to_string(logical.height) + " is out of range");
    return nullptr;
  }
  if (logical.width < 0 || logical.width > kMaxPixels) {
    SetLastGdiError("font width " + std::to_string(logical.width) + " is out of range");
    return nullptr;
  }
  auto impl = std::make_unique<Impl>();
  impl->logical = logical;
  impl->dc = ::CreateCompatibleDC(nullptr);
  LOGFONTW lf = ToLogFont(logical, faceName);
  impl->font = ::CreateFontIndirectW(&lf);
  // A second font with escapement and orientation zeroed is used for extents and metrics, so they
  // stay unrotated.
  lf.lfEscapement = lf.lfOrientation = 0;
  impl->flat = ::CreateFontIndirectW(&lf);
  if (!impl->dc || !impl->font || !impl->flat) {
    SetLastGdiError("no face found for '" + text::Cp1252ToUtf8(faceName) + "'");
    return nullptr;
  }
  ::SelectObject(impl->dc, impl->flat);
  TEXTMETRICW tm{};
  wchar_t face[LF_FACESIZE] = L"";
  // Metrics and the realised face name come from the flat font that is selected; the face name may
  // differ from the one asked for.
  if (!::GetTextMetricsW(impl->dc, &tm) || !::GetTextFaceW(impl->dc, LF_FACESIZE, face)) {
    SetLastGdiError("face '" + text::Cp1252ToUtf8(faceName) + "' cannot be realised");
    return nullptr;
  }
  impl->family = text::WideToUtf8(face);
  impl->quadratic = (tm.tmPitchAndFamily & TMPF_TRUETYPE) != 0;
  if (logical.outPrecision == kOutPrecisionTrueTypeOnly && !impl->quadratic) {
    SetLastGdiError("no TrueType face found for '" + text::Cp1252ToUtf8(faceName) + "'");
    return nullptr;
  }
  // Pixels per em is the cell height less the internal leading. For example, tmHeight 20 with
  // leading 4 gives 16.
  impl->metrics = FontMetrics{tm.tmHeight, tm.tmAscent, tm.tmDescent, tm.tmHeight - tm.tmInternalLeading};
  return std::unique_ptr<Font>(new Font(std::move(impl)));
}

std::vector<FontFamily> EnumerateFontFamilies() {
  std::map<std::string, bool> families;
  HDC dc = ::CreateCompatibleDC(nullptr);
  LOGFONTW lf{};
  // DEFAULT_CHARSET with an empty face name makes EnumFontFamiliesExW list every family in every
  // character set, one call per face.
  lf.lfCharSet = DEFAULT_CHARSET;
  ::EnumFontFamiliesExW(dc, &lf, CollectFamily, reinterpret_cast<LPARAM>(&families), 0);
  ::DeleteDC(dc);
  std::vector<FontFamily> out;
  for (const auto& [name, trueType] : families) out.push_back(FontFamily{name, trueType});
  return out;
}

const LogicalFont& Font::Logical() const { return impl_->logical; }
std::string Font::FamilyName() const { return impl_->family; }
// Always empty here.
std::string Font::FilePath() const { return {}; }  // GDI does not say which file a face came from
bool Font::HasQuadraticOutlines() const { return impl_->quadratic; }
FontMetrics Font::Metrics() const { return impl_->metrics; }

TextSize Font::Extent(std::string_view text) const {
  ::SelectObject(impl_->dc, impl_->flat);
  const std::wstring wide = text::Cp1252ToWide(text);
  SIZE size{};
  ::GetTextExtentPoint32W(impl_->dc, wide.c_str(), static_cast<int>(wide.size()), &size);
  return TextSize{size.cx, impl_->metrics.height};
}

bool Font::Outline(uint8_t code, const FixedMatrix& matrix, GlyphOutline* out) const {
  ::SelectObject(impl_->dc, impl_->font);
  MAT2 mat{ToFixed(matrix.m11), ToFixed(matrix.m12), ToFixed(matrix.m21), ToFixed(matrix.m22)};
  GLYPHMETRICS gm{};
  const wchar_t ch = WideOf(code);
  // The first call, with no buffer, returns the size needed. A size of 0 (for example a blank
  // glyph) is valid: metrics are filled and the polygon list is empty.
  const DWORD size = ::GetGlyphOutlineW(impl_->dc, ch, GGO_NATIVE, &gm, 0, nullptr, &mat);
  if (size == GDI_ERROR) return false;
  std::vector<BYTE> buffer(size);
  if (size && ::GetGlyphOutlineW(impl_->dc, ch, GGO_NATIVE, &gm, size, buffer.data(), &mat) == GDI_ERROR)
    return false;
  // A null `out` still reports whether the glyph loads.
  if (out) {
    out->metrics = GlyphMetrics{gm.gmBlackBoxX, gm.gmBlackBoxY, gm.gmptGlyphOrigin.x, gm.gmptGlyphOrigin.y,
                                gm.gmCellIncX, gm.gmCellIncY};
    out->polygons = ParseOutline(buffer);
  }
  return true;
}

void Font::Rasterize(std::string_view text, int32_t x, int32_t y, GrayBitmap* bitmap) const {
  if (!bitmap) return;
  ::SelectObject(impl_->dc, impl_->font);
  // Glyph bitmaps are taken unrotated by any extra matrix; the rotated font alone supplies the
  // escapement.
  MAT2 identity{ToFixed(0x10000), ToFixed(0), ToFixed(0), ToFixed(0x10000)};
  for (unsigned char c : text) {
    GLYPHMETRICS gm{};
    const wchar_t ch = WideOf(c);
    const DWORD size = ::GetGlyphOutlineW(impl_->dc, ch, GGO_GRAY8_BITMAP, &gm, 0, nullptr, &identity);
    if (size == GDI_ERROR) continue;
    std::vector<BYTE> gray(size);
    if (size) ::GetGlyphOutlineW(impl_->dc, ch, GGO_GRAY8_BITMAP, &gm, size, gray.data(), &identity);
    // GGO_GRAY8_BITMAP rows are padded to a multiple of 4 bytes. For example, a black box 5 wide
    // has a pitch of 8.
    const int pitch = (static_cast<int>(gm.gmBlackBoxX) + 3) & ~3;
    // The `size &&` guard keeps an empty glyph from indexing the empty buffer; such a glyph only
    // advances the pen.
    for (int row = 0; size && row < static_cast<int>(gm.gmBlackBoxY); ++row) {
      for (int col = 0; col < static_cast<int>(gm.gmBlackBoxX); ++col) {
        const int px = x + gm.gmptGlyphOrigin.x + col;
        // The glyph origin's y is measured up, and bitmap rows run down, hence the subtraction.
        const int py = y - gm.gmptGlyphOrigin.y + row;
        // Pixels outside the bitmap are dropped one by one, so a text may run partly off the edge.
        if (px < 0 || py < 0 || px >= bitmap->width || py >= bitmap->height) continue;
        // Gray levels run from 0 to 64. For example, 64 gives 255 and 32 gives 127. Ink is added
        // and clamped at 255, so overlapping glyphs saturate.
        const int ink = gray[static_cast<size_t>(row * pitch + col)] * 255 / 64;  // 65 levels
        uint8_t& p = bitmap->pixels[static_cast<size_t>(py) * bitmap->width + px];
        p = static_cast<uint8_t>(std::min(255, p + ink));
      }
    }
    x += gm.gmCellIncX;
    // The pen moves by the cell increments, so a rotated font lays the text along its escapement.
    y -= gm.gmCellIncY;
  }
}

}  // namespace platform::gdi
