/*
 * Translates between WatermarkSettings and the job's name/value options. WatermarkToOptions writes
 * each setting as text, with codes as words and texts converted from Windows-1252 to UTF-8.
 * WatermarkFromOptions reads them back, checks each value and refuses the whole set on the first
 * bad one. WatermarkOptionNames lists the same thirteen names.
 */
#include "wmrender/WatermarkOptions.h"

#include <charconv>
#include <map>

#include "platform/text/Cp1252.h"

namespace wmrender {
namespace {

constexpr const char* kText = "psdlg-watermark-text";
constexpr const char* kFont = "psdlg-watermark-font";
constexpr const char* kStyle = "psdlg-watermark-style";
constexpr const char* kSize = "psdlg-watermark-size";
constexpr const char* kAngle = "psdlg-watermark-angle";
constexpr const char* kColor = "psdlg-watermark-color";
constexpr const char* kIntensity = "psdlg-watermark-intensity";
constexpr const char* kOutline = "psdlg-watermark-outline";
constexpr const char* kBackground = "psdlg-watermark-background";
constexpr const char* kPosition = "psdlg-watermark-position";
constexpr const char* kOffsetX = "psdlg-watermark-offset-x";
constexpr const char* kOffsetY = "psdlg-watermark-offset-y";
constexpr const char* kFirstPageOnly = "psdlg-watermark-first-page-only";

// Each word's index is the numeric code stored in the settings, so the order fixes what each word
// means.
constexpr const char* kStyles[] = {"normal", "bold", "italic", "bold-italic"};
constexpr const char* kColors[] = {"black", "red", "green", "yellow", "blue"};
constexpr const char* kPositions[] = {"center", "offset"};

constexpr std::size_t kTextMax = WatermarkJob::kTextSize - 1;      // 63
constexpr std::size_t kFaceMax = WatermarkJob::kFaceNameSize - 1;  // 31

std::string Number(int v) { return std::to_string(v); }
const char* Bool(bool v) { return v ? "true" : "false"; }

template <std::size_t N>
const char* Word(const char* const (&words)[N], int code) {
  // An out-of-range code writes the first word of its list.
  return code >= 0 && code < static_cast<int>(N) ? words[code] : words[0];
}

bool ParseNumber(const std::string& text, int lo, int hi, int& out) {
  int v = 0;
  auto r = std::from_chars(text.data(), text.data() + text.size(), v);
  // from_chars takes no '+' and no spaces, and the whole text must be used: "12pt" and " 12" both
  // fail, as does 351 for the size.
  if (text.empty() || r.ec != std::errc() || r.ptr != text.data() + text.size() || v < lo || v > hi) return false;
  out = v;
  return true;
}

bool ParseBool(const std::string& text, bool& out) {
  // Only the lowercase words are accepted; "True" and "1" fail.
  if (text == "true") out = true;
  else if (text == "false") out = false;
  else return false;
  return true;
}

template <std::size_t N>
bool ParseWord(const std::string& text, const char* const (&words)[N], int& out) {
  for (std::size_t i = 0; i < N; ++i)
    if (text == words[i]) {
      out = static_cast<int>(i);
      return true;
    }
  return false;
}

// A UTF-8 text as at most `max` Windows-1252 characters.
bool ToRecordText(const std::string& utf8, std::size_t max, std::string& out) {
  if (!platform::text::Utf8ToCp1252(utf8, out)) return false;
  // A text that is too long is cut silently after conversion; only a text with no Windows-1252
  // form fails.
  if (out.size() > max) out.resize(max);
  return true;
}

}  // namespace

std::vector<std::string> WatermarkOptionNames() {
  return {kText, kFont,     kStyle,    kSize,    kAngle,   kColor,        kIntensity,
          kOutline, kBackground, kPosition, kOffsetX, kOffsetY, kFirstPageOnly};
}

JobOptionList WatermarkToOptions(const WatermarkSettings& s) {
  return {
      {kText, platform::text::Cp1252ToUtf8(s.text)},
      {kFont, platform::text::Cp1252ToUtf8(s.face)},
      {kStyle, Word(kStyles, s.style)},
      {kSize, Number(s.size)},
      {kAngle, Number(s.angle)},
      {kColor, Word(kColors, s.color)},
      {kIntensity, Number(s.intensity)},
      {kOutline, Bool(s.outline)},
      {kBackground, Bool(s.background)},
      {kPosition, Word(kPositions, s.positionMode)},
      {kOffsetX, Number(s.offsetX)},
      {kOffsetY, Number(s.offsetY)},
      {kFirstPageOnly, Bool(s.firstPageOnly)},
  };
}

OptionsVerdict WatermarkFromOptions(const JobOptionList& options, WatermarkSettings& settings, std::string& why) {
  // The map keeps the last value of a repeated name and visits names in sorted order, so among
  // several bad options the alphabetically first is reported.
  std::map<std::string, std::string> ours;  // later entries win
  for (const auto& [name, value] : options)
    if (name.compare(0, kWatermarkOptionPrefix.size(), kWatermarkOptionPrefix) == 0) ours[name] = value;
  if (ours.empty()) return OptionsVerdict::None;

  // Starting from a default object, options left out keep their defaults; the caller's settings
  // are assigned only on success.
  WatermarkSettings s;
  auto refuse = [&](const std::string& name, const std::string& value, const char* expected) {
    why = "the job option " + name + "=" + value + " is not valid (" + expected + ")";
    return OptionsVerdict::Refused;
  };
  bool haveText = false;
  for (const auto& [name, value] : ours) {
    bool ok = true;
    const char* expected = "";
    if (name == kText) {
      expected = "a text of Windows-1252 characters";
      // An empty value gets its own message; a value with no Windows-1252 form falls to the
      // generic refusal.
      ok = ToRecordText(value, kTextMax, s.text) && !s.text.empty();
      if (ok) haveText = true;
      else if (value.empty()) {
        why = "the watermark text is empty";
        return OptionsVerdict::Refused;
      }
    } else if (name == kFont) {
      expected = "a face name of Windows-1252 characters";
      ok = ToRecordText(value, kFaceMax, s.face) && !s.face.empty();
    } else if (name == kStyle) {
      expected = "normal, bold, italic or bold-italic";
      ok = ParseWord(value, kStyles, s.style);
    } else if (name == kSize) {
      expected = "4 to 350";
      ok = ParseNumber(value, 4, 350, s.size);
    } else if (name == kAngle) {
      expected = "0 to 360";
      // Both 0 and 360 are accepted.
      ok = ParseNumber(value, 0, 360, s.angle);
    } else if (name == kColor) {
      expected = "black, red, green, yellow or blue";
      ok = ParseWord(value, kColors, s.color);
    } else if (name == kIntensity) {
      expected = "0 to 100";
      ok = ParseNumber(value, 0, 100, s.intensity);
    } else if (name == kOutline) {
      expected = "true or false";
      ok = ParseBool(value, s.outline);
    } else if (name == kBackground) {
      expected = "true or false";
      ok = ParseBool(value, s.background);
    } else if (name == kPosition) {
      expected = "center or offset";
      ok = ParseWord(value, kPositions, s.positionMode);
    } else if (name == kOffsetX) {
      expected = "-306 to 306";
      ok = ParseNumber(value, -306, 306, s.offsetX);
    } else if (name == kOffsetY) {
      expected = "-396 to 396";
      ok = ParseNumber(value, -396, 396, s.offsetY);
    } else if (name == kFirstPageOnly) {
      expected = "true or false";
      ok = ParseBool(value, s.firstPageOnly);
    } else {
      why = "unknown job option " + name;
      return OptionsVerdict::Refused;
    }
    if (!ok) return refuse(name, value, expected);
  }
  // The text is the one option that every accepted set must carry.
  if (!haveText) {
    why = "the watermark options carry no " + std::string(kText);
    return OptionsVerdict::Refused;
  }
  settings = s;
  return OptionsVerdict::Ok;
}

}  // namespace wmrender
