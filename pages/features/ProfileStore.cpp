/*
 * Keeps declared printer-resident profiles as binary values in one registry key per kind under the
 * printer's key, one value per profile, named by its description. PackProfileEntry and
 * UnpackProfileEntry convert between ProfileEntry and a fixed-size byte layout. The find, list,
 * select and delete functions open the kind's key and walk its values with ForEachValue. A missing
 * key is created empty on read, so a new printer simply finds nothing. Stored list items carry the
 * kind's code as item data, which is how SelectStoredProfileItem tells them apart from PPD
 * choices.
 */
#include "pages/features/ProfileStore.h"

#include <algorithm>
#include <cstring>
#include <functional>

#include "model/PrinterKey.h"
#include "pages/features/StoredNameList.h"
#include "platform/registry/Registry.h"
#include "platform/text/Cp1252.h"

namespace features {
namespace {

namespace reg = platform::registry;

constexpr std::uint32_t kNameBufferBytes = 261;  // value names of up to 260 characters
constexpr std::size_t kRecordNameChars = 31;     // the record's name fields hold 31 characters

void PutText(ProfileBytes& bytes, std::size_t offset, std::size_t fieldBytes, std::string_view text) {
  // Copies at most fieldBytes - 1 characters and relies on the zeroed buffer for the terminator;
  // for example, a 70-character text in a 64-byte field keeps 63 characters.
  std::memcpy(bytes.data() + offset, text.data(), std::min(text.size(), fieldBytes - 1));
}

std::string TextAt(const std::uint8_t* data, std::size_t size, std::size_t offset, std::size_t fieldBytes) {
  if (offset >= size) return {};
  const char* p = reinterpret_cast<const char*>(data + offset);
  // Stops at the first zero or at the field's end, whichever comes first, and never reads past
  // size, so a short value gives a shorter or empty text.
  return std::string(p, strnlen(p, std::min(fieldBytes, size - offset)));
}

bool IsStoredCode(std::int32_t code) {
  return code == kStoredRgbSource || code == kStoredSimulation || code == kStoredColorSpace ||
         code == kStoredDestination;
}

// Opens the kind's key for reading. A missing key is created empty (nothing
// to find then): false. False as well when the key cannot be opened.
bool OpenExisting(const SettingsRecord& record, std::int32_t code, reg::RegKey& key) {
  std::string path = ProfileKeyPath(record, code);
  if (path.empty()) return false;
  reg::RegResult r = key.Open(path, reg::RegAccess::Read);
  if (r == reg::kRegNotFound) {
    // Created through a separate key object, so `key` stays unopened and the caller gets false.
    reg::RegKey created;
    created.Create(path, reg::RegAccess::Full);
    return false;
  }
  return r == reg::kRegOk;
}

// Calls `visit` with each value's name and data (at most one entry's bytes;
// longer values and longer names are skipped) in registry order until it
// returns true. True when it did.
bool ForEachValue(const reg::RegKey& key,
                  const std::function<bool(std::string_view name, const std::uint8_t* data, std::size_t size)>& visit) {
  for (std::uint32_t index = 0;; ++index) {
    char name[kNameBufferBytes];
    std::uint8_t data[kProfileEntrySize];
    // Both sizes are passed by pointer for EnumValue to fill in, so they are reset on every pass.
    std::uint32_t nameSize = sizeof name;
    std::uint32_t dataSize = sizeof data;
    reg::RegResult r = key.EnumValue(index, name, &nameSize, nullptr, data, &dataSize);
    if (r == reg::kRegNoMoreItems) return false;
    // A value or name too large for the buffers is skipped, and the index still moves on.
    if (r == reg::kRegMoreData) continue;
    if (r != reg::kRegOk) return false;  // the key went away
    // The name is taken with the length EnumValue reported, not up to a zero.
    if (visit(std::string_view(name, nameSize), data, dataSize)) return true;
  }
}

}  // namespace

ProfileBytes PackProfileEntry(const ProfileEntry& entry) {
  ProfileBytes bytes{};
  // A non-empty fileCopy marks a colour-space entry; its description then gets the short field.
  bool colorSpace = !entry.fileCopy.empty();
  PutText(bytes, 4, colorSpace ? kProfileShortDescriptionBytes : kProfileDescriptionBytes, entry.description);
  if (colorSpace) PutText(bytes, kProfileFileCopyOffset, kProfileFileCopyBytes, entry.fileCopy);
  PutText(bytes, kProfileFileOffset, kProfileFileBytes, entry.file);
  return bytes;
}

ProfileEntry UnpackProfileEntry(const std::uint8_t* data, std::size_t size, std::int32_t code) {
  ProfileEntry entry;
  entry.description = TextAt(data, size, 4, kProfileDescriptionBytes);
  // Only the colour-space kind has a file copy.
  if (code == kStoredColorSpace) entry.fileCopy = TextAt(data, size, kProfileFileCopyOffset, kProfileFileCopyBytes);
  entry.file = TextAt(data, size, kProfileFileOffset, kProfileFileBytes);
  return entry;
}

std::string ProfileKeyPath(const SettingsRecord& record, std::int32_t code) {
  // Any code other than the three named kinds, kStoredColorSpace included, maps to the CSA key.
  const char* sub = code == kStoredRgbSource     ? "\\Printer Resident\\RGB Source Profiles\\"
                    : code == kStoredSimulation  ? "\\Printer Resident\\Simulation Profiles\\"
                    : code == kStoredDestination ? "\\Printer Resident\\Destination Profiles\\"
                                                 : "\\Printer Resident\\CSA Profiles\\";
  return model::PrinterSubKey(record, sub);
}

// Returns nullptr for codes without a name field, and SelectStoredProfileName then skips the
// write.
const char* ProfileNameField(std::int32_t code) {
  switch (code) {
    case kStoredRgbSource: return "rgbSourceProfileName";
    case kStoredSimulation: return "simulationProfileName";
    case kStoredDestination: return "destinationProfileName";
    case kStoredColorSpace: return "csaProfileName";
    default: return nullptr;
  }
}

bool StoreProfile(const SettingsRecord& record, const ProfileEntry& entry, std::int32_t code) {
  std::string path = ProfileKeyPath(record, code);
  if (path.empty()) return false;
  reg::RegKey key;
  // Create opens the key or makes it, so the first profile of a kind also creates the key. A value
  // with the same description is replaced.
  if (key.Create(path, reg::RegAccess::Full) != reg::kRegOk) return false;
  ProfileBytes bytes = PackProfileEntry(entry);
  return key.SetValue(entry.description, reg::kRegBinary, bytes.data(), static_cast<std::uint32_t>(bytes.size())) ==
         reg::kRegOk;
}

bool FindStoredProfile(const SettingsRecord& record, std::string_view description, std::int32_t code,
                       ProfileEntry& entry) {
  reg::RegKey key;
  if (!OpenExisting(record, code, key)) return false;
  // Matches the unpacked description rather than the value name; for entries written by
  // StoreProfile the two are the same.
  return ForEachValue(key, [&](std::string_view, const std::uint8_t* data, std::size_t size) {
    ProfileEntry candidate = UnpackProfileEntry(data, size, code);
    if (candidate.description != description) return false;
    entry = std::move(candidate);
    return true;
  });
}

void ListStoredProfiles(const SettingsRecord& record, platform::ui::Control& list, std::int32_t code) {
  reg::RegKey key;
  if (!OpenExisting(record, code, key)) return;
  // Item data is the kind's code, or 0 for a code that is not a stored kind.
  std::uint32_t data = IsStoredCode(code) ? static_cast<std::uint32_t>(code) : 0;
  ForEachValue(key, [&](std::string_view name, const std::uint8_t*, std::size_t) {
    InsertStoredName(list, name, data);
    return false;
  });
}

bool SelectStoredProfileName(SettingsRecord& record, std::string_view text, std::int32_t code) {
  reg::RegKey key;
  if (!OpenExisting(record, code, key)) return false;
  return ForEachValue(key, [&](std::string_view name, const std::uint8_t*, std::size_t) {
    // An exact comparison with the value name.
    if (name != text) return false;
    if (const char* field = ProfileNameField(code)) record.SetText(field, name);
    return true;
  });
}

void DeleteStoredProfile(const SettingsRecord& record, platform::ui::Control& list, std::int32_t code) {
  int selected = list.GetCurSel();
  // Uses the selected item's text, or the typed text when nothing is selected.
  std::string text = selected >= 0 ? list.GetItemText(selected) : list.GetWindowText();
  std::string path = ProfileKeyPath(record, code);
  reg::RegKey key;
  // Create rather than Open, so a missing key does not stop the list item from being removed.
  if (!path.empty() && key.Create(path, reg::RegAccess::Full) == reg::kRegOk) {
    std::string valueName;
    bool found = ForEachValue(key, [&](std::string_view name, const std::uint8_t* data, std::size_t size) {
      if (UnpackProfileEntry(data, size, code).description != text) return false;
      valueName = name;
      return true;
    });
    // The value is found by its unpacked description and deleted by its own name.
    if (found) key.DeleteValue(valueName);
  }
  int index = FindExact(list, text);
  if (index >= 0) list.DeleteString(index);
  // The selection always moves to the first item afterwards.
  list.SetCurSel(0);
}

void SelectStoredProfileItem(platform::ui::Control& list, std::string_view name, std::int32_t code) {
  // Only the stored items count: a PPD choice that reads like the name is
  // another profile, and choosing it would change the code on OK.
  auto storedItem = [&](int i) { return static_cast<std::int32_t>(list.GetItemData(i)) == code; };
  int index = -1;
  for (int i = 0; i < list.GetCount() && index < 0; ++i)
    if (storedItem(i) && platform::text::EqualNoCase1252(list.GetItemText(i), name)) index = i;
  // The record's name fields hold 31 characters, so a name of exactly 31 may be a longer
  // description cut short. For example, a 40-character description stored as its first 31
  // characters selects the first stored item that starts with it, ignoring case.
  if (index < 0 && name.size() == kRecordNameChars) {
    for (int i = 0; i < list.GetCount(); ++i) {
      std::string text = list.GetItemText(i);
      if (storedItem(i) && text.size() > name.size() &&
          platform::text::EqualNoCase1252(std::string_view(text).substr(0, name.size()), name)) {
        index = i;
        break;
      }
    }
  }
  // With no match, index stays -1 and the selection is cleared.
  list.SetCurSel(index);
}

}  // namespace features
