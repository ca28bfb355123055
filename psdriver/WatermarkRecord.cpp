/*
 * Turns a settings record's watermark fields into wmrender settings. WatermarkOfBlock copies the
 * block one field at a time. ChosenWatermark first rules out the no-watermark cases and only then
 * calls WatermarkOfBlock.
 */
#include "psdriver/WatermarkRecord.h"

#include <string>

namespace psdriver {
namespace {

// The watermark codes of "Kein" and of nothing chosen yet.
constexpr std::int64_t kNoWatermark = 1;
constexpr std::int64_t kNothingChosen = -1;

// Shared by the int-valued fields: the result of GetInt is cast to int.
int Int(const SettingsRecord& record, const char* field) { return static_cast<int>(record.GetInt(field)); }

}  // namespace

wmrender::WatermarkSettings WatermarkOfBlock(const SettingsRecord& record) {
  wmrender::WatermarkSettings s;
  s.text = record.GetText("watermarkText");
  s.face = record.GetText("watermarkFont");
  s.style = Int(record, "watermarkStyle");
  s.size = Int(record, "watermarkSize");
  s.angle = Int(record, "watermarkAngle");
  s.color = Int(record, "watermarkColor");
  s.intensity = Int(record, "watermarkIntensity");
  // The three flags are true for any nonzero value, not only 1.
  s.background = record.GetInt("watermarkBackground") != 0;
  s.outline = record.GetInt("watermarkOutline") != 0;
  s.positionMode = Int(record, "watermarkPositionMode");
  s.offsetX = Int(record, "watermarkOffsetX");
  s.offsetY = Int(record, "watermarkOffsetY");
  s.firstPageOnly = record.GetInt("watermarkFirstPageOnly") != 0;
  return s;
}

std::optional<wmrender::WatermarkSettings> ChosenWatermark(const SettingsRecord& record) {
  const std::int64_t code = record.GetInt("watermarkCode");
  const std::string name = record.GetText("watermarkName");
  // The code and the name can each rule a watermark out on their own. For example, code 5 with the
  // name "Kein" still gives nullopt.
  if (code == kNoWatermark || code == kNothingChosen || name.empty() || name == "Kein") return std::nullopt;
  return WatermarkOfBlock(record);
}

}  // namespace psdriver
