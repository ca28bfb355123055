// The reset of the settings record: fixed values, PPD-derived values with
// their fallbacks, and the bytes it must leave alone.
#include "model/SettingsReset.h"

#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "support/CompiledPpd.h"
#include "support/TempDir.h"

namespace {

// A record whose every byte differs from its neighbours, so any stray write
// shows.
SettingsRecord Patterned() {
  // The byte at i is i * 7 + 3 cut to 8 bits: 3, 10, 17 and so on. Neighbours always differ by 7
  // modulo 256, and since 7 is odd the pattern repeats only every 256 bytes.
  SettingsRecord r;
  for (std::size_t i = 0; i < SettingsRecord::kStorageSize; ++i) r.Data()[i] = static_cast<std::uint8_t>(i * 7 + 3);
  return r;
}

using test_support::InlinePpd;

// The 64-bit value is wide enough for 0xFFFF and for negative values alike.
struct Expected {
  const char* field;
  std::int64_t value;
};

// Every number the reset stores without a PPD, field by field.
const Expected kFixedValues[] = {
    {"outputBin", 1},          {"spare231", 0xFFFF},       {"orientation", 1},          {"duplexMode", 1},
    {"pagesPerSheet", 1},      {"printPageBorders", 0},    {"offsetStacking", 0},       {"paperSource", 7},
    {"coverPageEnabled", 0},   {"coverPageSource", 7},     {"firstPageEnabled", 0},     {"firstPageSource", 7},
    {"lastPageEnabled", 0},    {"lastPageSource", 7},      {"colorSetCode", 1},         {"colorModel", 0},
    {"graphicsReservedFlag", 0}, {"tonerSaver", 0},        {"negativeImage", 0},        {"mirrorImage", 0},
    {"rotation", 0},           {"printableAreaMargins", 0}, {"colorSetSpare", 1},       {"colorSeparations", 0},
    {"iccMatching", 1},        {"crdMatching", 0},         {"rgbSource", 101},          {"colorSimulation", 113},
    {"destinationProfile", 137}, {"crdDefault", 0},        {"crdImages", 4},            {"crdText", 1},
    {"crdGraphics", 4},        {"crdColorSpace", 125},     {"dscEnabled", 0},           {"allowAppPostScript", 1},
    {"printPsErrors", 0},      {"useExternalHeader", 0},   {"eodMode", 0},              {"eodPosition", 2},
    {"jobTimeout", 0},         {"collate", 0},             {"copies", 1},               {"scaling", 100},
    {"proofAndPrint", 0},      {"emailNotify", 0},         {"overlayAllPages.enabled", 0},
    {"overlayAllPages.device", 0}, {"overlayFirstPage.enabled", 0}, {"overlayFirstPage.device", 0},
    {"overlayEvenPages.enabled", 0}, {"overlayEvenPages.device", 0}, {"overlayOddPages.enabled", 0},
    {"overlayOddPages.device", 0}, {"overlayComplex.enabled", 0}, {"overlayComplex.device", 0},
    {"overlayFirst", 1},       {"overlayCycle", 1},        {"watermarkCode", 1},        {"watermarkFirstPageOnly", 0},
    {"fontDownloadFormat", 1}, {"useFontSubstitution", 1},
    // the watermark block's defaults
    {"watermarkStyle", 0},     {"watermarkSize", 72},      {"watermarkAngle", 45},      {"watermarkColor", 0},
    {"watermarkIntensity", 50}, {"watermarkBackground", 1}, {"watermarkOutline", 0},    {"watermarkPositionMode", 0},
    {"watermarkOffsetX", 0},   {"watermarkOffsetY", 0},
};

// Text fields and the exact text the reset stores in each; an empty text means a cleared field.
const std::pair<const char*, const char*> kFixedTexts[] = {
    {"colorSetName", "AutoCustomColor"}, {"externalHeaderPath", ""}, {"proofFileName", ""}, {"emailAddress", ""},
    {"overlayAllPages.overlayFile", ""}, {"overlayFirstPage.overlayFile", ""}, {"overlayEvenPages.overlayFile", ""},
    {"overlayOddPages.overlayFile", ""}, {"overlayComplex.overlayFile", ""}, {"watermarkName", "Kein"},
    {"watermarkText", "Wasserzeichen"}, {"watermarkFont", "Courier New"},
};

// Fields that only the PPD step writes.
const char* const kPpdFields[] = {"staple", "paperSize", "mediaType", "resolutionDpi", "resolutionCode",
                                  "defaultHalftone", "halftoneImages", "halftoneText", "halftoneGraphics",
                                  "printQuality"};

// Because the record starts from the pattern, a field the reset did not store keeps a patterned
// value and fails its expectation. The null PPD limits the reset to its fixed step.
TEST(SettingsResetTest, StoresTheFixedValuesFieldByField) {
  SettingsRecord r = Patterned();
  const SettingsRecord before = r;
  model::ResetSettingsRecord(r, nullptr);
  for (const Expected& e : kFixedValues) EXPECT_EQ(r.GetInt(e.field), e.value) << e.field;
  for (const auto& [field, text] : kFixedTexts) {
    EXPECT_EQ(r.GetText(field), text) << field;
    // Texts are cleared to the end of their field, not just terminated.
    auto bytes = r.Bytes(field);
    // The check starts at the text's length, which for an empty text is the whole field. A reset
    // that only wrote a terminator would leave pattern bytes behind and fail here. ASSERT ends the
    // test at the first stray byte instead of reporting every one.
    for (std::size_t i = std::string(text).size(); i < bytes.size(); ++i) ASSERT_EQ(bytes[i], 0) << field << " " << i;
  }
  const std::uint32_t palette[16] = {0x0000FF, 0x00FF00, 0xFF0000, 0x000000, 0xFFFFFF, 0x0000C0, 0x000080, 0x000040,
                                     0x4040FF, 0x8080FF, 0xC0C0FF, 0xC0C0C0, 0x808080, 0x404040, 0xC00000, 0x800000};
  // All 16 palette values are compared one by one through GetArray.
  for (std::size_t i = 0; i < 16; ++i) EXPECT_EQ(r.GetArray("paletteColors", i), palette[i]) << i;
  // Without a PPD the PPD-derived fields keep what they had.
  for (const char* field : kPpdFields) EXPECT_EQ(r.GetInt(field), before.GetInt(field)) << field;
}

TEST(SettingsResetTest, EditingAPredefinedWatermarkTakesItsNameAsText) {
  // The chosen watermark is reset to "Kein" first, so in the editor's mode 2
  // the text becomes that name; in any other mode the text of a new one.
  for (auto [mode, text] : {std::pair{0, "Wasserzeichen"}, std::pair{1, "Wasserzeichen"}, std::pair{2, "Kein"}}) {
    SettingsRecord r = Patterned();
    // This name is not a predefined one. So when mode 2 yields "Kein", the text follows the name
    // the reset stored, not the name the record came with.
    r.SetText("watermarkName", "Mein Zeichen");
    model::ResetSettingsRecord(r, nullptr, mode);
    EXPECT_EQ(r.GetText("watermarkText"), text) << "mode " << mode;
  }
}

// A PPD is given so that the PPD step runs too. The test then marks every byte of every field
// either step may store, using each field's offset and width from Fields(). Every other byte must
// still hold its pattern.
TEST(SettingsResetTest, LeavesEveryByteItDoesNotNameUnchanged) {
  InlinePpd ppd(
      "*OpenUI *PageSize: PickOne\n*DefaultPageSize: A4\n*PageSize A4: \"\"\n*CloseUI: *PageSize\n"
      "*OpenUI *Resolution: PickOne\n*DefaultResolution: 600dpi\n*Resolution 600dpi: \"\"\n*CloseUI: *Resolution\n");
  ASSERT_NE(ppd.get(), nullptr);
  SettingsRecord r = Patterned();
  const SettingsRecord before = r;
  model::ResetSettingsRecord(r, ppd.get());

  std::set<std::string> written;
  for (const Expected& e : kFixedValues) written.insert(e.field);
  for (const auto& t : kFixedTexts) written.insert(t.first);
  for (const char* field : kPpdFields) written.insert(field);
  // paletteColors is stored but appears in neither list, so it is added by hand.
  written.insert("paletteColors");
  std::vector<bool> named(SettingsRecord::kStorageSize, false);
  for (const FieldInfo& f : SettingsRecord::Fields()) {
    // Fields missing from written leave their bytes unmarked, so those bytes are held to the
    // pattern.
    if (!written.count(f.name)) continue;
    for (std::size_t i = f.offset; i < f.offset + f.width; ++i) named[i] = true;
  }
  for (std::size_t i = 0; i < SettingsRecord::kStorageSize; ++i) {
    if (!named[i]) {
      EXPECT_EQ(r.Data()[i], before.Data()[i]) << "byte " << i;
    }
  }
  // Among them the areas the program only carries, and the identity.
  EXPECT_EQ(r.GetText("printerName"), before.GetText("printerName"));
  // FeedDirection is read through its own accessor, not by field name.
  EXPECT_EQ(r.FeedDirection(), before.FeedDirection());
}

// Resetting an already reset record must change nothing, with and without a PPD. The cast gives
// both list elements one pointer type. Without it the braced list would mix nullptr_t and a
// pointer and could not be deduced.
TEST(SettingsResetTest, TwiceGivesTheSameRecordAsOnce) {
  InlinePpd ppd(
      "*OpenUI *HalftoneType: PickOne\n*DefaultHalftoneType: High\n*HalftoneType High: \"\"\n*CloseUI: *HalftoneType\n");
  ASSERT_NE(ppd.get(), nullptr);
  for (const ppd::PpdDatabase* db : {static_cast<const ppd::PpdDatabase*>(nullptr), ppd.get()}) {
    SettingsRecord once = Patterned();
    model::ResetSettingsRecord(once, db);
    SettingsRecord twice = once;
    model::ResetSettingsRecord(twice, db);
    // The record's == decides, and the streamed label tells which pass failed.
    EXPECT_TRUE(once == twice) << (db ? "with PPD" : "without PPD");
  }
}

// One PPD body and the fields to check after resetting with it; fields left out of expected are
// not checked for that case.
struct PpdCase {
  const char* name;
  const char* body;
  std::vector<Expected> expected;
};

// resolutionCode is 5 and every PPD-derived field 77 before each reset, so a
// fallback and a kept value can be told apart.
const PpdCase kPpdCases[] = {
    {"every default in its table",
     "*OpenUI *AdvStaple: PickOne\n*DefaultAdvStaple: Front\n*AdvStaple None: \"\"\n*AdvStaple Front: \"\"\n"
     "*CloseUI: *AdvStaple\n"
     "*OpenUI *PageSize: PickOne\n*DefaultPageSize: A5\n*PageSize A4: \"\"\n*PageSize A5: \"\"\n*CloseUI: *PageSize\n"
     "*OpenUI *MediaType: PickOne\n*DefaultMediaType: Transparency\n*MediaType PlainPaper: \"\"\n"
     "*MediaType Transparency: \"\"\n*CloseUI: *MediaType\n"
     "*OpenUI *OutputBin: PickOne\n*DefaultOutputBin: Lower\n*OutputBin Upper: \"\"\n*OutputBin Lower: \"\"\n"
     "*CloseUI: *OutputBin\n"
     "*OpenUI *Resolution: PickOne\n*DefaultResolution: 1200dpi\n*Resolution 600dpi: \"\"\n"
     "*Resolution 1200dpi: \"\"\n*CloseUI: *Resolution\n"
     "*OpenUI *HalftoneType: PickOne\n*DefaultHalftoneType: AgfaABS\n*HalftoneType PrinterDefault: \"\"\n"
     "*HalftoneType AgfaABS: \"\"\n*CloseUI: *HalftoneType\n"
     "*OpenUI *PrintQuality: PickOne\n*DefaultPrintQuality: FineMode\n*PrintQuality NormalMode: \"\"\n"
     "*PrintQuality FineMode: \"\"\n*CloseUI: *PrintQuality\n",
     {{"staple", 1}, {"paperSize", 11}, {"mediaType", 2}, {"outputBin", 2}, {"resolutionCode", 3},
      {"resolutionDpi", 1200}, {"defaultHalftone", 9}, {"halftoneImages", 9}, {"halftoneText", 9},
      {"halftoneGraphics", 9}, {"printQuality", 1}}},
    {"features missing: every fallback, the resolution code kept",
     "*OpenUI *InputSlot: PickOne\n*DefaultInputSlot: Upper\n*InputSlot Upper: \"\"\n*CloseUI: *InputSlot\n",
     {{"staple", 0}, {"paperSize", 1}, {"mediaType", 1}, {"outputBin", 1}, {"resolutionCode", 5},
      {"resolutionDpi", 600}, {"defaultHalftone", 0}, {"halftoneImages", 0}, {"halftoneText", 0},
      {"halftoneGraphics", 0}, {"printQuality", 0}}},
    {"keywords the tables lack get codes of their own, apart from the tables' codes",
     "*OpenUI *PageSize: PickOne\n*DefaultPageSize: Huge\n*PageSize A4: \"\"\n*PageSize Huge: \"\"\n"
     "*CloseUI: *PageSize\n"
     "*OpenUI *MediaType: PickOne\n*DefaultMediaType: Cardboard\n*MediaType Cardboard: \"\"\n*CloseUI: *MediaType\n"
     "*OpenUI *Resolution: PickOne\n*DefaultResolution: 720dpi\n*Resolution 720dpi: \"\"\n*CloseUI: *Resolution\n",
     {{"paperSize", 1000}, {"mediaType", 1000}, {"resolutionCode", 1000}, {"resolutionDpi", 600}}},
    {"a Resolution feature without options has no default",
     "*OpenUI *Resolution: PickOne\n*CloseUI: *Resolution\n",
     {{"resolutionCode", 5}, {"resolutionDpi", 600}}},
    {"without a default statement the compiled default is the first option",
     "*OpenUI *Resolution: PickOne\n*Resolution 1200dpi: \"\"\n*Resolution 600dpi: \"\"\n*CloseUI: *Resolution\n",
     {{"resolutionCode", 3}, {"resolutionDpi", 1200}}},
    {"dpi follows the code",
     "*OpenUI *Resolution: PickOne\n*DefaultResolution: 2400dpi\n*Resolution 2400dpi: \"\"\n*CloseUI: *Resolution\n",
     {{"resolutionCode", 4}, {"resolutionDpi", 2400}}},
};

// In the first case every default maps through its table. Front gives staple 1, A5 gives paper
// size 11, 1200dpi gives code 3 with 1200 dpi, and AgfaABS gives 9 in all four halftone fields.
// With a feature absent, its field falls back to 0 or 1 and dpi to 600, but resolutionCode keeps
// its 5. Keywords outside the tables get 1000, and 720dpi still gives 600 dpi, so dpi comes from
// the code and not from the keyword's digits.
TEST(SettingsResetTest, PpdDefaultsAndFallbacks) {
  for (const PpdCase& c : kPpdCases) {
    SCOPED_TRACE(c.name);
    InlinePpd ppd(c.body);
    ASSERT_NE(ppd.get(), nullptr);
    SettingsRecord r;
    for (const char* field : kPpdFields) r.SetInt(field, 77);
    r.SetInt("resolutionCode", 5);
    // Each PPD is compiled fresh. A Resolution feature without options offers no default and
    // leaves code 5. One without a default statement takes its first option, 1200dpi, which gives
    // code 3.
    model::ResetSettingsRecord(r, ppd.get());
    // Only the listed fields are compared; in the third case staple, outputBin and the halftone
    // fields go unchecked.
    for (const Expected& e : c.expected) EXPECT_EQ(r.GetInt(e.field), e.value) << e.field;
  }
}

// This test uses a default-constructed record rather than the pattern, and reads the example
// printer's PPD from disk. resolutionCode 2 with 600 dpi fits the pairs seen above: 3 with 1200
// and 4 with 2400.
TEST(SettingsResetTest, ExamplePrinterGetsItsPpdDefaults) {
  test_support::CompiledPpd ppd(test_support::Example("KVXCL24.ppd"));
  ASSERT_NE(ppd.get(), nullptr);
  SettingsRecord r;
  model::ResetSettingsRecord(r, ppd.get());
  EXPECT_EQ(r.GetInt("paperSize"), 9);  // A4
  EXPECT_EQ(r.GetInt("mediaType"), 1);  // PlainPaper
  EXPECT_EQ(r.GetInt("outputBin"), 1);  // Upper
  EXPECT_EQ(r.GetInt("resolutionCode"), 2);
  EXPECT_EQ(r.GetInt("resolutionDpi"), 600);
  EXPECT_EQ(r.GetInt("staple"), 0);
}

}  // namespace
