// Colour sets: named bundles of the record's thirteen colour words. A set is
// either predefined by the printer's PPD (an option of the feature
// "CustomColor" whose settings are the options of the feature of the same
// keyword) or stored by the user under a name, as one 188-byte value below
// the printer's "Color Profiles" key.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "link/SettingsRecord.h"
#include "platform/ui/Window.h"
#include "ppd/PpdDatabase.h"

namespace features {

// A stored set, as the registry holds it (all words little-endian):
//   0  char[160]  set name, NUL-terminated, rest 0
//   160 s16 colorSetCode        162 u16 colorSetSpare
//   164 u16 colorSeparations    166 u16 iccMatching       168 u16 crdMatching
//   170 s16 rgbSource           172 s16 colorSimulation   174 s16 destinationProfile
//   176 s16 crdDefault          178 s16 crdImages         180 s16 crdText
//   182 s16 crdGraphics         184 s16 crdColorSpace     186 2 bytes padding, 0
constexpr std::size_t kColorSetRecordSize = 188;
constexpr std::size_t kColorSetNameBytes = 160;
using ColorSetRecord = std::array<std::uint8_t, kColorSetRecordSize>;

// Name of the set that OK writes when the settings were changed by hand.
inline constexpr const char* kUserColorSetName = "Benutzer";

// "...\Printers\<printerName>\Color Profiles\"; empty when the printer name
// cannot name a key (see PrinterSubKey).
std::string ColorSetKeyPath(const SettingsRecord& record);

// The set built from the record: the name from colorSetName, the thirteen words.
ColorSetRecord PackColorSetRecord(const SettingsRecord& record);

// Copies the set's name (at most 31 characters, the rest is cut) into
// colorSetName and its thirteen words into the record.
void ApplyColorSetRecord(SettingsRecord& record, const ColorSetRecord& set);

// Reads the stored set named by colorSetName. On success applies it, sets
// colorSetCode to 0 (whatever code the set holds) and returns true. A missing
// key or value, a value longer than 189 bytes or shorter than a whole set
// returns false and changes nothing.
bool LoadColorSet(SettingsRecord& record);

// Applies the predefined set whose CustomColorTable code is colorSetCode:
// destinationProfile becomes 137 ("Auto"), then each option of the set's own
// feature sets the field its keyword names, in PPD order (Colormodel,
// CRDMatch, CRDImage, CRDText, CRDGraphics, CSA, CMMmatch, RGBSource,
// Simulation, ColorSeps; other keywords are ignored). False, with the record
// unchanged, when the code has no table name, the PPD has no such
// "CustomColor" option or no feature of that keyword, or there is no database.
bool ApplyPredefinedColorSet(SettingsRecord& record, const ppd::PpdDatabase* database);

// Fills a colour-set list: the predefined sets in PPD order (item data =
// their code), then the stored sets sorted by name (item data 0). Selects the
// item of colorSetCode when that is non-zero (item 0 when no item has it),
// else the item whose whole text equals colorSetName without regard to case,
// or none.
void FillColorSetList(platform::ui::Control& list, const SettingsRecord& record,
                      const ppd::PpdDatabase* database);

// Writes `set` as the value `name` under the printer's "Color Profiles" key
// (created when missing). False when the key cannot be opened or the write
// fails; nothing is shown.
bool StoreColorSet(const SettingsRecord& record, std::string_view name, const ColorSetRecord& set);

// Deletes the stored set `name`; true when a value was deleted.
bool DeleteColorSet(const SettingsRecord& record, std::string_view name);

// True when both sets have the same name (exact, case-sensitive) and the
// same words, colorSetSpare aside.
bool ColorSetUnchanged(const ColorSetRecord& a, const ColorSetRecord& b);

// True for the predefined grey sets: 3 ("GrayCustomColor") and 6
// ("AllBlackCustomColor").
bool IsGreyColorSetCode(std::int32_t code);

// Whether the set chosen with `code` prints in grey, wherever it is chosen:
// a predefined grey set, or a stored set (code 0) named `name` that was saved
// while a grey set was chosen. A stored set's words hold no colour model;
// the code stored with it tells. A stored set that cannot be read is not grey.
bool IsGreyColorSet(const SettingsRecord& record, std::int32_t code, std::string_view name);

// True when `code` is a CustomColorTable code, i.e. the item is a predefined set.
bool IsPredefinedColorSetCode(std::int32_t code);

}  // namespace features
