#include "pages/paper/CustomSize.h"

#include <charconv>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <system_error>

#include "model/PrinterKey.h"
#include "platform/registry/Registry.h"

namespace paper {
namespace {

constexpr float kMmToInch = 0.03937008f;         // size in mm -> inches
constexpr float kTenthsToInch = 0.003937008f;     // limit in 0.1 mm -> inches
constexpr float kTenthsToMm = 0.1f;               // limit in 0.1 mm -> mm
constexpr float kInchToPoint = 72.0f;
constexpr float kInchToMm = 25.4f;
constexpr float kPointToInch = 0.013888889f;      // 1/72, applied after x 25.4: points -> mm

void PutLe(CustomSizesValue& bytes, std::size_t offset, std::uint32_t value, int width) {
  for (int i = 0; i < width; ++i) bytes[offset + i] = static_cast<std::uint8_t>(value >> (8 * i));
}

}  // namespace

float SizeInUnit(float millimetres, int unit) {
  switch (unit) {
    case kUnitInch: return millimetres * kMmToInch;
    case kUnitPoint: {
      float inches = millimetres * kMmToInch;
      return inches * kInchToPoint;
    }
    default: return millimetres;
  }
}

float LimitInUnit(int tenths, int unit) {
  const float value = static_cast<float>(tenths);
  switch (unit) {
    case kUnitInch: return value * kTenthsToInch;
    case kUnitPoint: {
      float inches = value * kTenthsToInch;
      return inches * kInchToPoint;
    }
    default: return value * kTenthsToMm;
  }
}

float ToMillimetres(float value, int unit) {
  switch (unit) {
    case kUnitInch: return value * kInchToMm;
    case kUnitPoint: {
      float scaled = value * kInchToMm;
      return scaled * kPointToInch;
    }
    default: return value;
  }
}

std::string FormatCustomNumber(float value) {
  // The exact decimal expansion of the value, rounded by hand at the second
  // decimal, so that a tie is rounded up whatever the C library does.
  char exact[512];
  std::snprintf(exact, sizeof exact, "%.40f", std::fabs(static_cast<double>(value)));
  std::string text(exact);
  const std::size_t point = text.find('.');
  std::string digits = text.substr(0, point) + text.substr(point + 1, 2);  // whole digits and two decimals
  const bool roundUp = text.size() > point + 3 && text[point + 3] >= '5';
  if (roundUp) {
    int i = static_cast<int>(digits.size()) - 1;
    while (i >= 0 && digits[i] == '9') digits[i--] = '0';
    if (i >= 0)
      ++digits[i];
    else
      digits = "1" + digits;
  }
  std::string whole = digits.substr(0, digits.size() - 2);
  const std::string decimals = digits.substr(digits.size() - 2);
  whole.erase(0, whole.find_first_not_of('0'));  // "0" before the point is never written
  std::string out;
  if (value <= 0.0f) out = "0";
  return out + whole + "." + decimals;
}

float ParseCustomNumber(std::string_view text) {
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  // The leading run of digits with at most one point; from_chars reads it
  // without regard to the locale.
  std::string number;
  bool point = false, digit = false;
  for (char c : text) {
    if (c >= '0' && c <= '9') {
      digit = true;
    } else if (c == '.' && !point) {
      point = true;
    } else {
      break;
    }
    number += c;
  }
  if (!digit) return 0.0f;
  if (number.front() == '.') number = "0" + number;
  double value = 0.0;
  const auto result = std::from_chars(number.data(), number.data() + number.size(), value);
  if (result.ec == std::errc::result_out_of_range) {
    // Past the double range the conversion gives nothing: a number with a
    // non-zero whole digit is huge, one without is a tiny fraction.
    const std::size_t point = number.find('.');
    const bool huge = number.find_first_not_of('0') < point;
    return huge ? std::numeric_limits<float>::max() : 0.0f;
  }
  // A number past the float range (only ever typed) is as far out of every
  // range as the largest float.
  if (value > std::numeric_limits<float>::max()) return std::numeric_limits<float>::max();
  return static_cast<float>(value);
}

float ShownCustomNumber(float value) {
  if (value < 0.0f) return -ShownCustomNumber(-value);
  return ParseCustomNumber(FormatCustomNumber(value));
}

std::int32_t HundredthsOfMillimetre(float millimetres) {
  double hundredths = static_cast<double>(millimetres) * 100.0;
  if (!(hundredths > -2147483648.0 && hundredths < 2147483648.0)) return hundredths > 0 ? INT32_MAX : INT32_MIN;
  return static_cast<std::int32_t>(hundredths);  // cut toward zero
}

CustomSizesValue PackCustomSizes(float widthMm, float heightMm) {
  CustomSizesValue bytes{};
  std::memcpy(bytes.data(), kCustomPaperName, std::strlen(kCustomPaperName));
  PutLe(bytes, 64, static_cast<std::uint32_t>(HundredthsOfMillimetre(widthMm)), 4);
  PutLe(bytes, 68, static_cast<std::uint32_t>(HundredthsOfMillimetre(heightMm)), 4);
  PutLe(bytes, 72, 1, 4);
  PutLe(bytes, 76, 0, 2);
  PutLe(bytes, 78, 258, 2);
  return bytes;
}

void WriteCustomSizes(const SettingsRecord& record) {
  namespace reg = platform::registry;
  const std::string path = model::PrinterSubKey(record, "\\PrinterDriverData");
  if (path.empty()) return;  // the printer name names no key of its own
  reg::RegKey key;
  if (key.Create(path, reg::RegAccess::Full) != reg::kRegOk) return;
  const CustomSizesValue value = PackCustomSizes(record.GetFloat("customWidth"), record.GetFloat("customHeight"));
  key.SetValue("CustomSizes", reg::kRegBinary, value.data(), static_cast<std::uint32_t>(value.size()));
}

}  // namespace paper
