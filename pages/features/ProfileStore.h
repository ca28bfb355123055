// The profile store: printer-resident ICC profiles that the user declared
// (RGB source, simulation, destination) and loaded colour-space files, kept
// as 360-byte values below the printer's "Printer Resident" key, one sub-key
// per kind, each value named by the profile's description.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "link/SettingsRecord.h"
#include "platform/ui/Window.h"

namespace features {

// Stored-profile codes: a record field holding one of them means the stored
// profile named in the field's name field.
constexpr std::int32_t kStoredRgbSource = 108;
constexpr std::int32_t kStoredSimulation = 119;
constexpr std::int32_t kStoredColorSpace = 131;
constexpr std::int32_t kStoredDestination = 138;

// A stored profile. Layout of the value (360 bytes):
//   0   u32        reserved, 0
//   4   char[96]   description, NUL-terminated (the value's name)
//   68  char[32]   colour-space files only: the file name again (the
//                  description field is then at most 63 characters)
//   100 char[260]  file: the profile's 8.3 name in the printer, or the full
//                  path of a loaded colour-space file
constexpr std::size_t kProfileEntrySize = 360;
constexpr std::size_t kProfileDescriptionBytes = 96;
constexpr std::size_t kProfileShortDescriptionBytes = 64;
constexpr std::size_t kProfileFileCopyOffset = 68;
constexpr std::size_t kProfileFileCopyBytes = 32;
constexpr std::size_t kProfileFileOffset = 100;
constexpr std::size_t kProfileFileBytes = 260;
using ProfileBytes = std::array<std::uint8_t, kProfileEntrySize>;

struct ProfileEntry {
  std::string description;  // offset 4
  std::string fileCopy;     // offset 68; empty for declared ICC profiles (nothing written there)
  std::string file;         // offset 100
};

// Packs an entry; each text is cut to its field (one byte kept for the NUL;
// with a fileCopy the description is cut to 63 characters).
ProfileBytes PackProfileEntry(const ProfileEntry& entry);
// Reads an entry back from `size` bytes (missing bytes read as 0); fileCopy
// is read only from colour-space entries (`code` 131).
ProfileEntry UnpackProfileEntry(const std::uint8_t* data, std::size_t size, std::int32_t code);

// The sub-key path of a kind: 108 RGB source, 119 simulation, 138
// destination, 131 and any other code colour space. Empty when the printer
// name cannot name a key.
std::string ProfileKeyPath(const SettingsRecord& record, std::int32_t code);

// The record's name field of a stored-profile code, or null for other codes.
const char* ProfileNameField(std::int32_t code);

// Writes the entry as the value named by its description (creating the key
// when missing). False when the key cannot be opened or the write fails.
bool StoreProfile(const SettingsRecord& record, const ProfileEntry& entry, std::int32_t code);

// The entry whose description (offset 4) equals `description` byte for byte.
bool FindStoredProfile(const SettingsRecord& record, std::string_view description, std::int32_t code,
                       ProfileEntry& entry);

// Inserts every value name of the kind's key into `list` among its stored
// names (sorted, after the PPD choices), item data = the code for the four
// stored-profile codes, 0 for any other.
void ListStoredProfiles(const SettingsRecord& record, platform::ui::Control& list, std::int32_t code);

// When a value of the kind is named exactly `text`, copies the name (at most
// 31 characters) into the code's name field and returns true.
bool SelectStoredProfileName(SettingsRecord& record, std::string_view text, std::int32_t code);

// Deletes the profile named by the list's text (the selected item's text, or
// the typed text without a selection): the value whose description equals
// it; then removes the item with exactly that text from the list and selects
// the list's first item.
void DeleteStoredProfile(const SettingsRecord& record, platform::ui::Control& list, std::int32_t code);

// Selects in `list` the stored profile the record's name field names: the
// item with the stored code whose whole text equals `name` without regard to
// case (a PPD choice of the same text is not chosen); failing that,
// when `name` fills the 31 characters of the field (it may have been cut on
// the way in), the first item with the stored code whose text begins with
// it. No selection when neither exists.
void SelectStoredProfileItem(platform::ui::Control& list, std::string_view name, std::int32_t code);

}  // namespace features
