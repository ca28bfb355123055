/*
 * Converts between settings record fields and print queue options. A compile-time table joins the
 * PPD-coded rows, one True/False row per installable option and the standard job option rows, and
 * every lookup walks it in that order. ApplyQueueOptions takes name/value pairs into the record
 * and accepts PPD options only when the database declares them. QueueOptionValue goes the other
 * way, one row at a time, and PpdDefaultOptions lists the PPD's defaults for the mapped features.
 * When FindPpdDuplex finds a duplex feature, that feature stands in for "sides" in both
 * directions.
 */
#include "psdriver/QueueOptions.h"

#include <array>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <string_view>

#include "model/InstallableOptions.h"
#include "model/OptionCodes.h"
#include "model/PpdDuplex.h"

namespace psdriver {
namespace {

// The rows before and after the installable options, which come from
// model::kInstallableOptions in its order.
constexpr QueueOptionMapping kLeadingMappings[] = {
    {"outputBin", "OutputBin", QueueValue::PpdCode, &model::OutputBinTable},
    {"staple", "AdvStaple", QueueValue::PpdCode, &model::AdvStapleTable},
    {"paperSize", "PageSize", QueueValue::PpdCode, &model::PaperSizeTable},
    {"paperSource", "InputSlot", QueueValue::PpdCode, &model::InputSlotTable},
    {"mediaType", "MediaType", QueueValue::PpdCode, &model::MediaTypeTable},
    {"resolutionCode", "Resolution", QueueValue::PpdCode, &model::ResolutionTable},
    {"defaultHalftone", "HalftoneType", QueueValue::PpdCode, &model::HalftoneTypeTable},
    {"printQuality", "PrintQuality", QueueValue::PpdCode, &model::PrintQualityTable},
    {"colorSetCode", "CustomColor", QueueValue::PpdCode, &model::CustomColorTable},
    {"rgbSource", "RGBSource", QueueValue::PpdCode, &model::RgbSourceTable},
    {"colorSimulation", "ColorSimul", QueueValue::PpdCode, &model::ColorSimulationTable},
    {"destinationProfile", "DestinationProfile", QueueValue::PpdCode, &model::DestinationProfileTable},
    {"crdDefault", "ColorRenderDict", QueueValue::PpdCode, &model::ColorRenderDictTable},
    {"crdColorSpace", "CRDColSpc", QueueValue::PpdCode, &model::CrdColorSpaceTable},
    {"eodMode", "EndOfDocType", QueueValue::PpdCode, &model::EodModeTable},
    {"tonerSaver", "MiserMode", QueueValue::PpdBoolean, nullptr},
};
// Standard job options, whose values come from the Pair lists or, for copies, from a plain number.
constexpr QueueOptionMapping kTrailingMappings[] = {
    {"orientation", "orientation-requested", QueueValue::Orientation, nullptr},
    {"duplexMode", "sides", QueueValue::Sides, nullptr},
    {"pagesPerSheet", "number-up", QueueValue::NumberUp, nullptr},
    {"printPageBorders", "page-border", QueueValue::PageBorder, nullptr},
    {"collate", "collate", QueueValue::Boolean, nullptr},
    {"copies", "copies", QueueValue::Count, nullptr},
};

// The row count is known at compile time, so MakeMappings can fill a std::array during constant
// evaluation; `n` ends equal to this count.
constexpr std::size_t kMappingCount =
    std::size(kLeadingMappings) + std::size(model::kInstallableOptions) + std::size(kTrailingMappings);

constexpr std::array<QueueOptionMapping, kMappingCount> MakeMappings() {
  std::array<QueueOptionMapping, kMappingCount> rows{};
  std::size_t n = 0;
  for (const QueueOptionMapping& m : kLeadingMappings) rows[n++] = m;
  for (const model::InstallableOption& o : model::kInstallableOptions)
    rows[n++] = {o.flag, o.keyword, QueueValue::PpdBoolean, nullptr};
  for (const QueueOptionMapping& m : kTrailingMappings) rows[n++] = m;
  return rows;
}

constexpr std::array<QueueOptionMapping, kMappingCount> kMappings = MakeMappings();

// Pairs a field value with its option text. Both directions compare the text exactly and
// case-sensitively, so "true" belongs to Boolean and "True" to PpdBoolean.
struct Pair {
  int field;
  const char* value;
};
constexpr Pair kOrientations[] = {{1, "3"}, {2, "4"}, {270, "5"}};
constexpr Pair kSides[] = {{1, "one-sided"}, {2, "two-sided-long-edge"}, {3, "two-sided-short-edge"}};
// A field value missing from these lists, such as booklet printing for pagesPerSheet, has no
// option value, and QueueOptionValue returns false for it.
constexpr Pair kNumberUp[] = {{1, "1"}, {2, "2"}, {4, "4"}, {6, "6"}, {9, "9"}, {16, "16"}};
constexpr Pair kBooleans[] = {{0, "false"}, {1, "true"}};
constexpr Pair kPageBorders[] = {{0, "none"}, {1, "single"}};
constexpr Pair kPpdBooleans[] = {{0, "False"}, {1, "True"}};

// PpdCode and Count have no pair list; the empty span makes the callers' loops do nothing.
std::span<const Pair> PairsOf(QueueValue value) {
  switch (value) {
    case QueueValue::Orientation:
      return kOrientations;
    case QueueValue::Sides:
      return kSides;
    case QueueValue::NumberUp:
      return kNumberUp;
    case QueueValue::Boolean:
      return kBooleans;
    case QueueValue::PageBorder:
      return kPageBorders;
    case QueueValue::PpdBoolean:
      return kPpdBooleans;
    default:
      return {};
  }
}

// The option of the database's feature with that keyword, or null.
const ppd::PpdOption* FindOption(const ppd::PpdDatabase* database, const char* feature, const std::string& keyword) {
  // FindOptions yields the feature's first option and NextOption walks the rest, comparing keyword
  // text. A null database or an undeclared feature gives null, so every PPD option is then
  // ignored.
  const ppd::PpdOption* option = nullptr;
  if (!database || !database->FindOptions(feature, &option)) return nullptr;
  for (; option; option = database->NextOption(option)) {
    const char* k = database->Text(option->keyword);
    if (k && keyword == k) return option;
  }
  return nullptr;
}

// A custom page size as a PageSize value: "Custom.WIDTHxHEIGHT" with the
// unit after the height (mm, cm, in, ft, m; points without one). The record
// keeps millimetres.
constexpr struct {
  const char* suffix;
  double millimetres;
} kCustomUnits[] = {{"mm", 1.0}, {"cm", 10.0}, {"in", 25.4}, {"ft", 304.8}, {"m", 1000.0}, {"", 25.4 / 72.0}};

// For example, "Custom.612x792" has no unit, so it is read as points: 612 * 25.4 / 72 = 215.9 mm
// and 792 gives 279.4 mm. A missing 'x', an unknown unit, or a size that is not positive or
// reaches 1e5 mm after conversion fails.
bool ParseCustomSize(const std::string& value, float& width, float& height) {
  constexpr std::string_view kPrefix = "Custom.";
  if (value.compare(0, kPrefix.size(), kPrefix) != 0) return false;
  const char* p = value.data() + kPrefix.size();
  const char* end = value.data() + value.size();
  double w = 0, h = 0;
  auto [afterW, ecW] = std::from_chars(p, end, w);
  if (ecW != std::errc() || afterW == end || *afterW != 'x') return false;
  auto [afterH, ecH] = std::from_chars(afterW + 1, end, h);
  if (ecH != std::errc()) return false;
  const std::string_view unit(afterH, static_cast<std::size_t>(end - afterH));
  for (const auto& u : kCustomUnits) {
    if (unit != u.suffix) continue;
    w *= u.millimetres;
    h *= u.millimetres;
    if (!(w > 0 && h > 0 && w < 1e5 && h < 1e5)) return false;
    width = static_cast<float>(w);
    height = static_cast<float>(h);
    return true;
  }
  return false;
}

// 215.9 by 279.4 gives "Custom.215.90x279.40mm", which ParseCustomSize reads back with the "mm"
// factor.
std::string CustomSizeValue(float width, float height) {
  char text[64];
  std::snprintf(text, sizeof text, "Custom.%.2fx%.2fmm", width, height);
  return text;
}

bool HasCustomPageSize(const ppd::PpdDatabase* database) {
  return database && database->Text(database->customPageSizeCode) != nullptr;
}

// The whole text must be a decimal integer that fits an int; "3 " and "3x" fail.
bool ParseCount(const std::string& text, int& value) {
  const char* end = text.data() + text.size();
  auto [p, ec] = std::from_chars(text.data(), end, value);
  return ec == std::errc() && p == end;
}

}  // namespace

std::span<const QueueOptionMapping> QueueOptionMappings() { return kMappings; }

std::string QueueOptionName(const QueueOptionMapping& m, const ppd::PpdDatabase* database) {
  // Only the Sides row is renamed, to the PPD's duplex feature when there is one; every other row
  // keeps its option.
  if (m.value == QueueValue::Sides)
    if (std::optional<model::PpdDuplex> duplex = model::FindPpdDuplex(database)) return duplex->feature;
  return m.option;
}

bool StoredInPpd(const QueueOptionMapping& m, const ppd::PpdDatabase* database) {
  return m.IsPpdOption() || (m.value == QueueValue::Sides && model::FindPpdDuplex(database));
}

void ApplyQueueOptions(SettingsRecord& record, const QueueOptionList& options, const ppd::PpdDatabase* database) {
  const std::optional<model::PpdDuplex> duplex = model::FindPpdDuplex(database);
  int ppdDuplexMode = 0;
  // Options are applied in list order, so a later value overwrites an earlier one for the same
  // field.
  for (const auto& [name, value] : options) {
    // The PPD's duplex option decides over sides when a job has both, so
    // it is taken after all others.
    if (duplex && name == duplex->feature && FindOption(database, duplex->feature.c_str(), value))
      if (int mode = model::DuplexModeOf(value)) ppdDuplexMode = mode;
    // A PPD that declares Collate says with it whether copies are collated.
    if (name == "Collate" && FindOption(database, "Collate", value)) {
      // Any other declared Collate value leaves collate unchanged.
      if (value == "True") record.SetInt("collate", 1);
      if (value == "False") record.SetInt("collate", 0);
    }
    // Every row whose option equals the name is applied; `continue` moves on to the next row, not
    // the next option.
    for (const QueueOptionMapping& m : kMappings) {
      if (name != m.option) continue;
      if (m.value == QueueValue::PpdCode) {
        float width = 0, height = 0;
        // "Custom.…" is not an option keyword, so it bypasses the option lookup and sets the
        // custom paper code with the size in millimetres.
        if (std::strcmp(m.field, "paperSize") == 0 && HasCustomPageSize(database) &&
            ParseCustomSize(value, width, height)) {
          record.SetInt(m.field, model::kCustomPaperSizeCode);
          record.SetFloat("customWidth", width);
          record.SetFloat("customHeight", height);
          continue;
        }
        // An option the PPD does not declare leaves the field unchanged.
        if (!FindOption(database, m.option, value)) continue;
        int code = model::OptionCode(database, m.option, *m.table, value.c_str());
        record.SetInt(m.field, code);
        // resolutionDpi is kept in step with the resolution code.
        if (std::strcmp(m.field, "resolutionCode") == 0) record.SetInt("resolutionDpi", SettingsRecord::DpiForCode(code));
      } else if (m.value == QueueValue::PpdBoolean && !FindOption(database, m.option, value)) {
        continue;
      } else if (m.value == QueueValue::Count) {
        int count = 0;
        // Copies outside 1 to 999, or text that is not a number, leave the field unchanged.
        if (ParseCount(value, count) && count >= 1 && count <= 999) record.SetInt(m.field, count);
      } else {
        // An exact match sets the field; an unmatched value leaves it unchanged. "sides" is still
        // read here, but a PPD duplex mode overrides it after the loop.
        for (const Pair& p : PairsOf(m.value))
          if (value == p.value) record.SetInt(m.field, p.field);
      }
    }
  }
  // Applied after the loop, so the PPD's duplex option wins whatever its position. A mode of 0
  // keeps whatever "sides" set.
  if (ppdDuplexMode) record.SetInt("duplexMode", ppdDuplexMode);
}

bool QueueOptionValue(const QueueOptionMapping& m, const SettingsRecord& record, const ppd::PpdDatabase* database,
                      std::string& value) {
  int field = static_cast<int>(record.GetInt(m.field));
  if (m.value == QueueValue::PpdCode) {
    // The custom paper has a value only when the PPD takes custom sizes and both stored dimensions
    // are positive.
    if (std::strcmp(m.field, "paperSize") == 0 && field == model::kCustomPaperSizeCode) {
      float width = record.GetFloat("customWidth"), height = record.GetFloat("customHeight");
      if (!HasCustomPageSize(database) || !(width > 0 && height > 0)) return false;
      value = CustomSizeValue(width, height);
      return true;
    }
    // Otherwise this is the keyword of the PPD option whose code equals the field; null when no
    // option of the feature has that code.
    const char* keyword = model::OptionKeywordWithCode(database, m.option, *m.table, field);
    if (!keyword) return false;
    value = keyword;
    return true;
  }
  if (m.value == QueueValue::PpdBoolean) {
    for (const Pair& p : kPpdBooleans) {
      // Any nonzero field counts as True. For example, a field of 2 looks for "True", which is
      // given only if the PPD declares that option.
      if (p.field == (field != 0 ? 1 : 0) && FindOption(database, m.option, p.value)) {
        value = p.value;
        return true;
      }
    }
    return false;
  }
  if (m.value == QueueValue::Sides) {
    if (std::optional<model::PpdDuplex> duplex = model::FindPpdDuplex(database)) {
      // A field of 1 to 3 picks the PPD keyword for that mode, and an empty keyword means the PPD
      // has none. Without a duplex feature, control falls through to the kSides list below.
      if (field < 1 || field > 3 || duplex->keywords[field - 1].empty()) return false;
      value = duplex->keywords[field - 1];
      return true;
    }
  }
  if (m.value == QueueValue::Count) {
    if (field < 1 || field > 999) return false;
    value = std::to_string(field);
    return true;
  }
  // Orientation, NumberUp, Boolean, PageBorder and Sides without a PPD duplex end here; an
  // unlisted value such as orientation 90 gives false.
  for (const Pair& p : PairsOf(m.value)) {
    if (p.field == field) {
      value = p.value;
      return true;
    }
  }
  return false;
}

QueueOptionList PpdDefaultOptions(const ppd::PpdDatabase* database) {
  QueueOptionList defaults;
  // Without a database there are no PPD defaults, so the list is empty.
  if (!database) return defaults;
  std::vector<std::string> features;
  for (const QueueOptionMapping& m : kMappings)
    if (m.IsPpdOption()) features.push_back(m.option);
  if (std::optional<model::PpdDuplex> duplex = model::FindPpdDuplex(database)) features.push_back(duplex->feature.c_str());
  // Feature names are gathered first: the PPD rows, then the duplex feature, then Collate.
  features.push_back("Collate");
  for (const std::string& name : features) {
    const ppd::PpdFeature* feature = database->FindFeature(name.c_str());
    const ppd::PpdOption* option = feature ? database->DefaultOption(feature) : nullptr;
    const char* keyword = option ? database->Text(option->keyword) : nullptr;
    // A feature that is not declared, or that has no default option, is left out; the rest keep
    // the order above.
    if (keyword) defaults.emplace_back(name, keyword);
  }
  return defaults;
}

}  // namespace psdriver
