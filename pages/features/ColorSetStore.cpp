/*
 * Converts the colour settings between the shared record and a fixed-size binary set, and keeps
 * such sets as binary registry values under the printer's "Color Profiles" key. A set holds the
 * name bytes first, then thirteen little-endian 16-bit words starting at offset 160, listed in
 * kSetWords. Predefined sets are not stored: they are built from the PPD's CustomColor options.
 * The dialog uses Pack and ColorSetUnchanged to detect changes made by hand, and Load, Store and
 * Delete to work with the registry.
 */
#include "pages/features/ColorSetStore.h"

#include <algorithm>
#include <cstring>

#include "model/CodeTables.h"
#include "app/OptionCombo.h"
#include "model/PrinterKey.h"
#include "pages/features/StoredNameList.h"
#include "platform/registry/Registry.h"

namespace features {
namespace {

namespace reg = platform::registry;
using model::CodeTable;

// The thirteen words of a stored set: offset in the set, record field, signed.
struct SetWord {
  std::size_t offset;
  const char* field;
  bool isSigned;
};
// Signed words are read back through int16, so a code of -1 survives the round trip as 0xFFFF.
// Unsigned words, such as the flags, come back as 0 to 65535.
constexpr SetWord kSetWords[] = {
    {160, "colorSetCode", true},     {162, "colorSetSpare", false},   {164, "colorSeparations", false},
    {166, "iccMatching", false},     {168, "crdMatching", false},     {170, "rgbSource", true},
    {172, "colorSimulation", true},  {174, "destinationProfile", true}, {176, "crdDefault", true},
    {178, "crdImages", true},        {180, "crdText", true},          {182, "crdGraphics", true},
    {184, "crdColorSpace", true},
};
constexpr std::size_t kSpareOffset = 162;
constexpr std::size_t kReadBufferBytes = 189;  // one byte more than a set: a longer value is refused
constexpr std::uint32_t kNameBufferBytes = 261; // value names of up to 260 characters
constexpr int kAutoDestination = 137;
constexpr std::int32_t kGreyCode = 3;      // "GrayCustomColor"
constexpr std::int32_t kAllBlackCode = 6;  // "AllBlackCustomColor"

std::uint16_t WordAt(const ColorSetRecord& set, std::size_t offset) {
  // Words are little-endian: the bytes 0x34 and 0x12 read as 0x1234.
  return static_cast<std::uint16_t>(set[offset] | (set[offset + 1] << 8));
}

void PutWord(ColorSetRecord& set, std::size_t offset, std::uint16_t value) {
  set[offset] = static_cast<std::uint8_t>(value & 0xFF);
  set[offset + 1] = static_cast<std::uint8_t>(value >> 8);
}

// The stored set `name` under the open "Color Profiles" key. False for a
// missing value, one longer than 189 bytes or shorter than a whole set (it
// would apply words that were never stored).
bool QueryStoredSet(reg::RegKey& key, std::string_view name, ColorSetRecord& set) {
  std::uint8_t buffer[kReadBufferBytes] = {};
  std::uint32_t size = sizeof buffer;
  if (key.QueryValue(name, nullptr, buffer, &size) != reg::kRegOk) return false;
  // A shorter value would leave the tail of the set as it was. Only the first kColorSetRecordSize
  // bytes are copied, even when the value is longer.
  if (size < kColorSetRecordSize) return false;
  std::memcpy(set.data(), buffer, kColorSetRecordSize);
  return true;
}

// The match is exact and case-sensitive: only "True" gives 1, and anything else, including an
// empty value, gives 0.
bool IsTrue(const char* value) { return std::strcmp(value, "True") == 0; }

// Sets the record field that a predefined set's option keyword names.
void ApplySetting(SettingsRecord& record, const char* keyword, const char* value) {
  struct Coded {
    const char* keyword;
    const char* field;
    const CodeTable* table;
  };
  static const Coded kCoded[] = {
      {"CRDImage", "crdImages", &model::ColorRenderDictTable},
      {"CRDText", "crdText", &model::ColorRenderDictTable},
      {"CRDGraphics", "crdGraphics", &model::ColorRenderDictTable},
      {"CSA", "crdColorSpace", &model::CrdColorSpaceTable},
      {"RGBSource", "rgbSource", &model::RgbSourceTable},
      {"Simulation", "colorSimulation", &model::ColorSimulationTable},
  };
  struct Flag {
    const char* keyword;
    const char* field;
  };
  static const Flag kFlags[] = {
      {"CRDMatch", "crdMatching"}, {"CMMmatch", "iccMatching"}, {"ColorSeps", "colorSeparations"}};

  // Colormodel is tested first and gives 1 for "Gray" and 2 otherwise. The first table that
  // matches the keyword wins, and unknown keywords change nothing.
  if (std::strcmp(keyword, "Colormodel") == 0) {
    record.SetInt("colorModel", std::strcmp(value, "Gray") == 0 ? 1 : 2);
    return;
  }
  for (const Flag& f : kFlags)
    if (std::strcmp(keyword, f.keyword) == 0) {
      record.SetInt(f.field, IsTrue(value) ? 1 : 0);
      return;
    }
  for (const Coded& c : kCoded)
    if (std::strcmp(keyword, c.keyword) == 0) {
      record.SetInt(c.field, CodeTable::CodeOf(*c.table, value));
      return;
    }
}

}  // namespace

// An empty path means no printer key can be built, and every registry function here then fails or
// returns false.
std::string ColorSetKeyPath(const SettingsRecord& record) { return model::PrinterSubKey(record, "\\Color Profiles\\"); }

bool IsGreyColorSetCode(std::int32_t code) { return code == kGreyCode || code == kAllBlackCode; }

bool IsGreyColorSet(const SettingsRecord& record, std::int32_t code, std::string_view name) {
  // A predefined or other nonzero code decides at once. Code 0 reads the stored set and checks its
  // own code word.
  if (code != 0) return IsGreyColorSetCode(code);
  const std::string path = ColorSetKeyPath(record);
  reg::RegKey key;
  if (path.empty() || key.Open(path, reg::RegAccess::Read) != reg::kRegOk) return false;
  ColorSetRecord set;
  return QueryStoredSet(key, name, set) && IsGreyColorSetCode(static_cast<std::int16_t>(WordAt(set, 160)));
}

bool IsPredefinedColorSetCode(std::int32_t code) { return CodeTable::NameOf(model::CustomColorTable, code) != nullptr; }

ColorSetRecord PackColorSetRecord(const SettingsRecord& record) {
  ColorSetRecord set{};
  std::string name = record.GetText("colorSetName");
  // At most kColorSetNameBytes - 1 bytes are copied into a zeroed buffer, so the name always ends
  // with a zero byte.
  std::memcpy(set.data(), name.data(), std::min(name.size(), kColorSetNameBytes - 1));
  // Values are cut to 16 bits: -1 is stored as 0xFFFF, and 70000 is stored as 4464.
  for (const SetWord& w : kSetWords) PutWord(set, w.offset, static_cast<std::uint16_t>(record.GetInt(w.field)));
  return set;
}

void ApplyColorSetRecord(SettingsRecord& record, const ColorSetRecord& set) {
  const char* name = reinterpret_cast<const char*>(set.data());
  // strnlen stops at the name field's end even if no zero byte is found.
  record.SetText("colorSetName", std::string_view(name, strnlen(name, kColorSetNameBytes)));
  for (const SetWord& w : kSetWords) {
    std::uint16_t word = WordAt(set, w.offset);
    record.SetInt(w.field, w.isSigned ? static_cast<std::int16_t>(word) : word);
  }
}

bool LoadColorSet(SettingsRecord& record) {
  std::string path = ColorSetKeyPath(record);
  if (path.empty()) return false;
  reg::RegKey key;
  // Create opens the key, or makes it if it is missing, so the first load on a printer also
  // creates its key.
  if (key.Create(path, reg::RegAccess::Full) != reg::kRegOk) return false;
  ColorSetRecord set;
  if (!QueryStoredSet(key, record.GetText("colorSetName"), set)) return false;
  ApplyColorSetRecord(record, set);
  // The set's own code word is overwritten with 0, so the record afterwards names the stored set,
  // not a predefined one.
  record.SetInt("colorSetCode", 0);
  return true;
}

bool ApplyPredefinedColorSet(SettingsRecord& record, const ppd::PpdDatabase* database) {
  const char* name = CodeTable::NameOf(model::CustomColorTable, static_cast<std::int32_t>(record.GetInt("colorSetCode")));
  if (!name || !database) return false;
  const ppd::PpdOption* option = nullptr;
  if (!database->FindOptions("CustomColor", &option)) return false;
  for (; option; option = database->NextOption(option)) {
    const char* keyword = database->Text(option->keyword);
    if (keyword && std::strcmp(keyword, name) == 0) break;
  }
  if (!option) return false;
  const ppd::PpdOption* setting = nullptr;
  // The matched option's keyword names a second option group, which lists the set's keyword and
  // value pairs.
  if (!database->FindOptions(database->Text(option->keyword), &setting)) return false;

  // This is set before the settings are applied, so it stays unless the PPD settings themselves
  // change it.
  record.SetInt("destinationProfile", kAutoDestination);
  for (; setting; setting = database->NextOption(setting)) {
    const char* keyword = database->Text(setting->keyword);
    const char* value = database->Text(setting->invocation);
    // A missing invocation is passed as "", which for a flag means 0.
    if (keyword) ApplySetting(record, keyword, value ? value : "");
  }
  return true;
}

void FillColorSetList(platform::ui::Control& list, const SettingsRecord& record, const ppd::PpdDatabase* database) {
  list.ResetContent();
  // The PPD's predefined sets go in first, each with its code as item data. Stored names from the
  // registry are inserted after them.
  KeepPpdOrder(list);
  app::OptionCombo combo(list);
  combo.FillFromFeature(database, "CustomColor", model::CustomColorTable, 0);

  std::string path = ColorSetKeyPath(record);
  reg::RegKey key;
  if (!path.empty() && key.Create(path, reg::RegAccess::Full) == reg::kRegOk) {
    for (std::uint32_t index = 0;; ++index) {
      char name[kNameBufferBytes];
      std::uint32_t nameSize = sizeof name;
      reg::RegResult r = key.EnumValue(index, name, &nameSize, nullptr, nullptr, nullptr);
      if (r == reg::kRegNoMoreItems) break;
      // The name buffer holds 260 characters plus the terminator, so a longer name gives
      // kRegMoreData and is skipped.
      if (r == reg::kRegMoreData) continue;  // a name too long for the list is skipped
      if (r != reg::kRegOk) break;           // the key went away: no further value can be read
      InsertStoredName(list, std::string_view(name, nameSize), 0);
    }
  }

  std::int32_t code = static_cast<std::int32_t>(record.GetInt("colorSetCode"));
  if (code != 0) {
    combo.SelectCode(code);
  } else {
    // If no item has the stored name, the index is -1 and the selection is cleared.
    list.SetCurSel(list.FindStringExact(-1, record.GetText("colorSetName")));
  }
}

bool StoreColorSet(const SettingsRecord& record, std::string_view name, const ColorSetRecord& set) {
  std::string path = ColorSetKeyPath(record);
  if (path.empty()) return false;
  reg::RegKey key;
  if (key.Create(path, reg::RegAccess::Full) != reg::kRegOk) return false;
  // The whole fixed-size set is written as one binary value, replacing any value with the same
  // name.
  return key.SetValue(name, reg::kRegBinary, set.data(), static_cast<std::uint32_t>(set.size())) == reg::kRegOk;
}

bool DeleteColorSet(const SettingsRecord& record, std::string_view name) {
  std::string path = ColorSetKeyPath(record);
  if (path.empty()) return false;
  reg::RegKey key;
  if (key.Create(path, reg::RegAccess::Full) != reg::kRegOk) return false;
  // A name that is not stored gives false, so the caller keeps its list item.
  return key.DeleteValue(name) == reg::kRegOk;
}

bool ColorSetUnchanged(const ColorSetRecord& a, const ColorSetRecord& b) {
  if (std::memcmp(a.data(), b.data(), kColorSetNameBytes) != 0) return false;
  for (const SetWord& w : kSetWords)
    if (w.offset != kSpareOffset && WordAt(a, w.offset) != WordAt(b, w.offset)) return false;
  return true;
}

}  // namespace features
