// Arithmetic of the custom paper size: the three display units, the numbers
// the dialog shows, and the "CustomSizes" registry value the driver reads.
//
// The size lives in the record in millimetres as single-precision floats;
// the limits arrive in tenths of a millimetre. Every factor is a float and
// is applied step by step in float, because the digits the user sees (and
// the ranges a typed value must meet) depend on that: 2159 tenths shown in
// points is 612.00 step by step, but 611.99994 with the two factors
// multiplied first.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "link/SettingsRecord.h"

namespace paper {

// Display units (the record's customUnit).
constexpr int kUnitInch = 0;
constexpr int kUnitMillimetre = 1;
constexpr int kUnitPoint = 2;

// A size in millimetres as shown in `unit`. A unit outside 0..2 counts as
// millimetres.
float SizeInUnit(float millimetres, int unit);
// A limit in tenths of a millimetre as shown in `unit`.
float LimitInUnit(int tenths, int unit);
// A value shown in `unit` back in millimetres.
float ToMillimetres(float value, int unit);

// The value rounded to two decimals (halves away from zero), written with
// its digits and a "." before the last two, without sign or thousands
// separator: 8.27, 210.00; below 1 no whole digits (.50); 0 or less gets a
// "0" in front (0.00).
std::string FormatCustomNumber(float value);

// The number in a text that passed the decimal digit check ("+" first, one
// "." anywhere); 0 for a text without digits. A number too large for a float
// (even for a double) gives the largest float, so that it fails every range.
float ParseCustomNumber(std::string_view text);

// The value as the dialog shows it (FormatCustomNumber), read back. Typed
// values and limits are compared in this form: a limit of 762 tenths is
// 76.2000046 mm and a typed "76.20" is 76.1999969, yet both show as 76.20,
// and a value the dialog shows as a limit must pass.
float ShownCustomNumber(float value);

// Millimetres as whole hundredths, the fraction cut: the float is widened to
// double before the multiplication, so 215.9f (just below 215.9) gives 21589.
std::int32_t HundredthsOfMillimetre(float millimetres);

// The "CustomSizes" value: 80 bytes, little-endian.
constexpr std::size_t kCustomSizesValueSize = 80;
using CustomSizesValue = std::array<std::uint8_t, kCustomSizesValueSize>;
//   0  char[64]  "Benutzerdefin. Papierformat", NUL, zeros
//  64  s32       width in hundredths of a millimetre
//  68  s32       height in hundredths of a millimetre
//  72  u32       1
//  76  u16       0
//  78  u16       258
CustomSizesValue PackCustomSizes(float widthMm, float heightMm);

// The list entry and value name of the custom paper size.
constexpr const char* kCustomPaperName = "Benutzerdefin. Papierformat";

// Writes the "CustomSizes" value from the record's customWidth and
// customHeight under the printer's "PrinterDriverData" key, creating the key
// when missing. Failures are silent: the value is data for the driver, and
// the user can do nothing about it. A printer name that is empty or holds a
// backslash names no printer key: nothing is written.
void WriteCustomSizes(const SettingsRecord& record);

}  // namespace paper
