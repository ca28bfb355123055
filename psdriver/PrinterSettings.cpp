// The record psdriver sends for a registered printer: the one kept from the
// last OK, or the first one built from the defaults, the PPD and the
// printer's registration.
#include "psdriver/PrinterSettings.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string_view>

#include "model/CodeTables.h"
#include "model/PpdPath.h"
#include "model/PrinterKey.h"
#include "model/SettingsReset.h"
#include "platform/registry/Registry.h"
#include "platform/text/Cp1252.h"
#include "ppd/PpdCompiler.h"
#include "ppd/PpdImage.h"
#include "psdriver/PrinterRegistry.h"

namespace psdriver {
namespace {

namespace reg = platform::registry;

// Opens the printer's key, or the key `subKey` below it ("\\NAME" or empty).
// A printer name that names no key of its own (empty, or holding a
// backslash) opens nothing.
reg::RegResult OpenPrinterKey(reg::RegKey& key, const std::string& printerName, std::string_view subKey,
                              reg::RegAccess access) {
  const std::string path = model::PrinterSubKey(printerName, subKey);
  if (path.empty()) return reg::kRegNotFound;
  return key.Open(path, access);
}

std::int32_t Le32(std::string_view bytes, std::size_t at) {
  std::uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<std::uint8_t>(bytes[at + i]);
  return static_cast<std::int32_t>(v);
}

// Tenths of a millimetre from 24.8 fixed-point points, kept within a s16.
int FixedPointsToTenthMm(std::uint32_t fixed) {
  double tenths = std::lround(fixed / 256.0 * 254.0 / 72.0);
  return static_cast<int>(std::clamp(tenths, 0.0, 32767.0));
}

// The custom paper limits: the PPD's ParamCustomPageSize ranges for width and
// height, the maximum also bounded by MaxMediaWidth / MaxMediaHeight.
void StoreCustomLimits(const ppd::PpdDatabase& db, SettingsRecord& record) {
  if (!db.customPageSize) return;
  struct Limit {
    const ppd::PpdCustomParam& param;
    std::uint32_t maxMedia;
    const char* minField;
    const char* maxField;
  } limits[] = {{db.customParams[0], db.maxMediaWidth, "customMinWidth", "customMaxWidth"},
                {db.customParams[1], db.maxMediaHeight, "customMinHeight", "customMaxHeight"}};
  for (const Limit& l : limits) {
    if (!l.param.order) continue;  // not declared
    std::uint32_t maximum = l.maxMedia ? std::min(l.param.maximum, l.maxMedia) : l.param.maximum;
    record.SetInt(l.minField, FixedPointsToTenthMm(std::min(l.param.minimum, maximum)));
    record.SetInt(l.maxField, FixedPointsToTenthMm(maximum));
  }
}

// The registered default paper, orientation and resolution; the custom size
// starts as the default paper, within the custom limits.
void StoreRegistration(const reg::RegKey& printer, SettingsRecord& record) {
  std::uint32_t value = 0;
  std::int32_t paper = 0;
  if (printer.QueryDword("Default Paper", value) == reg::kRegOk) {
    paper = static_cast<std::int32_t>(value);
    // Ids of sizes the table lacks are the printer's own; the record keeps
    // only table codes.
    if (model::CodeTable::NameOf(model::PaperSizeTable, paper)) record.SetInt("paperSize", paper);
  }
  if (printer.QueryDword("Orientation", value) == reg::kRegOk && (value == 1 || value == 2 || value == 270)) {
    record.SetInt("orientation", value);
  }
  if (printer.QueryDword("Resolution", value) == reg::kRegOk) {
    const std::string keyword = std::to_string(value) + "dpi";
    if (std::int32_t code = model::CodeTable::CodeOf(model::ResolutionTable, keyword.c_str())) {
      record.SetInt("resolutionCode", code);
      record.SetInt("resolutionDpi", SettingsRecord::DpiForCode(code));
    }
  }

  reg::RegKey papers;
  std::vector<reg::RegValue> values;
  if (papers.Open(printer, "Papers", reg::RegAccess::Read) != reg::kRegOk || papers.ListValues(values) != reg::kRegOk) {
    return;
  }
  for (const reg::RegValue& v : values) {
    if (v.type != reg::kRegBinary || v.data.size() != 12 || Le32(v.data, 0) != paper) continue;
    auto within = [&](std::int32_t tenths, const char* minField, const char* maxField) {
      std::int64_t lo = record.GetInt(minField), hi = record.GetInt(maxField);
      if (lo > 0 && hi >= lo) tenths = static_cast<std::int32_t>(std::clamp<std::int64_t>(tenths, lo, hi));
      return tenths / 10.0f;
    };
    record.SetFloat("customWidth", within(Le32(v.data, 4), "customMinWidth", "customMaxWidth"));
    record.SetFloat("customHeight", within(Le32(v.data, 8), "customMinHeight", "customMaxHeight"));
    record.SetInt("customUnit", 1);  // millimetres
    record.SetFeedDirection(9);      // short edge first, as the sheets of the paper list feed
    break;
  }
}

}  // namespace

void BuildFirstPrinterRecord(const std::string& printerName, const std::string& driverFilePath,
                             SettingsRecord& record, std::string& warning) {
  warning.clear();
  const std::string ppdPath = platform::text::Cp1252ToUtf8(model::PpdPathFor(driverFilePath));
  ppd::PpdDatabase* db = ppdPath.empty() ? nullptr : ppd::PpdCompiler::Build(ppdPath.c_str());
  if (!db) warning = "the printer's PPD " + ppdPath + " does not compile; its defaults are not in the record";
  model::ResetSettingsRecord(record, db);
  if (db) {
    record.SetInt("colorDevice", db->colorDevice ? 1 : 0);
    StoreCustomLimits(*db, record);
    ppd::PpdImage::Free(db);
  }
  reg::RegKey printer;
  if (OpenPrinterKey(printer, printerName, "", reg::RegAccess::Read) == reg::kRegOk) StoreRegistration(printer, record);
}

bool ReadKeptPrinterRecord(const std::string& printerName, SettingsRecord& record, std::string& warning) {
  warning.clear();
  reg::RegKey data;
  if (OpenPrinterKey(data, printerName, std::string("\\") + kPrinterDriverDataKey, reg::RegAccess::Read) !=
      reg::kRegOk) {
    return false;
  }
  std::uint32_t type = 0;
  std::string bytes;
  reg::RegResult r = data.QueryValue(kKeptSettingsValue, type, bytes, SettingsRecord::kStorageSize);
  if (r == reg::kRegNotFound) return false;
  if (r != reg::kRegOk || type != reg::kRegBinary || bytes.size() != SettingsRecord::kStorageSize) {
    warning = std::string("the kept settings \"") + kKeptSettingsValue + "\" of the printer are not a " +
              std::to_string(SettingsRecord::kStorageSize) + "-byte record; starting from the defaults";
    return false;
  }
  record.Load(reinterpret_cast<const std::uint8_t*>(bytes.data()));
  return true;
}

bool KeepPrinterRecord(const std::string& printerName, const SettingsRecord& record, std::string& error) {
  reg::RegKey printer, data;
  reg::RegResult r = OpenPrinterKey(printer, printerName, "", reg::RegAccess::Full);
  if (r == reg::kRegOk) r = data.Create(printer, kPrinterDriverDataKey);
  if (r == reg::kRegOk) {
    r = data.SetBinary(kKeptSettingsValue, std::string_view(reinterpret_cast<const char*>(record.Data()),
                                                            SettingsRecord::kStorageSize));
  }
  if (r != reg::kRegOk) {
    error = "cannot keep the printer's settings: " + reg::RegResultText(r);
    return false;
  }
  return true;
}

}  // namespace psdriver
