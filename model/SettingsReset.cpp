// The reset of the settings record: fixed values first, then the watermark
// and font defaults, then what the PPD's default options say.
#include "model/SettingsReset.h"

#include "model/OptionCodes.h"

#include <cstdint>
#include <optional>
#include <stdexcept>

#include "model/CodeTables.h"
#include "model/WatermarkProfile.h"

namespace model {
namespace {

// The sixteen palette colours (0x00BBGGRR) the driver starts from.
constexpr std::uint32_t kPaletteColors[16] = {
    0x0000FF, 0x00FF00, 0xFF0000, 0x000000, 0xFFFFFF, 0x0000C0, 0x000080, 0x000040,
    0x4040FF, 0x8080FF, 0xC0C0FF, 0xC0C0C0, 0x808080, 0x404040, 0xC00000, 0x800000,
};

struct FixedValue {
  const char* field;
  std::int64_t value;
};

// Number fields with fixed defaults, in the order they are stored.
constexpr FixedValue kLayoutValues[] = {
    {"outputBin", 1},         {"spare231", 0xFFFF},     {"orientation", 1},     {"duplexMode", 1},
    {"pagesPerSheet", 1},     {"printPageBorders", 0},  {"offsetStacking", 0},  {"paperSource", 7},
    {"coverPageEnabled", 0},  {"coverPageSource", 7},   {"firstPageEnabled", 0}, {"firstPageSource", 7},
    {"lastPageEnabled", 0},   {"lastPageSource", 7},
};

// Graphics flags, colour matching, PostScript and document options, after the
// colour set.
constexpr FixedValue kOptionValues[] = {
    {"colorModel", 0},        {"graphicsReservedFlag", 0}, {"tonerSaver", 0},       {"negativeImage", 0},
    {"mirrorImage", 0},       {"rotation", 0},             {"printableAreaMargins", 0},
    {"colorSetSpare", 1},     {"colorSeparations", 0},     {"iccMatching", 1},      {"crdMatching", 0},
    {"rgbSource", 101},       {"colorSimulation", 113},    {"destinationProfile", 137},
    {"crdDefault", 0},        {"crdImages", 4},            {"crdText", 1},          {"crdGraphics", 4},
    {"crdColorSpace", 125},
    {"dscEnabled", 0},        {"allowAppPostScript", 1},   {"printPsErrors", 0},    {"useExternalHeader", 0},
    {"eodMode", 0},           {"eodPosition", 2},          {"jobTimeout", 0},
    {"collate", 0},           {"copies", 1},               {"scaling", 100},        {"proofAndPrint", 0},
    {"emailNotify", 0},
};

// Texts of the PostScript and document options that the reset empties.
constexpr const char* kEmptiedTexts[] = {"externalHeaderPath", "proofFileName", "emailAddress"};

constexpr const char* kOverlayRows[] = {"overlayAllPages", "overlayFirstPage", "overlayEvenPages", "overlayOddPages",
                                        "overlayComplex"};

void Store(SettingsRecord& record, const char* field, std::int64_t value) {
  // Every value above fits its field; a failure is a fault in the tables.
  if (!record.SetInt(field, value)) throw std::logic_error(std::string("reset value does not fit ") + field);
}

void StoreAll(SettingsRecord& record, const auto& values) {
  for (const FixedValue& v : values) Store(record, v.field, v.value);
}

// The code of the default option of feature `keyword` (OptionCodes.h: a
// code of its own for a keyword the table lacks); nothing when the feature
// is missing or has no default option.
std::optional<std::int32_t> DefaultCode(const ppd::PpdDatabase& database, const char* keyword, const CodeTable& table) {
  const ppd::PpdOption* option = database.DefaultOption(database.FindFeature(keyword));
  if (!option) return std::nullopt;
  return OptionCode(&database, keyword, table, database.Text(option->keyword));
}

void StorePpdDefaults(SettingsRecord& record, const ppd::PpdDatabase& database) {
  struct Simple {
    const char* feature;
    const CodeTable& table;
    const char* field;
    std::int32_t fallback;
  };
  const Simple simple[] = {
      {"AdvStaple", AdvStapleTable, "staple", 0},
      {"PageSize", PaperSizeTable, "paperSize", 1},
      {"MediaType", MediaTypeTable, "mediaType", 1},
      {"OutputBin", OutputBinTable, "outputBin", 1},
  };
  for (const Simple& s : simple) Store(record, s.field, DefaultCode(database, s.feature, s.table).value_or(s.fallback));

  // Without a default resolution the code stays as it was.
  if (std::optional<std::int32_t> code = DefaultCode(database, "Resolution", ResolutionTable)) {
    Store(record, "resolutionCode", *code);
    Store(record, "resolutionDpi", SettingsRecord::DpiForCode(*code));
  } else {
    Store(record, "resolutionDpi", 600);
  }

  std::int32_t halftone = DefaultCode(database, "HalftoneType", HalftoneTypeTable).value_or(0);
  for (const char* field : {"defaultHalftone", "halftoneImages", "halftoneText", "halftoneGraphics"}) {
    Store(record, field, halftone);
  }
  Store(record, "printQuality", DefaultCode(database, "PrintQuality", PrintQualityTable).value_or(0));
}

}  // namespace

void ResetSettingsRecord(SettingsRecord& record, const ppd::PpdDatabase* database, int editMode) {
  for (std::size_t i = 0; i < std::size(kPaletteColors); ++i) record.SetArray("paletteColors", i, kPaletteColors[i]);
  StoreAll(record, kLayoutValues);
  Store(record, "colorSetCode", 1);
  record.SetText("colorSetName", CodeTable::NameOf(CustomColorTable, 1));
  StoreAll(record, kOptionValues);
  for (const char* field : kEmptiedTexts) record.SetText(field, "");
  for (const char* row : kOverlayRows) {
    const std::string name(row);
    Store(record, (name + ".enabled").c_str(), 0);
    record.SetText(name + ".overlayFile", "");
    Store(record, (name + ".device").c_str(), 0);
  }
  Store(record, "overlayFirst", 1);
  Store(record, "overlayCycle", 1);
  Store(record, "watermarkCode", 1);
  Store(record, "watermarkFirstPageOnly", 0);
  record.SetText("watermarkName", CodeTable::NameOf(WatermarkTextTable, 1));
  SetWatermarkDefaults(record, editMode);

  Store(record, "fontDownloadFormat", 1);
  Store(record, "useFontSubstitution", 1);

  if (database) StorePpdDefaults(record, *database);
}

}  // namespace model
