// Printers known to the spooler: their paper lists and document settings.
//
// A printer is registered in the registry below
// "System\CurrentControlSet\Control\Print\Printers\<NAME>" (psdriver printer
// add writes it): "Port", "Printer Driver", "Driver File" (REG_SZ),
// "Resolution", "Color Device", "Default Paper", "Orientation" (REG_DWORD),
// and the sub-key "Papers" with one 12-byte REG_BINARY value per paper, in
// order, named by the PPD keyword: s32 paper id, s32 width, s32 height, in
// tenths of a millimetre, little-endian. An optional "Default Color"
// (REG_DWORD 1 monochrome, 2 colour) holds a colour printer's current colour
// setting; without it a colour printer prints in colour.
//
// DocumentSettings stands in for the platform's device-mode record: it says
// which fields it carries and their values. MergeSettings combines a caller's
// settings with the printer's current ones as the platform does: fields the
// input carries and the printer accepts win, everything else comes from the
// printer.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform::gdi {

// One paper of a printer's paper list.
struct PaperInfo {
  std::string keyword;  // PPD keyword ("A4"), Windows-1252
  int32_t id = 0;       // paper id (the paper size code of the settings)
  int32_t width = 0;    // tenths of a millimetre, portrait
  int32_t height = 0;   // tenths of a millimetre, portrait
};

// Which fields a DocumentSettings carries.
enum SettingsField : uint32_t {
  kFieldOrientation = 0x0001,
  kFieldPaperSize = 0x0002,
  kFieldResolution = 0x0400,
  kFieldColor = 0x0800,
};

constexpr int16_t kOrientationPortrait = 1;
constexpr int16_t kOrientationLandscape = 2;
constexpr int16_t kColorMonochrome = 1;
constexpr int16_t kColorColor = 2;

// The device-mode stand-in.
struct DocumentSettings {
  std::string deviceName;   // printer name, Windows-1252
  uint32_t fields = 0;      // SettingsField bits of the fields carried
  int16_t orientation = kOrientationPortrait;  // 1 portrait, 2 landscape
  int16_t paperSize = 0;    // paper id of the paper list
  int16_t resolution = 0;   // dots per inch
  int16_t color = kColorMonochrome;            // 1 monochrome, 2 colour
};

// A printer as the spooler knows it.
struct PrinterInfo {
  std::string name;          // printer name, Windows-1252
  std::string port;          // "Port"
  std::string model;         // "Printer Driver"
  std::string driverFile;    // "Driver File"
  int32_t resolution = 600;  // "Resolution", dots per inch
  bool colorDevice = false;  // "Color Device"
  int16_t defaultColor = kColorColor;  // "Default Color", used on colour printers
  int32_t defaultPaper = 0;  // "Default Paper", a paper id
  int16_t orientation = kOrientationPortrait;  // "Orientation"
  std::vector<PaperInfo> papers;  // "Papers", in order
};

// Root of the printers' keys.
inline constexpr std::string_view kPrintersKey = "System\\CurrentControlSet\\Control\\Print\\Printers\\";

// An open printer.
class Printer {
 public:
  explicit Printer(PrinterInfo info) : info_(std::move(info)) {}

  // Opens the printer registered under `name`. Null when the registry has no
  // such printer or its data cannot be read (LastGdiError() says why;
  // RegistryFailed() tells the registry's own failure from a missing or
  // malformed printer).
  static std::unique_ptr<Printer> Open(std::string_view name);
  // True when the last Open of this thread failed because the registry
  // itself could not be used.
  static bool RegistryFailed();

  const PrinterInfo& Info() const { return info_; }
  const std::vector<PaperInfo>& Papers() const { return info_.papers; }

  // The printer's current settings: orientation, paper, resolution, and the
  // colour field (its "Default Color") when the printer prints in colour.
  DocumentSettings CurrentSettings() const;

  // Combines `in` with the current settings into `out` (which may be `in`):
  // each field `in` carries replaces the current one when it is valid for
  // this printer (a known paper id, orientation 1 or 2, colour 1 or 2 on a
  // colour printer, a positive resolution). Returns false only when `out` is
  // null.
  bool MergeSettings(const DocumentSettings& in, DocumentSettings* out) const;

  // The paper with this id, or null.
  const PaperInfo* FindPaper(int32_t id) const;

 private:
  PrinterInfo info_;
};

// Writes a printer into the registry in the layout above (used by tests and
// by the tools that register printers). Returns false on a registry error.
bool RegisterPrinter(const PrinterInfo& info);

// A readable text for the last failure of this layer on this thread.
std::string LastGdiError();
void SetLastGdiError(std::string text);

}  // namespace platform::gdi
