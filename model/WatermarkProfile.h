// The watermark block of the settings record and the printer's stored
// watermark profiles.
//
// The block is the record's bytes 818..965, from watermarkName to
// watermarkOffsetY: name, text, face, face item data, style, size, angle,
// colour, intensity, background and outline flags, position mode and the two
// offsets. A stored profile is a byte copy of it, kept per printer under
// "System\CurrentControlSet\Control\Print\Printers\<printerName>\Watermark
// Profiles" as a REG_BINARY value named after the watermark.
//
// The seven texts of WatermarkTextTable ("Kein", "VERTRAULICH" ...) are the
// predefined watermarks; a name is predefined when the table has it exactly
// (case-sensitive). A predefined text may also have a stored profile of its
// own name, which then supplies its parameters.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "link/SettingsRecord.h"

namespace model {

constexpr std::size_t kWatermarkProfileSize = 148;
constexpr std::size_t kWatermarkProfileOffset = 818;  // record offset of the block
using WatermarkProfile = std::array<std::uint8_t, kWatermarkProfileSize>;  // record bytes 818..965

// The face every new or reset watermark uses.
inline constexpr const char* kDefaultWatermarkFont = "Courier New";
// The text of a new watermark.
inline constexpr const char* kNewWatermarkText = "Wasserzeichen";

// True when `name` is one of the predefined watermark texts (exact compare).
bool IsPredefinedWatermark(std::string_view name);

// The default parameters: face "Courier New", style 0, size 72, intensity
// 50, angle 45, centred (offsets 0), black, background on, outline off. The
// text becomes the name when `editMode` is 2 (editing) and the name is a
// predefined one, else "Wasserzeichen". watermarkName and watermarkFontData
// are not changed.
void SetWatermarkDefaults(SettingsRecord& record, int editMode);

// The record's block, and writing a block into the record.
WatermarkProfile TakeWatermarkProfile(const SettingsRecord& record);
void ApplyWatermarkProfile(SettingsRecord& record, const WatermarkProfile& profile);

// The registry key (below HKEY_LOCAL_MACHINE) of the printer's stored
// profiles; empty when the printer name names no key of its own (empty, or
// holding a backslash), and then nothing is read or stored.
std::string WatermarkProfileKey(std::string_view printerName);

// Loads the stored profile named watermarkName of the record's printer into
// the record. When there is none, when it cannot be read or when it holds
// more than 148 bytes, sets the defaults (with `editMode`) and returns false.
// A shorter value is laid over the defaults. A text that fills its field
// to the last byte is ended there.
bool LoadWatermarkProfile(SettingsRecord& record, int editMode);

// Stores the record's block as the profile named watermarkName (nothing when
// the name is empty). Registry failures are not reported.
void SaveWatermarkProfile(const SettingsRecord& record);

// Deletes the stored profile named watermarkName of the record's printer;
// true when a value was deleted.
bool DeleteWatermarkProfile(const SettingsRecord& record);

// The names of the stored profiles of the record's printer, in stored order.
// Values with a name or data of more than 260 bytes and the key's unnamed
// value are skipped; an unreadable key (or a printer name that names no key
// of its own) gives none.
std::vector<std::string> StoredWatermarkNames(const SettingsRecord& record);

}  // namespace model
