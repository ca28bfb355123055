/*
 * Describes the 1246-byte settings record as a table of named fields and gives typed, checked
 * access to them. Each accessor first looks the name up with Require, which throws
 * std::logic_error for an unknown name or the wrong kind of access. It then reads or writes the
 * field's bytes little-endian at its offset. The table's entries tile bytes 0 through 1245 with no
 * gap or overlap, ending with the feedDirection word at 1244. Load and Store copy the whole block,
 * and Bytes exposes any field's raw bytes whatever its kind.
 */
#include "link/SettingsRecord.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace {

using K = FieldKind;

// Every field of the record and the word behind it, in offset order.
constexpr FieldInfo kFields[] = {
    {"showPrinterPages", 0, 1, K::U8},          // also show the Consumables and Settings pages
    {"modelName", 1, 32, K::Text},              // printer model; sheet caption
    {"printerName", 33, 32, K::Text},           // printer's key in the registry
    {"driverFilePath", 65, 100, K::Text},       // driver data file beside the PPD
    {"paletteColors", 165, 64, K::U32Array},    // sixteen 0x00BBGGRR colours
    {"outputBin", 229, 2, K::S16},              // OutputBinTable code
    {"spare231", 231, 2, K::U16},               // written only by the reset
    {"reserved233", 233, 14, K::Bytes},         // carried unchanged
    {"colorDevice", 247, 2, K::U16},            // 1: the PPD says ColorDevice True
    {"reserved249", 249, 12, K::Bytes},         // carried unchanged
    {"orientation", 261, 2, K::U16},            // 1 portrait, 2 landscape, 270 rotated
    {"duplexMode", 263, 2, K::S16},             // 1 simplex, 2 long edge, 3 short edge
    {"pagesPerSheet", 265, 2, K::U16},          // 1, 2, 4, 6, 9, 16; 99 booklet
    {"printPageBorders", 267, 2, K::U16},       // frames round the pages of a sheet
    {"staple", 269, 2, K::U16},                 // AdvStapleTable code
    {"offsetStacking", 271, 2, K::U16},         // offset stacking
    {"paperSize", 273, 2, K::S16},              // PaperSizeTable code; 257 custom
    {"paperSource", 275, 2, K::S16},            // InputSlotTable code; 7 by paper size
    {"mediaType", 277, 2, K::S16},              // MediaTypeTable code
    {"coverPageEnabled", 279, 2, K::U16},       // print a cover page
    {"coverPageSource", 281, 2, K::S16},        // cover page tray
    {"firstPageEnabled", 283, 2, K::U16},       // first page from its own tray
    {"firstPageSource", 285, 2, K::S16},        // first page tray
    {"lastPageEnabled", 287, 2, K::U16},        // print a last page
    {"lastPageSource", 289, 2, K::S16},         // last page tray
    {"resolutionDpi", 291, 4, K::U32},          // dots per inch
    {"resolutionCode", 295, 2, K::S16},         // ResolutionTable code
    {"reserved297", 297, 2, K::Bytes},          // carried unchanged
    {"defaultHalftone", 299, 2, K::S16},        // HalftoneTypeTable code of the job
    {"printQuality", 301, 2, K::S16},           // PrintQualityTable code
    {"graphicsReservedFlag", 303, 2, K::U16},   // written 0 by the graphics dialog
    {"tonerSaver", 305, 2, K::U16},             // toner saver
    {"negativeImage", 307, 2, K::U16},          // print negative
    {"mirrorImage", 309, 2, K::U16},            // print mirrored
    {"rotation", 311, 2, K::U16},               // 0..3 = 0, 90, 180, 270 degrees
    {"printableAreaMargins", 313, 2, K::U16},   // 1 standard margins, 0 none
    {"halftoneImages", 315, 2, K::S16},         // HalftoneTypeTable code for images
    {"halftoneText", 317, 2, K::S16},           // ... for text
    {"halftoneGraphics", 319, 2, K::S16},       // ... for graphics
    {"colorSetName", 321, 32, K::Text},         // current colour set's name
    {"rgbSourceProfileName", 353, 32, K::Text},
    {"destinationProfileName", 385, 32, K::Text},
    {"simulationProfileName", 417, 32, K::Text},
    {"csaProfileName", 449, 32, K::Text},
    {"colorSetCode", 481, 2, K::S16},           // CustomColorTable code; 0 stored set
    {"colorSetSpare", 483, 2, K::U16},
    {"colorSeparations", 485, 2, K::U16},
    {"iccMatching", 487, 2, K::U16},
    {"crdMatching", 489, 2, K::U16},
    {"rgbSource", 491, 2, K::S16},
    {"colorSimulation", 493, 2, K::S16},
    {"destinationProfile", 495, 2, K::S16},
    {"crdDefault", 497, 2, K::S16},
    {"crdImages", 499, 2, K::S16},
    {"crdText", 501, 2, K::S16},
    {"crdGraphics", 503, 2, K::S16},
    {"crdColorSpace", 505, 2, K::S16},
    {"colorModel", 507, 2, K::U16},             // 1 grey, 0 colour
    {"dscEnabled", 509, 2, K::U16},
    {"allowAppPostScript", 511, 2, K::U16},
    {"printPsErrors", 513, 2, K::U16},
    {"useExternalHeader", 515, 2, K::U16},
    {"externalHeaderPath", 517, 64, K::Text},
    {"eodMode", 581, 2, K::S16},
    {"eodPosition", 583, 2, K::S16},
    {"jobTimeout", 585, 2, K::U16},             // seconds, 0..3000
    {"collate", 587, 2, K::U16},
    {"copies", 589, 2, K::U16},                 // 1..999
    {"scaling", 591, 2, K::U16},                // percent, 25..400
    {"proofAndPrint", 593, 2, K::U16},
    {"proofFileName", 595, 64, K::Text},
    {"emailNotify", 659, 2, K::U16},
    {"emailAddress", 661, 64, K::Text},
    // Five OverlayRows of 17 bytes: enabled, 8.3 file name, storage device.
    {"overlayAllPages.enabled", 725, 2, K::U16},
    {"overlayAllPages.overlayFile", 727, 13, K::Text},
    {"overlayAllPages.device", 740, 2, K::U16},
    {"overlayFirstPage.enabled", 742, 2, K::U16},
    {"overlayFirstPage.overlayFile", 744, 13, K::Text},
    {"overlayFirstPage.device", 757, 2, K::U16},
    {"overlayEvenPages.enabled", 759, 2, K::U16},
    {"overlayEvenPages.overlayFile", 761, 13, K::Text},
    {"overlayEvenPages.device", 774, 2, K::U16},
    {"overlayOddPages.enabled", 776, 2, K::U16},
    {"overlayOddPages.overlayFile", 778, 13, K::Text},
    {"overlayOddPages.device", 791, 2, K::U16},
    {"overlayComplex.enabled", 793, 2, K::U16},
    {"overlayComplex.overlayFile", 795, 13, K::Text},
    {"overlayComplex.device", 808, 2, K::U16},
    {"overlayFirst", 810, 2, K::U16},           // first page of the cycle, 1..99
    {"overlayCycle", 812, 2, K::U16},           // cycle length, 1..99
    {"watermarkCode", 814, 2, K::S16},          // WatermarkTextTable code; 8 stored profile
    {"watermarkFirstPageOnly", 816, 2, K::U16},
    // The 148-byte watermark block, 818..965.
    {"watermarkName", 818, 32, K::Text},
    {"watermarkText", 850, 64, K::Text},
    {"watermarkFont", 914, 32, K::Text},
    {"watermarkFontData", 946, 2, K::U16},
    {"watermarkStyle", 948, 2, K::S16},
    {"watermarkSize", 950, 2, K::U16},
    {"watermarkAngle", 952, 2, K::U16},
    {"watermarkColor", 954, 2, K::S16},
    {"watermarkIntensity", 956, 2, K::U16},
    {"watermarkBackground", 958, 1, K::U8},
    {"watermarkOutline", 959, 1, K::U8},
    {"watermarkPositionMode", 960, 2, K::U16},
    {"watermarkOffsetX", 962, 2, K::S16},
    {"watermarkOffsetY", 964, 2, K::S16},
    {"optionalDisk", 966, 1, K::U8},
    {"optionalDuplexer", 967, 1, K::U8},
    {"optionalBin", 968, 1, K::U8},
    {"optionalBin2", 969, 1, K::U8},
    {"optionalBin3", 970, 1, K::U8},
    {"optionalBin4", 971, 1, K::U8},
    {"optionalBin5", 972, 1, K::U8},
    {"optionalBin6", 973, 1, K::U8},
    {"optionalBin7", 974, 1, K::U8},
    {"reserved975", 975, 1, K::Bytes},          // carried unchanged
    {"optionalFeeder", 976, 1, K::U8},
    {"optionalEnvelope", 977, 1, K::U8},
    {"optionalStacker", 978, 1, K::U8},
    {"optionalFinisher", 979, 1, K::U8},
    {"optionalMailbox", 980, 1, K::U8},
    {"optionalMultires", 981, 1, K::U8},
    {"accountAuthor", 982, 64, K::Text},
    {"accountHost", 1046, 64, K::Text},
    {"accountChargeNumber", 1110, 64, K::Text},
    {"snmpCommunity", 1174, 32, K::Text},       // empty: no printer queries
    {"printerAddress", 1206, 16, K::Text},
    {"fontDownloadFormat", 1222, 2, K::S16},
    {"useFontSubstitution", 1224, 2, K::U16},
    {"customMinWidth", 1226, 2, K::S16},        // tenths of a millimetre
    {"customMaxWidth", 1228, 2, K::S16},
    {"customMinHeight", 1230, 2, K::S16},
    {"customMaxHeight", 1232, 2, K::S16},
    {"customWidth", 1234, 4, K::F32},           // millimetres
    {"customHeight", 1238, 4, K::F32},
    {"customUnit", 1242, 2, K::S16},            // 0 inch, 1 millimetre, 2 point
    {"feedDirection", 1244, 2, K::U16},         // the word behind the record: 8 long, 9 short edge
};

// Kind predicates passed to Require as function pointers. IsInt covers all four integer kinds, so
// GetInt and SetInt switch on the exact kind afterwards. IsAny lets Bytes reach every field.
bool IsInt(FieldKind k) { return k == K::U8 || k == K::U16 || k == K::S16 || k == K::U32; }
bool IsText(FieldKind k) { return k == K::Text; }
bool IsFloat(FieldKind k) { return k == K::F32; }
bool IsArray(FieldKind k) { return k == K::U32Array; }
bool IsAny(FieldKind) { return true; }

}  // namespace

// The span views the static table, so it stays valid for the whole program.
std::span<const FieldInfo> SettingsRecord::Fields() { return kFields; }

// Linear search by exact name, returning the first match or null; SetFieldFromAssignment reports
// an unknown field on null.
const FieldInfo* SettingsRecord::FindField(std::string_view name) {
  for (const auto& f : kFields)
    if (name == f.name) return &f;
  return nullptr;
}

// Maps a resolution code to dots per inch: 1 gives 300; 3, 6 and 7 give 1200; 4 gives 2400. Every
// other code, 2 and unknown ones included, gives 600.
std::uint32_t SettingsRecord::DpiForCode(int code) {
  switch (code) {
    case 1: return 300;
    case 3: case 6: case 7: return 1200;
    case 4: return 2400;
    default: return 600;
  }
}

// Both copy exactly kStorageSize bytes, so the caller's buffer must hold that many. LinkMessage
// passes its block at offset 12, which its static_assert sizes to the message end.
void SettingsRecord::Load(const std::uint8_t* storage) { std::memcpy(bytes_.data(), storage, kStorageSize); }
void SettingsRecord::Store(std::uint8_t* storage) const { std::memcpy(storage, bytes_.data(), kStorageSize); }

// Every accessor goes through here, so a misspelt name, or say GetText on an integer field, throws
// std::logic_error before any byte is touched.
const FieldInfo& SettingsRecord::Require(std::string_view name, bool (*kindOk)(FieldKind)) const {
  const FieldInfo* f = FindField(name);
  if (!f) throw std::logic_error("SettingsRecord: no field named " + std::string(name));
  if (!kindOk(f->kind)) throw std::logic_error("SettingsRecord: wrong kind of access to " + std::string(name));
  return *f;
}

// Little-endian: the byte at o is the low half, so bytes 0x34 0x12 read as 0x1234.
std::uint16_t SettingsRecord::U16At(std::size_t o) const {
  return static_cast<std::uint16_t>(bytes_[o] | (bytes_[o + 1] << 8));
}
void SettingsRecord::SetU16At(std::size_t o, std::uint16_t v) {
  bytes_[o] = static_cast<std::uint8_t>(v);
  bytes_[o + 1] = static_cast<std::uint8_t>(v >> 8);
}
// Little-endian over four bytes; SetU32At writes the inverse, low byte first.
std::uint32_t SettingsRecord::U32At(std::size_t o) const {
  return std::uint32_t(bytes_[o]) | (std::uint32_t(bytes_[o + 1]) << 8) | (std::uint32_t(bytes_[o + 2]) << 16) |
         (std::uint32_t(bytes_[o + 3]) << 24);
}
void SettingsRecord::SetU32At(std::size_t o, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) bytes_[o + i] = static_cast<std::uint8_t>(v >> (8 * i));
}

// For S16 the 16 bits are reinterpreted as signed, so bytes FF FF read as -1 in an S16 field but
// 65535 in a U16 field. U8 and U32 read unsigned.
std::int64_t SettingsRecord::GetInt(std::string_view name) const {
  const FieldInfo& f = Require(name, IsInt);
  switch (f.kind) {
    case K::U8: return bytes_[f.offset];
    case K::U16: return U16At(f.offset);
    case K::S16: return static_cast<std::int16_t>(U16At(f.offset));
    default: return U32At(f.offset);
  }
}

// U16 and S16 share one accepted range, -32768..65535, and store the low 16 bits, so the value
// read back depends on the kind. For example, 40000 set on an S16 field reads back as -25536, and
// -1 set on a U16 field reads back as 65535. U32 takes -2^31..2^32-1. An out-of-range value
// returns false and writes nothing. ParseFieldValue applies the narrower per-kind ranges first.
bool SettingsRecord::SetInt(std::string_view name, std::int64_t value) {
  const FieldInfo& f = Require(name, IsInt);
  switch (f.kind) {
    case K::U8:
      if (value < 0 || value > 0xFF) return false;
      bytes_[f.offset] = static_cast<std::uint8_t>(value);
      return true;
    case K::U16:
    case K::S16:
      if (value < -0x8000 || value > 0xFFFF) return false;
      SetU16At(f.offset, static_cast<std::uint16_t>(value));
      return true;
    default:
      if (value < -0x80000000LL || value > 0xFFFFFFFFLL) return false;
      SetU32At(f.offset, static_cast<std::uint32_t>(value));
      return true;
  }
}

// Reads up to the first NUL inside the field, or all width bytes when there is none; bytes after
// the NUL are ignored.
std::string SettingsRecord::GetText(std::string_view name) const {
  const FieldInfo& f = Require(name, IsText);
  const char* p = reinterpret_cast<const char*>(bytes_.data() + f.offset);
  const void* nul = std::memchr(p, 0, f.width);
  std::size_t n = nul ? static_cast<const char*>(nul) - p : f.width;
  return std::string(p, n);
}

// Clears the whole field, then copies at most width - 1 bytes, so a NUL always follows the text
// and no tail of a longer old value remains. A text that is too long is still written, truncated,
// and the false result is the only sign. Example: a 40-byte text in a 32-byte field keeps its
// first 31 bytes.
bool SettingsRecord::SetText(std::string_view name, std::string_view text) {
  const FieldInfo& f = Require(name, IsText);
  std::size_t n = std::min<std::size_t>(text.size(), f.width - 1u);
  std::memset(bytes_.data() + f.offset, 0, f.width);
  std::memcpy(bytes_.data() + f.offset, text.data(), n);
  return n == text.size();
}

// Copies the stored 32 bits into a float unchanged, so any bit pattern, NaN included, comes back
// as stored; only ParseFieldValue refuses non-finite input.
float SettingsRecord::GetFloat(std::string_view name) const {
  const FieldInfo& f = Require(name, IsFloat);
  std::uint32_t bits = U32At(f.offset);
  float v;
  std::memcpy(&v, &bits, sizeof v);
  return v;
}

// Stores the float's own bits little-endian, the inverse of GetFloat.
void SettingsRecord::SetFloat(std::string_view name, float value) {
  const FieldInfo& f = Require(name, IsFloat);
  std::uint32_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  SetU32At(f.offset, bits);
}

// Slots are 4 bytes each, width / 4 in all. The palette's 64 bytes give indices 0..15, and index
// 16 throws std::logic_error.
std::uint32_t SettingsRecord::GetArray(std::string_view name, std::size_t index) const {
  const FieldInfo& f = Require(name, IsArray);
  if (index >= f.width / 4u) throw std::logic_error("SettingsRecord: index out of range");
  return U32At(f.offset + 4 * index);
}

void SettingsRecord::SetArray(std::string_view name, std::size_t index, std::uint32_t value) {
  const FieldInfo& f = Require(name, IsArray);
  if (index >= f.width / 4u) throw std::logic_error("SettingsRecord: index out of range");
  SetU32At(f.offset + 4 * index, value);
}

// A raw view of the field's width bytes whatever its kind. It points into this record and is valid
// only while the record lives.
std::span<const std::uint8_t> SettingsRecord::Bytes(std::string_view name) const {
  const FieldInfo& f = Require(name, IsAny);
  return {bytes_.data() + f.offset, f.width};
}

// The writable view ParseFieldValue fills for Bytes fields; writes through it skip every kind and
// range check.
std::span<std::uint8_t> SettingsRecord::Bytes(std::string_view name) {
  const FieldInfo& f = Require(name, IsAny);
  return {bytes_.data() + f.offset, f.width};
}
