// The text form of settings-record fields, as psdriver prints and sets them:
// "name=value" with numbers in decimal, texts in double quotes (Windows-1252
// shown as UTF-8; '"', '\' and control characters escaped as \" \\ \xHH),
// opaque bytes in hex, the palette as comma-separated decimals.
#pragma once

#include <string>
#include <string_view>

#include "link/SettingsRecord.h"

// The value part of one field.
std::string FormatFieldValue(const SettingsRecord& record, const FieldInfo& field);
// Every field, one "name=value" line each, in offset order.
std::string FormatRecord(const SettingsRecord& record);
// Only the fields whose bytes differ, with their values in `after`.
std::string FormatRecordDiff(const SettingsRecord& before, const SettingsRecord& after);

// Sets a field from its text form. Numbers must fit the field's kind
// (u8 0..255, u16 0..65535, s16 -32768..32767, u32 0..4294967295; decimal
// or 0x hex); texts are UTF-8 that must convert to Windows-1252 and fit in
// width - 1 bytes; bytes are exactly 2 * width hex digits; the palette takes
// 1 to 16 comma-separated numbers from its first entry on. On error returns
// false with a readable `error` and leaves the record unchanged.
bool ParseFieldValue(SettingsRecord& record, const FieldInfo& field, std::string_view text, std::string& error);
// "FIELD=VALUE": finds the field by name and sets it.
bool SetFieldFromAssignment(SettingsRecord& record, std::string_view assignment, std::string& error);
