#include "model/WatermarkProfile.h"

#include <algorithm>
#include <cstring>
#include <span>

#include "model/CodeTables.h"
#include "model/PrinterKey.h"
#include "platform/registry/Registry.h"

namespace model {
namespace {

namespace reg = platform::registry;

constexpr const char* kProfilesSubKey = "\\Watermark Profiles";
constexpr std::uint32_t kMaxListedBytes = 260;   // longest name or data the list reads

}  // namespace

bool IsPredefinedWatermark(std::string_view name) {
  return CodeTable::CodeOf(WatermarkTextTable, std::string(name).c_str()) != 0;
}

void SetWatermarkDefaults(SettingsRecord& record, int editMode) {
  record.SetText("watermarkFont", kDefaultWatermarkFont);
  record.SetInt("watermarkStyle", 0);
  record.SetInt("watermarkSize", 72);
  record.SetInt("watermarkIntensity", 50);
  record.SetInt("watermarkAngle", 45);
  record.SetInt("watermarkPositionMode", 0);
  record.SetInt("watermarkOffsetX", 0);
  record.SetInt("watermarkOffsetY", 0);
  record.SetInt("watermarkColor", 0);
  record.SetInt("watermarkBackground", 1);
  record.SetInt("watermarkOutline", 0);
  const std::string name = record.GetText("watermarkName");
  if (editMode == 2 && IsPredefinedWatermark(name))
    record.SetText("watermarkText", name);
  else
    record.SetText("watermarkText", kNewWatermarkText);
}

WatermarkProfile TakeWatermarkProfile(const SettingsRecord& record) {
  WatermarkProfile profile;
  std::memcpy(profile.data(), record.Data() + kWatermarkProfileOffset, kWatermarkProfileSize);
  return profile;
}

void ApplyWatermarkProfile(SettingsRecord& record, const WatermarkProfile& profile) {
  std::memcpy(record.Data() + kWatermarkProfileOffset, profile.data(), kWatermarkProfileSize);
}

std::string WatermarkProfileKey(std::string_view printerName) { return PrinterSubKey(printerName, kProfilesSubKey); }

namespace {

// Opens the printer's profile key for reading, or with `create` creates it
// for writing. False when it cannot, or when the printer name names no key
// of its own (empty, or holding a backslash).
bool OpenProfileKey(reg::RegKey& key, const SettingsRecord& record, bool create) {
  const std::string path = WatermarkProfileKey(record.GetText("printerName"));
  if (path.empty()) return false;
  return (create ? key.Create(path) : key.Open(path, reg::RegAccess::Read)) == reg::kRegOk;
}

}  // namespace

bool LoadWatermarkProfile(SettingsRecord& record, int editMode) {
  // Reading needs no write access and creates nothing: a printer without the
  // key simply has no stored profiles.
  reg::RegKey key;
  std::uint32_t type = 0;
  std::string data;
  if (!OpenProfileKey(key, record, false) ||
      key.QueryValue(record.GetText("watermarkName"), type, data, kWatermarkProfileSize) != reg::kRegOk) {
    SetWatermarkDefaults(record, editMode);
    return false;
  }
  // Profiles are written whole; a shorter one (written by someone else)
  // keeps the defaults in the fields it does not reach.
  if (data.size() < kWatermarkProfileSize) SetWatermarkDefaults(record, editMode);
  std::memcpy(record.Data() + kWatermarkProfileOffset, data.data(), data.size());
  // A value written by another program may fill a text field to its last
  // byte; the record's texts always end inside their fields, as the driver
  // reads them.
  for (const char* field : {"watermarkName", "watermarkText", "watermarkFont"}) {
    std::span<std::uint8_t> bytes = record.Bytes(field);
    if (!std::memchr(bytes.data(), 0, bytes.size())) bytes.back() = 0;
  }
  return true;
}

void SaveWatermarkProfile(const SettingsRecord& record) {
  const std::string name = record.GetText("watermarkName");
  if (name.empty()) return;
  reg::RegKey key;
  if (!OpenProfileKey(key, record, true)) return;
  const WatermarkProfile profile = TakeWatermarkProfile(record);
  key.SetBinary(name, std::string_view(reinterpret_cast<const char*>(profile.data()), profile.size()));
}

bool DeleteWatermarkProfile(const SettingsRecord& record) {
  reg::RegKey key;
  if (!OpenProfileKey(key, record, true)) return false;
  return key.DeleteValue(record.GetText("watermarkName")) == reg::kRegOk;
}

std::vector<std::string> StoredWatermarkNames(const SettingsRecord& record) {
  std::vector<std::string> names;
  reg::RegKey key;
  if (!OpenProfileKey(key, record, false)) return names;
  char name[kMaxListedBytes + 1];
  std::uint8_t data[kMaxListedBytes];
  for (std::uint32_t index = 0;; ++index) {
    std::uint32_t nameSize = sizeof name;
    std::uint32_t dataSize = sizeof data;
    std::uint32_t type = 0;
    reg::RegResult result = key.EnumValue(index, name, &nameSize, &type, data, &dataSize);
    if (result == reg::kRegMoreData) continue;  // too long to be a profile: skipped
    if (result != reg::kRegOk) break;           // no more values, or the key went bad
    std::string_view text(name, nameSize);
    if (text.empty()) continue;  // the key's default value names no profile
    names.emplace_back(text);
  }
  return names;
}

}  // namespace model
