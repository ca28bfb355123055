// Fonts through fontconfig and FreeType. See Font.h for the model.
#include "platform/gdi/Font.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include FT_TRUETYPE_TABLES_H
#include FT_TRUETYPE_TAGS_H
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <map>
#include <mutex>
#include <optional>

#include "platform/gdi/FaceCache.h"
#include "platform/gdi/Printer.h"
#include "platform/text/Cp1252.h"

namespace platform::gdi {
namespace {

constexpr int32_t kMaxPixels = 16384;   // largest em or cell height accepted
constexpr int32_t kDefaultPixels = 16;  // height 0: a small default size
constexpr size_t kMaxFaceName = 31;     // the record's face field holds 32 bytes with the NUL

// One FreeType library for the process; FreeType objects are not shared
// between threads, so every use takes the lock.
std::mutex g_ftMutex;
FT_Library g_library = nullptr;

FT_Library Library() {
  if (!g_library && FT_Init_FreeType(&g_library) != 0) g_library = nullptr;
  return g_library;
}

// Unicode code point of each Windows-1252 byte.
const char32_t* Cp1252Table() {
  static char32_t table[256];
  static std::once_flag once;
  std::call_once(once, [] {
    for (int c = 0; c < 256; ++c) {
      std::string utf8 = platform::text::Cp1252ToUtf8(std::string(1, static_cast<char>(c)));
      const auto* s = reinterpret_cast<const unsigned char*>(utf8.data());
      char32_t cp = 0;
      if (utf8.size() == 1) cp = s[0];
      else if (utf8.size() == 2) cp = ((s[0] & 0x1F) << 6) | (s[1] & 0x3F);
      else if (utf8.size() == 3) cp = ((s[0] & 0x0F) << 12) | ((s[1] & 0x3F) << 6) | (s[2] & 0x3F);
      table[c] = cp;
    }
  });
  return table;
}

int32_t Saturate(int64_t v) {
  return static_cast<int32_t>(std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(),
                                                  std::numeric_limits<int32_t>::max()));
}

int16_t Saturate16(int64_t v) {
  return static_cast<int16_t>(std::clamp<int64_t>(v, -32768, 32767));
}

// 26.6 to 16.16.
int32_t To1616(FT_Pos v) { return Saturate(static_cast<int64_t>(v) * 1024); }

// 26.6 rounded to whole pixels.
int64_t Round26(FT_Pos v) { return v >= 0 ? (v + 32) >> 6 : -((-v + 32) >> 6); }

bool HasGlyfTable(FT_Face face) {
  if (!FT_IS_SFNT(face)) return false;
  FT_ULong length = 0;
  return FT_Load_Sfnt_Table(face, TTAG_glyf, 0, nullptr, &length) == 0 && length > 0;
}

FT_Matrix Multiply(const FT_Matrix& a, const FT_Matrix& b) {
  FT_Matrix r;
  r.xx = FT_MulFix(a.xx, b.xx) + FT_MulFix(a.xy, b.yx);
  r.xy = FT_MulFix(a.xx, b.xy) + FT_MulFix(a.xy, b.yy);
  r.yx = FT_MulFix(a.yx, b.xx) + FT_MulFix(a.yy, b.yx);
  r.yy = FT_MulFix(a.yx, b.xy) + FT_MulFix(a.yy, b.yy);
  return r;
}

// Builds native polygons from a quadratic or cubic FreeType outline (26.6,
// y up). Runs of on-curve points become line records; runs of control
// points with the on-curve point that ends them become one quadratic-spline
// record, the implied on-curve midpoints between two control points left out
// as the format expects. The start point is not repeated at the end of a
// line record: a polygon closes back to its start.
struct OutlineBuilder {
  std::vector<OutlinePolygon>* polygons;
  OutlinePolygon* polygon = nullptr;
  FT_Vector current{};

  void Begin(FT_Vector p) {
    polygons->push_back({});
    polygon = &polygons->back();
    polygon->start = {To1616(p.x), To1616(p.y)};
    current = p;
  }
  OutlineCurve& Record(uint16_t type) {
    if (polygon->curves.empty() || polygon->curves.back().type != type ||
        type == kCurveQSpline)  // a spline record always starts fresh
      polygon->curves.push_back({type, {}});
    return polygon->curves.back();
  }
  void Line(FT_Vector p) {
    Record(kCurveLine).points.push_back({To1616(p.x), To1616(p.y)});
    current = p;
  }
  // A run of control points ending on an on-curve point.
  void Spline(const std::vector<FT_Vector>& controls, FT_Vector end) {
    OutlineCurve& c = Record(kCurveQSpline);
    for (const FT_Vector& q : controls) c.points.push_back({To1616(q.x), To1616(q.y)});
    c.points.push_back({To1616(end.x), To1616(end.y)});
    current = end;
  }
  // A cubic segment, approximated by two quadratic segments.
  void Cubic(FT_Vector c1, FT_Vector c2, FT_Vector end) {
    FT_Vector p0 = current;
    auto mid = [](FT_Vector a, FT_Vector b) { return FT_Vector{(a.x + b.x) / 2, (a.y + b.y) / 2}; };
    FT_Vector a = mid(p0, c1), b = mid(c1, c2), c = mid(c2, end);
    FT_Vector d = mid(a, b), e = mid(b, c), m = mid(d, e);
    auto quad = [](FT_Vector s, FT_Vector k1, FT_Vector k2, FT_Vector t) {
      return FT_Vector{(3 * (k1.x + k2.x) - s.x - t.x) / 4, (3 * (k1.y + k2.y) - s.y - t.y) / 4};
    };
    FT_Vector q1 = quad(p0, a, d, m), q2 = quad(m, e, c, end);
    Spline({q1}, m);
    Spline({q2}, end);
  }
  // Drops a trailing line point that only returns to the start.
  void End() {
    if (!polygon || polygon->curves.empty()) return;
    OutlineCurve& last = polygon->curves.back();
    if (last.type == kCurveLine && !last.points.empty() && last.points.back() == polygon->start) {
      last.points.pop_back();
      if (last.points.empty()) polygon->curves.pop_back();
    }
  }
};

void ConvertOutline(const FT_Outline& outline, std::vector<OutlinePolygon>* polygons) {
  OutlineBuilder b{polygons};
  int first = 0;
  for (int c = 0; c < outline.n_contours; ++c) {
    int last = outline.contours[c];
    if (last < first || last >= outline.n_points) break;
    int n = last - first + 1;
    auto pt = [&](int i) { return outline.points[first + ((i % n) + n) % n]; };
    auto tag = [&](int i) { return FT_CURVE_TAG(outline.tags[first + ((i % n) + n) % n]); };
    if (n < 2) {
      first = last + 1;
      continue;
    }
    // Where the polygon starts: the first on-curve point, else the last one,
    // else the midpoint between the first and last control points.
    int begin;
    FT_Vector start;
    int count;  // points to walk after the start, ending with the start again
    if (tag(0) == FT_CURVE_TAG_ON) {
      begin = 1;
      start = pt(0);
      count = n;
    } else if (tag(n - 1) == FT_CURVE_TAG_ON) {
      begin = 0;
      start = pt(n - 1);
      count = n;
    } else {
      begin = 0;
      start = {(pt(0).x + pt(n - 1).x) / 2, (pt(0).y + pt(n - 1).y) / 2};
      count = n + 1;
    }
    b.Begin(start);
    std::vector<FT_Vector> controls;
    std::vector<FT_Vector> cubic;
    for (int k = 0; k < count; ++k) {
      bool closing = k == count - 1;
      FT_Vector p = closing ? start : pt(begin + k);
      char t = closing ? FT_CURVE_TAG_ON : tag(begin + k);
      if (t == FT_CURVE_TAG_CUBIC) {
        cubic.push_back(p);
        continue;
      }
      if (t == FT_CURVE_TAG_CONIC) {
        controls.push_back(p);
        continue;
      }
      if (cubic.size() == 2) b.Cubic(cubic[0], cubic[1], p);
      else if (!controls.empty()) b.Spline(controls, p);
      else if (!closing) b.Line(p);
      cubic.clear();
      controls.clear();
    }
    b.End();
    first = last + 1;
  }
}

// Loads fontconfig's configuration once per process.
bool InitFontconfig() {
  static std::once_flag once;
  static bool ok = false;
  std::call_once(once, [] {
    ok = FcInit() == FcTrue;
    // The configuration is not handed back at exit (FcFini): another user
    // of fontconfig in the same process, such as the toolkit's font
    // rendering, may still hold its caches then, and fontconfig aborts.
  });
  return ok;
}

// Weight of fontconfig for a logical-font weight.
int FcWeightFor(int32_t weight) {
  if (weight <= 0) weight = kWeightNormal;
  return FcWeightFromOpenType(std::clamp(weight, 1, 1000));
}

}  // namespace

struct Font::Impl {
  LogicalFont logical;
  FT_Face face = nullptr;
  std::string family;
  std::string file;
  bool quadratic = false;
  bool symbol = false;        // mapped through the symbol character map
  FT_Pos embolden = 0;        // synthetic bold strength, 26.6
  FT_Matrix shape{};          // synthetic italic and the escapement's rotation
  FontMetrics metrics;

  ~Impl() {
    if (face) {
      std::lock_guard<std::mutex> lock(g_ftMutex);
      FT_Done_Face(face);
    }
  }

  FT_UInt GlyphIndex(uint8_t code) const {
    if (symbol) return FT_Get_Char_Index(face, 0xF000 + code);
    return FT_Get_Char_Index(face, Cp1252Table()[code]);
  }

  // Loads a glyph at the font's size, emboldened when bold is synthesised.
  // The slot's outline is unrotated; its advance is in 26.6.
  bool Load(uint8_t code) const {
    if (FT_Load_Glyph(face, GlyphIndex(code), FT_LOAD_NO_BITMAP) != 0) return false;
    FT_GlyphSlot slot = face->glyph;
    if (slot->format != FT_GLYPH_FORMAT_OUTLINE) return false;
    if (embolden) {
      FT_Outline_EmboldenXY(&slot->outline, embolden, embolden);
      slot->advance.x += embolden;
    }
    return true;
  }
};

Font::Font(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
Font::~Font() = default;

std::unique_ptr<Font> Font::Create(const LogicalFont& logical) {
  std::string faceName = logical.faceName.substr(0, std::min(logical.faceName.find('\0'), kMaxFaceName));
  bool ttOnly = logical.outPrecision == kOutPrecisionTrueTypeOnly;
  int64_t height = logical.height;
  if (height < -kMaxPixels || height > kMaxPixels) {
    SetLastGdiError("font height " + std::to_string(height) + " is out of range");
    return nullptr;
  }
  if (logical.width < 0 || logical.width > kMaxPixels) {
    SetLastGdiError("font width " + std::to_string(logical.width) + " is out of range");
    return nullptr;
  }
  std::string family = platform::text::Cp1252ToUtf8(faceName);
  const int fcWeight = FcWeightFor(logical.weight);
  const int fcSlant = logical.italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN;
  const std::string key = family + "|" + std::to_string(fcWeight) + "|" + std::to_string(fcSlant) + "|" +
                          (ttOnly ? "tt" : "any");

  auto impl = std::make_unique<Impl>();
  impl->logical = logical;
  int matchedWeight = FC_WEIGHT_REGULAR;
  int matchedSlant = FC_SLANT_ROMAN;
  // Opens one candidate; false when FreeType cannot load it or it lacks the
  // outlines the precision asks for.
  auto take = [&](const FaceChoice& choice) {
    FT_Library library = Library();
    FT_Face face = nullptr;
    if (!library || FT_New_Face(library, choice.file.c_str(), choice.index, &face) != 0) return false;
    bool quadratic = HasGlyfTable(face);
    if (!FT_IS_SCALABLE(face) || (ttOnly && !quadratic)) {
      FT_Done_Face(face);
      return false;
    }
    impl->face = face;
    impl->quadratic = quadratic;
    impl->file = choice.file;
    impl->family = choice.family;
    matchedWeight = choice.weight;
    matchedSlant = choice.slant;
    return true;
  };

  if (std::optional<FaceChoice> cached = LookupFaceChoice(key)) {
    std::lock_guard<std::mutex> lock(g_ftMutex);
    take(*cached);
  }
  if (!impl->face) {
    if (!InitFontconfig()) {
      SetLastGdiError("fontconfig cannot be initialised");
      return nullptr;
    }
    FcPattern* pattern = FcPatternCreate();
    if (!family.empty())
      FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    FcPatternAddInteger(pattern, FC_WEIGHT, fcWeight);
    FcPatternAddInteger(pattern, FC_SLANT, fcSlant);
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    FcPatternAddBool(pattern, FC_OUTLINE, FcTrue);
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcFontSet* candidates = FcFontSort(nullptr, pattern, FcFalse, nullptr, &result);
    FaceChoice chosen;
    {
      std::lock_guard<std::mutex> lock(g_ftMutex);
      for (int i = 0; candidates && i < candidates->nfont && !impl->face; ++i) {
        FcPattern* font = FcFontRenderPrepare(nullptr, pattern, candidates->fonts[i]);
        if (!font) continue;
        FcChar8* file = nullptr;
        FcChar8* fam = nullptr;
        FcBool outline = FcFalse;
        FaceChoice choice;
        choice.weight = FC_WEIGHT_REGULAR;
        choice.slant = FC_SLANT_ROMAN;
        if (FcPatternGetString(font, FC_FILE, 0, &file) == FcResultMatch &&
            (FcPatternGetBool(font, FC_OUTLINE, 0, &outline) != FcResultMatch || outline)) {
          choice.file = reinterpret_cast<const char*>(file);
          FcPatternGetInteger(font, FC_INDEX, 0, &choice.index);
          if (FcPatternGetString(font, FC_FAMILY, 0, &fam) == FcResultMatch)
            choice.family = reinterpret_cast<const char*>(fam);
          FcPatternGetInteger(font, FC_WEIGHT, 0, &choice.weight);
          FcPatternGetInteger(font, FC_SLANT, 0, &choice.slant);
          if (take(choice)) chosen = choice;
        }
        FcPatternDestroy(font);
      }
    }
    if (candidates) FcFontSetDestroy(candidates);
    FcPatternDestroy(pattern);
    if (impl->face) StoreFaceChoice(key, chosen);
  }
  if (!impl->face) {
    SetLastGdiError("no " + std::string(ttOnly ? "TrueType " : "") + "face found for '" + family + "'");
    return nullptr;
  }

  std::lock_guard<std::mutex> lock(g_ftMutex);
  FT_Face face = impl->face;
  if (FT_Select_Charmap(face, FT_ENCODING_UNICODE) != 0) {
    if (FT_Select_Charmap(face, FT_ENCODING_MS_SYMBOL) == 0) impl->symbol = true;
  }
  // Vertical metrics as the platform reports them for TrueType faces: the
  // OS/2 table's Windows ascent and descent, else the horizontal header's.
  int64_t unitsAscent = face->ascender, unitsDescent = -face->descender;
  int64_t avgWidth = 0;
  if (const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2))) {
    if (os2->usWinAscent + os2->usWinDescent > 0) {
      unitsAscent = os2->usWinAscent;
      unitsDescent = os2->usWinDescent;
    }
    avgWidth = os2->xAvgCharWidth;
  }
  int64_t upem = face->units_per_EM > 0 ? face->units_per_EM : 2048;
  int64_t ppem;
  if (height < 0) ppem = -height;
  else if (height > 0) ppem = std::max<int64_t>(1, (height * upem + (unitsAscent + unitsDescent) / 2) /
                                                         std::max<int64_t>(1, unitsAscent + unitsDescent));
  else ppem = kDefaultPixels;
  int64_t xppem = ppem;
  if (logical.width > 0 && avgWidth > 0) xppem = std::max<int64_t>(1, logical.width * upem / avgWidth);
  if (ppem > kMaxPixels || xppem > kMaxPixels ||
      FT_Set_Pixel_Sizes(face, static_cast<FT_UInt>(xppem), static_cast<FT_UInt>(ppem)) != 0) {
    SetLastGdiError("face '" + impl->family + "' cannot be set to " + std::to_string(ppem) + " pixels");
    return nullptr;
  }
  impl->metrics.emPixels = static_cast<int32_t>(ppem);
  impl->metrics.ascent = static_cast<int32_t>((unitsAscent * ppem + upem / 2) / upem);
  impl->metrics.descent = static_cast<int32_t>((unitsDescent * ppem + upem / 2) / upem);
  impl->metrics.height = impl->metrics.ascent + impl->metrics.descent;

  // Bold and italic the face lacks are synthesised, as the platform does.
  if (logical.weight >= 600 && matchedWeight < FC_WEIGHT_DEMIBOLD)
    impl->embolden = std::max<FT_Pos>(64, ppem * 64 / 24);
  FT_Matrix shape{0x10000, 0, 0, 0x10000};
  if (logical.italic && matchedSlant == FC_SLANT_ROMAN) shape.xy = 0x0366A;  // about 12 degrees
  double radians = (logical.escapement % 3600) * 3.14159265358979323846 / 1800.0;
  FT_Fixed c = static_cast<FT_Fixed>(std::lround(std::cos(radians) * 65536.0));
  FT_Fixed s = static_cast<FT_Fixed>(std::lround(std::sin(radians) * 65536.0));
  FT_Matrix rotation{c, -s, s, c};
  impl->shape = Multiply(rotation, shape);
  return std::unique_ptr<Font>(new Font(std::move(impl)));
}

std::vector<FontFamily> EnumerateFontFamilies() {
  std::vector<FontFamily> families;
  if (!InitFontconfig()) return families;
  FcPattern* pattern = FcPatternCreate();
  FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
  FcObjectSet* objects = FcObjectSetBuild(FC_FAMILY, FC_FONTFORMAT, nullptr);
  FcFontSet* set = FcFontList(nullptr, pattern, objects);
  std::map<std::string, bool> byName;
  for (int i = 0; set && i < set->nfont; ++i) {
    FcChar8* format = nullptr;
    bool trueType = FcPatternGetString(set->fonts[i], FC_FONTFORMAT, 0, &format) == FcResultMatch &&
                    std::string(reinterpret_cast<const char*>(format)) == "TrueType";
    FcChar8* family = nullptr;
    // A face may carry its family name in several languages; each counts.
    for (int k = 0; FcPatternGetString(set->fonts[i], FC_FAMILY, k, &family) == FcResultMatch; ++k) {
      std::string name;
      if (!platform::text::Utf8ToCp1252(reinterpret_cast<const char*>(family), name) || name.empty()) continue;
      bool& entry = byName[name];
      entry = entry || trueType;
    }
  }
  if (set) FcFontSetDestroy(set);
  FcObjectSetDestroy(objects);
  FcPatternDestroy(pattern);
  for (const auto& [name, trueType] : byName) families.push_back({name, trueType});
  return families;
}

const LogicalFont& Font::Logical() const { return impl_->logical; }
std::string Font::FamilyName() const { return impl_->family; }
std::string Font::FilePath() const { return impl_->file; }
bool Font::HasQuadraticOutlines() const { return impl_->quadratic; }
FontMetrics Font::Metrics() const { return impl_->metrics; }

TextSize Font::Extent(std::string_view text) const {
  std::lock_guard<std::mutex> lock(g_ftMutex);
  int64_t cx = 0;
  for (char ch : text) {
    if (!impl_->Load(static_cast<uint8_t>(ch))) continue;
    cx += Round26(impl_->face->glyph->advance.x);
  }
  return {Saturate(cx), impl_->metrics.height};
}

bool Font::Outline(uint8_t code, const FixedMatrix& matrix, GlyphOutline* out) const {
  if (!out) return false;
  std::lock_guard<std::mutex> lock(g_ftMutex);
  if (!impl_->Load(code)) return false;
  FT_GlyphSlot slot = impl_->face->glyph;
  FT_Matrix user{matrix.m11, matrix.m12, matrix.m21, matrix.m22};
  FT_Matrix m = Multiply(user, impl_->shape);
  FT_Outline_Transform(&slot->outline, &m);
  FT_Vector advance{slot->advance.x, 0};
  // The advance is rounded to whole pixels before it turns, as the cell
  // increments of consecutive glyphs must add up along the baseline.
  advance.x = Round26(advance.x) * 64;
  FT_Vector_Transform(&advance, &m);

  out->polygons.clear();
  ConvertOutline(slot->outline, &out->polygons);
  FT_BBox box;
  FT_Outline_Get_CBox(&slot->outline, &box);
  GlyphMetrics& gm = out->metrics;
  if (slot->outline.n_points == 0) box = {0, 0, 0, 0};
  int64_t left = box.xMin >> 6, right = (box.xMax + 63) >> 6;
  int64_t bottom = box.yMin >> 6, top = (box.yMax + 63) >> 6;
  gm.blackBoxX = static_cast<uint32_t>(std::max<int64_t>(1, right - left));
  gm.blackBoxY = static_cast<uint32_t>(std::max<int64_t>(1, top - bottom));
  gm.originX = Saturate(left);
  gm.originY = Saturate(top);
  gm.cellIncX = Saturate16(Round26(advance.x));
  gm.cellIncY = Saturate16(-Round26(advance.y));  // device y runs down
  return true;
}

void Font::Rasterize(std::string_view text, int32_t x, int32_t y, GrayBitmap* bitmap) const {
  if (!bitmap) return;
  std::lock_guard<std::mutex> lock(g_ftMutex);
  int64_t penX = x, penY = y;
  for (char ch : text) {
    if (!impl_->Load(static_cast<uint8_t>(ch))) break;
    FT_GlyphSlot slot = impl_->face->glyph;
    FT_Outline_Transform(&slot->outline, &impl_->shape);
    FT_Vector advance{Round26(slot->advance.x) * 64, 0};
    FT_Vector_Transform(&advance, &impl_->shape);
    if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) == 0) {
      const FT_Bitmap& bm = slot->bitmap;
      for (unsigned row = 0; row < bm.rows; ++row) {
        int64_t dy = penY - slot->bitmap_top + row;
        if (dy < 0 || dy >= bitmap->height) continue;
        for (unsigned col = 0; col < bm.width; ++col) {
          int64_t dx = penX + slot->bitmap_left + col;
          if (dx < 0 || dx >= bitmap->width) continue;
          uint8_t v = bm.buffer[static_cast<int64_t>(row) * bm.pitch + col];
          uint8_t& d = bitmap->pixels[static_cast<size_t>(dy * bitmap->width + dx)];
          d = static_cast<uint8_t>(std::min(255, d + v));
        }
      }
    }
    penX += Round26(advance.x);
    penY -= Round26(advance.y);
  }
}

}  // namespace platform::gdi

// GCC says it builds with AddressSanitizer by __SANITIZE_ADDRESS__, clang
// (the fuzz targets) by __has_feature.
#if defined(__SANITIZE_ADDRESS__)
#define PSDLG_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define PSDLG_ADDRESS_SANITIZER 1
#endif
#endif

#if defined(PSDLG_ADDRESS_SANITIZER)
// Fontconfig's configuration stays until the process ends (no FcFini, see
// InitFontconfig). Fontconfig links its objects through offsets the leak
// checker cannot follow, so sanitizer builds leave fontconfig's own
// allocations out of the leak report.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }
#endif
