// The watermark as job options of a print queue, so that it travels with
// each job to the print filter (which runs as the server's user and cannot
// read the user's registry). Names and values (UTF-8):
//
//   psdlg-watermark-text             the text; its presence asks for a watermark
//   psdlg-watermark-font             face name (default "Courier New")
//   psdlg-watermark-style            normal | bold | italic | bold-italic
//   psdlg-watermark-size             points, 4..350 (72)
//   psdlg-watermark-angle            degrees counter-clockwise, 0..360 (45)
//   psdlg-watermark-color            black | red | green | yellow | blue
//   psdlg-watermark-intensity        0..100, black only (50)
//   psdlg-watermark-outline          true | false: glyph outlines only (false)
//   psdlg-watermark-background       true | false: beneath the page's content (true)
//   psdlg-watermark-position         center | offset (center)
//   psdlg-watermark-offset-x         points right of the centre, -306..306 (0)
//   psdlg-watermark-offset-y         points above the centre, -396..396 (0)
//   psdlg-watermark-first-page-only  true | false (false)
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "wmrender/WatermarkSettings.h"

namespace wmrender {

using JobOptionList = std::vector<std::pair<std::string, std::string>>;  // name, value (UTF-8)

inline constexpr std::string_view kWatermarkOptionPrefix = "psdlg-watermark-";

// Every option name above, in that order.
std::vector<std::string> WatermarkOptionNames();

// The options of a watermark: all of them, text and face as UTF-8.
JobOptionList WatermarkToOptions(const WatermarkSettings& settings);

enum class OptionsVerdict {
  None,     // no option of ours: no watermark asked for
  Ok,       // `settings` holds the watermark
  Refused,  // an option of ours is unknown, malformed or out of range; `why` says which
};

// Reads the watermark from a job's options (later entries of a name win).
// The text is converted to Windows-1252 and cut to what the record holds
// (63 characters), the face likewise (31). An empty text, a character
// Windows-1252 lacks, an unknown name with our prefix or a value outside
// its range refuses the whole watermark.
OptionsVerdict WatermarkFromOptions(const JobOptionList& options, WatermarkSettings& settings, std::string& why);

}  // namespace wmrender
