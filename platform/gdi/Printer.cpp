/*
 * Reads a printer's registry key into a PrinterInfo, turning out-of-range numbers into defaults
 * and keeping only well-formed papers, and writes one back in a single registry transaction. Open
 * is the only way in from the registry; CurrentSettings derives the printer's defaults from the
 * PrinterInfo, and MergeSettings overlays a caller's valid fields on them. Errors from this file,
 * the font code and the program runner all go to one thread-local text through SetLastGdiError.
 */
#include "platform/gdi/Printer.h"

#include <cstring>

#include "platform/registry/Registry.h"

namespace platform::gdi {
namespace {

namespace reg = platform::registry;

// One text per thread, so failures on different threads do not overwrite each other.
thread_local std::string g_lastError;

constexpr size_t kPaperRecordSize = 12;  // s32 id, s32 width, s32 height

// Little-endian signed 32-bit read. For example, the bytes 34 08 00 00 give 2100, that is 210 mm
// in tenths. The caller has already checked the record size.
int32_t ReadS32(const std::string& bytes, size_t offset) {
  uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(bytes[offset + i]);
  return static_cast<int32_t>(v);
}

// The inverse of ReadS32, appending the four bytes lowest first.
void AppendS32(std::string& bytes, int32_t value) {
  uint32_t v = static_cast<uint32_t>(value);
  for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

// Reads an optional REG_DWORD; a missing value keeps `value`.
bool ReadDword(const reg::RegKey& key, std::string_view name, uint32_t& value, std::string_view printer) {
  uint32_t v = 0;
  reg::RegResult r = key.QueryDword(name, v);
  if (r == reg::kRegNotFound) return true;
  if (r != reg::kRegOk) {
    SetLastGdiError("printer '" + std::string(printer) + "': value '" + std::string(name) +
                    "': " + reg::RegResultText(r));
    return false;
  }
  value = v;
  return true;
}

bool ReadText(const reg::RegKey& key, std::string_view name, std::string& text, std::string_view printer) {
  // Texts are read with a limit of 4096. A missing value leaves `text` unchanged, so the
  // PrinterInfo default (empty) stands.
  reg::RegResult r = key.QueryString(name, text, 4096);
  if (r == reg::kRegNotFound) return true;
  if (r != reg::kRegOk) {
    SetLastGdiError("printer '" + std::string(printer) + "': value '" + std::string(name) +
                    "': " + reg::RegResultText(r));
    return false;
  }
  return true;
}

}  // namespace

// Reset at the start of each Open and set only when the printer's key cannot be opened because of
// a storage failure.
thread_local bool t_registryFailed = false;

std::string LastGdiError() { return g_lastError; }
void SetLastGdiError(std::string text) { g_lastError = std::move(text); }

bool Printer::RegistryFailed() { return t_registryFailed; }

std::unique_ptr<Printer> Printer::Open(std::string_view name) {
  t_registryFailed = false;
  // An empty name would open the printers' root itself, and a backslash would reach into a
  // sub-key, so both are refused before the registry is touched.
  if (name.empty() || name.find('\\') != std::string_view::npos) {
    SetLastGdiError("no printer named '" + std::string(name) + "'");
    return nullptr;
  }
  reg::RegKey key;
  reg::RegResult r = key.Open(std::string(kPrintersKey) + std::string(name), reg::RegAccess::Read);
  if (r != reg::kRegOk) {
    SetLastGdiError("printer '" + std::string(name) + "': " + reg::RegResultText(r));
    t_registryFailed = reg::IsStorageFailure(r);
    return nullptr;
  }
  PrinterInfo info;
  info.name = std::string(name);
  // Defaults used when a value is missing.
  uint32_t resolution = 600, color = 0, paper = 0, orientation = kOrientationPortrait;
  uint32_t defaultColor = kColorColor;
  if (!ReadText(key, "Port", info.port, name) || !ReadText(key, "Printer Driver", info.model, name) ||
      !ReadText(key, "Driver File", info.driverFile, name) ||
      !ReadDword(key, "Resolution", resolution, name) || !ReadDword(key, "Color Device", color, name) ||
      !ReadDword(key, "Default Paper", paper, name) || !ReadDword(key, "Default Color", defaultColor, name) || !ReadDword(key, "Orientation", orientation, name)) {
    return nullptr;
  }
  // Out-of-range numbers are taken as "not set" rather than trusted.
  info.resolution = (resolution > 0 && resolution <= 9600) ? static_cast<int32_t>(resolution) : 600;
  info.colorDevice = color != 0;
  // Any value other than 1 means colour, and any orientation other than 2 means portrait.
  info.defaultColor = defaultColor == kColorMonochrome ? kColorMonochrome : kColorColor;
  info.defaultPaper = static_cast<int32_t>(paper);
  info.orientation = orientation == kOrientationLandscape ? kOrientationLandscape : kOrientationPortrait;

  reg::RegKey papers;
  // A printer without a "Papers" sub-key opens with an empty paper list; any other error fails the
  // whole Open.
  r = papers.Open(key, "Papers", reg::RegAccess::Read);
  if (r == reg::kRegOk) {
    std::vector<reg::RegValue> values;
    r = papers.ListValues(values);
    if (r != reg::kRegOk) {
      SetLastGdiError("printer '" + std::string(name) + "': papers: " + reg::RegResultText(r));
      return nullptr;
    }
    for (const reg::RegValue& v : values) {
      // A value of another shape is not a paper; skip it rather than guess.
      if (v.type != reg::kRegBinary || v.data.size() != kPaperRecordSize) continue;
      PaperInfo p;
      p.keyword = v.name;
      p.id = ReadS32(v.data, 0);
      p.width = ReadS32(v.data, 4);
      p.height = ReadS32(v.data, 8);
      // Papers with a non-positive size are dropped.
      if (p.width <= 0 || p.height <= 0) continue;
      info.papers.push_back(std::move(p));
    }
  } else if (r != reg::kRegNotFound) {
    SetLastGdiError("printer '" + std::string(name) + "': papers: " + reg::RegResultText(r));
    return nullptr;
  }
  return std::make_unique<Printer>(std::move(info));
}

const PaperInfo* Printer::FindPaper(int32_t id) const {
  for (const PaperInfo& p : info_.papers)
    if (p.id == id) return &p;
  return nullptr;
}

DocumentSettings Printer::CurrentSettings() const {
  DocumentSettings s;
  s.deviceName = info_.name;
  s.fields = kFieldOrientation | kFieldPaperSize | kFieldResolution;
  s.orientation = info_.orientation;
  int32_t paper = info_.defaultPaper;
  // An unknown default paper falls back to the first listed paper; with no papers at all, the
  // stored id is kept.
  if (!FindPaper(paper) && !info_.papers.empty()) paper = info_.papers.front().id;
  s.paperSize = static_cast<int16_t>(paper);
  s.resolution = static_cast<int16_t>(info_.resolution);
  // The colour field is carried only on colour devices, which is what MergeSettings checks before
  // it accepts a colour.
  if (info_.colorDevice) {
    s.fields |= kFieldColor;
    s.color = info_.defaultColor;
  }
  return s;
}

bool Printer::MergeSettings(const DocumentSettings& in, DocumentSettings* out) const {
  if (!out) return false;
  // The result is built in a local and written last, so `out` may alias `in`.
  DocumentSettings merged = CurrentSettings();
  if ((in.fields & kFieldOrientation) &&
      (in.orientation == kOrientationPortrait || in.orientation == kOrientationLandscape))
    merged.orientation = in.orientation;
  // A paper id counts only if it is in this printer's list; otherwise the current paper stays.
  if ((in.fields & kFieldPaperSize) && FindPaper(in.paperSize)) merged.paperSize = in.paperSize;
  if ((in.fields & kFieldResolution) && in.resolution > 0) merged.resolution = in.resolution;
  if ((in.fields & kFieldColor) && (merged.fields & kFieldColor) &&
      (in.color == kColorMonochrome || in.color == kColorColor))
    merged.color = in.color;
  *out = std::move(merged);
  return true;
}

bool RegisterPrinter(const PrinterInfo& info) {
  // All writes below go through one transaction and are committed only if every step succeeded.
  reg::RegTransaction tx;
  if (tx.Begin() != reg::kRegOk) {
    SetLastGdiError("registry: " + reg::RegLastError());
    return false;
  }
  std::string path = std::string(kPrintersKey) + info.name;
  reg::RegKey key;
  // Each write runs only if the ones before it succeeded; the first failure stops the chain.
  bool ok = key.Create(path) == reg::kRegOk && key.SetString("Port", info.port) == reg::kRegOk &&
            key.SetString("Printer Driver", info.model) == reg::kRegOk &&
            key.SetString("Driver File", info.driverFile) == reg::kRegOk &&
            key.SetDword("Resolution", static_cast<uint32_t>(info.resolution)) == reg::kRegOk &&
            key.SetDword("Color Device", info.colorDevice ? 1 : 0) == reg::kRegOk &&
            key.SetDword("Default Paper", static_cast<uint32_t>(info.defaultPaper)) == reg::kRegOk &&
            key.SetDword("Orientation", static_cast<uint32_t>(info.orientation)) == reg::kRegOk &&
            key.SetDword("Default Color", static_cast<uint32_t>(info.defaultColor)) == reg::kRegOk;
  if (ok) {
    // The old "Papers" sub-key is removed so that papers no longer in the list disappear; its
    // result is ignored, since it may not exist.
    key.DeleteKey("Papers");  // a fresh list, in the given order
    reg::RegKey papers;
    ok = papers.Create(key, "Papers") == reg::kRegOk;
    for (size_t i = 0; ok && i < info.papers.size(); ++i) {
      const PaperInfo& p = info.papers[i];
      std::string data;
      AppendS32(data, p.id);
      AppendS32(data, p.width);
      AppendS32(data, p.height);
      ok = papers.SetBinary(p.keyword, data) == reg::kRegOk;
    }
  }
  // A failure anywhere skips the commit.
  if (!ok || tx.Commit() != reg::kRegOk) {
    SetLastGdiError("registry: cannot register printer '" + info.name + "': " + reg::RegLastError());
    return false;
  }
  return true;
}

}  // namespace platform::gdi
