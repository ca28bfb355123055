/*
 * Checks SettingsRecord against a layout written out separately from its field table. The fields
 * must tile the 1246-byte storage without gaps. Numbers are little-endian and range-checked, and
 * texts are cut so they never spill. Bytes not owned by a written field survive every typed write.
 * The file also checks DPI lookup by code and that a LinkMessage is a 12-byte header followed by
 * the record, 1258 bytes in all.
 */
#include "link/SettingsRecord.h"

#include <cstring>
#include <map>
#include <string>

#include <gtest/gtest.h>

#include "link/LinkMessage.h"

namespace {

// The layout as the driver defines it, written out independently of the
// record's own table: name, offset, width.
struct Expected {
  const char* name;
  int offset;
  int width;
};
// Names only the fields to pin down, so gaps such as 233–246 and 975 must be covered by entries in
// the record's own table; the tiling test checks that.
const Expected kLayout[] = {
    {"showPrinterPages", 0, 1}, {"modelName", 1, 32}, {"printerName", 33, 32}, {"driverFilePath", 65, 100},
    {"paletteColors", 165, 64}, {"outputBin", 229, 2}, {"spare231", 231, 2}, {"colorDevice", 247, 2},
    {"orientation", 261, 2}, {"duplexMode", 263, 2}, {"pagesPerSheet", 265, 2}, {"printPageBorders", 267, 2},
    {"staple", 269, 2}, {"offsetStacking", 271, 2}, {"paperSize", 273, 2}, {"paperSource", 275, 2},
    {"mediaType", 277, 2}, {"coverPageEnabled", 279, 2}, {"coverPageSource", 281, 2},
    {"firstPageEnabled", 283, 2}, {"firstPageSource", 285, 2}, {"lastPageEnabled", 287, 2},
    {"lastPageSource", 289, 2}, {"resolutionDpi", 291, 4}, {"resolutionCode", 295, 2},
    {"defaultHalftone", 299, 2}, {"printQuality", 301, 2}, {"graphicsReservedFlag", 303, 2},
    {"tonerSaver", 305, 2}, {"negativeImage", 307, 2}, {"mirrorImage", 309, 2}, {"rotation", 311, 2},
    {"printableAreaMargins", 313, 2}, {"halftoneImages", 315, 2}, {"halftoneText", 317, 2},
    {"halftoneGraphics", 319, 2}, {"colorSetName", 321, 32}, {"rgbSourceProfileName", 353, 32},
    {"destinationProfileName", 385, 32}, {"simulationProfileName", 417, 32}, {"csaProfileName", 449, 32},
    {"colorSetCode", 481, 2}, {"colorSetSpare", 483, 2}, {"colorSeparations", 485, 2}, {"iccMatching", 487, 2},
    {"crdMatching", 489, 2}, {"rgbSource", 491, 2}, {"colorSimulation", 493, 2}, {"destinationProfile", 495, 2},
    {"crdDefault", 497, 2}, {"crdImages", 499, 2}, {"crdText", 501, 2}, {"crdGraphics", 503, 2},
    {"crdColorSpace", 505, 2}, {"colorModel", 507, 2}, {"dscEnabled", 509, 2}, {"allowAppPostScript", 511, 2},
    {"printPsErrors", 513, 2}, {"useExternalHeader", 515, 2}, {"externalHeaderPath", 517, 64},
    {"eodMode", 581, 2}, {"eodPosition", 583, 2}, {"jobTimeout", 585, 2}, {"collate", 587, 2},
    {"copies", 589, 2}, {"scaling", 591, 2}, {"proofAndPrint", 593, 2}, {"proofFileName", 595, 64},
    {"emailNotify", 659, 2}, {"emailAddress", 661, 64},
    {"overlayAllPages.enabled", 725, 2}, {"overlayAllPages.overlayFile", 727, 13}, {"overlayAllPages.device", 740, 2},
    {"overlayFirstPage.enabled", 742, 2}, {"overlayEvenPages.enabled", 759, 2}, {"overlayOddPages.enabled", 776, 2},
    {"overlayComplex.enabled", 793, 2}, {"overlayComplex.device", 808, 2},
    {"overlayFirst", 810, 2}, {"overlayCycle", 812, 2}, {"watermarkCode", 814, 2},
    {"watermarkFirstPageOnly", 816, 2}, {"watermarkName", 818, 32}, {"watermarkText", 850, 64},
    {"watermarkFont", 914, 32}, {"watermarkFontData", 946, 2}, {"watermarkStyle", 948, 2},
    {"watermarkSize", 950, 2}, {"watermarkAngle", 952, 2}, {"watermarkColor", 954, 2},
    {"watermarkIntensity", 956, 2}, {"watermarkBackground", 958, 1}, {"watermarkOutline", 959, 1},
    {"watermarkPositionMode", 960, 2}, {"watermarkOffsetX", 962, 2}, {"watermarkOffsetY", 964, 2},
    {"optionalDisk", 966, 1}, {"optionalDuplexer", 967, 1}, {"optionalBin", 968, 1}, {"optionalBin2", 969, 1},
    {"optionalBin3", 970, 1}, {"optionalBin4", 971, 1}, {"optionalBin5", 972, 1}, {"optionalBin6", 973, 1},
    {"optionalBin7", 974, 1}, {"optionalFeeder", 976, 1}, {"optionalEnvelope", 977, 1},
    {"optionalStacker", 978, 1}, {"optionalFinisher", 979, 1}, {"optionalMailbox", 980, 1},
    {"optionalMultires", 981, 1}, {"accountAuthor", 982, 64}, {"accountHost", 1046, 64},
    {"accountChargeNumber", 1110, 64}, {"snmpCommunity", 1174, 32}, {"printerAddress", 1206, 16},
    {"fontDownloadFormat", 1222, 2}, {"useFontSubstitution", 1224, 2}, {"customMinWidth", 1226, 2},
    {"customMaxWidth", 1228, 2}, {"customMinHeight", 1230, 2}, {"customMaxHeight", 1232, 2},
    {"customWidth", 1234, 4}, {"customHeight", 1238, 4}, {"customUnit", 1242, 2}, {"feedDirection", 1244, 2},
};

TEST(SettingsRecord, EveryFieldSitsAtItsOffsetWithItsWidth) {
  for (const auto& e : kLayout) {
    const FieldInfo* f = SettingsRecord::FindField(e.name);
    ASSERT_NE(nullptr, f) << e.name;
    EXPECT_EQ(e.offset, f->offset) << e.name;
    EXPECT_EQ(e.width, f->width) << e.name;
  }
}

TEST(SettingsRecord, TableTilesTheStorageWithoutGapsOrDuplicates) {
  std::size_t next = 0;
  std::map<std::string, int> names;
  // Fields are visited in table order, and each must begin exactly where the previous one ended.
  for (const auto& f : SettingsRecord::Fields()) {
    EXPECT_EQ(next, f.offset) << f.name;
    next = f.offset + f.width;
    EXPECT_EQ(1, ++names[f.name]) << f.name;
    if (f.kind == FieldKind::U16 || f.kind == FieldKind::S16) {
      EXPECT_EQ(2, f.width) << f.name;
    }
    if (f.kind == FieldKind::U32 || f.kind == FieldKind::F32) {
      EXPECT_EQ(4, f.width) << f.name;
    }
  }
  EXPECT_EQ(SettingsRecord::kStorageSize, next);
  EXPECT_EQ(1246u, SettingsRecord::kStorageSize);
  EXPECT_EQ(1258u, LinkMessage::kSize);
}

TEST(SettingsRecord, NumbersAreLittleEndianAtOddOffsets) {
  SettingsRecord r;
  // paperSize sits at the odd offset 273, so −1 must become FF FF there with no alignment padding.
  ASSERT_TRUE(r.SetInt("paperSize", -1));
  EXPECT_EQ(-1, r.GetInt("paperSize"));
  EXPECT_EQ(0xFF, r.Data()[273]);
  EXPECT_EQ(0xFF, r.Data()[274]);
  // 0x01020304 at 291 gives 04 at 291 and 01 at 294, which is little-endian.
  ASSERT_TRUE(r.SetInt("resolutionDpi", 0x01020304));
  EXPECT_EQ(0x04, r.Data()[291]);
  EXPECT_EQ(0x01, r.Data()[294]);
  // staple takes −1 and reads back 0xFFFF. In contrast, showPrinterPages refuses −1 in the range
  // test below.
  ASSERT_TRUE(r.SetInt("staple", -1));  // a "no choice" code in an unsigned field keeps its bit pattern
  EXPECT_EQ(0xFFFF, r.GetInt("staple"));
  r.SetFloat("customWidth", 210.5f);
  EXPECT_EQ(210.5f, r.GetFloat("customWidth"));
  // Entry 15 starts at 165 + 15*4 = 225, and 0x800000 puts 0x80 in its third byte, 227.
  r.SetArray("paletteColors", 15, 0x800000);
  EXPECT_EQ(0x80u, r.Data()[165 + 60 + 2]);
  r.SetFeedDirection(9);
  EXPECT_EQ(9, r.GetInt("feedDirection"));
  EXPECT_EQ(9, r.Data()[1244]);
}

// Each pair sits on the boundary of its width: 255 and 256 for one byte, 65535 and 65536 for
// unsigned 16 bits, −32768 and −32769 for signed 16 bits, and 2^32−1 and 2^32 for 32 bits.
TEST(SettingsRecord, OutOfRangeNumbersChangeNothing) {
  struct Case {
    const char* field;
    std::int64_t value;
    bool fits;
  } cases[] = {
      {"showPrinterPages", 255, true}, {"showPrinterPages", 256, false}, {"showPrinterPages", -1, false},
      {"copies", 65535, true},         {"copies", 65536, false},         {"paperSize", -32768, true},
      {"paperSize", -32769, false},    {"resolutionDpi", 0xFFFFFFFFLL, true}, {"resolutionDpi", 0x100000000LL, false},
  };
  for (const auto& c : cases) {
    SettingsRecord r;
    EXPECT_EQ(c.fits, r.SetInt(c.field, c.value)) << c.field << "=" << c.value;
    if (!c.fits) {
      EXPECT_EQ(SettingsRecord(), r) << c.field;
    }
  }
}

TEST(SettingsRecord, TextsAreCutToFieldSizeMinusOneAndNeverSpill) {
  SettingsRecord r;
  // The 0xAA fill shows any byte that a write touches outside its field.
  std::memset(r.Data(), 0xAA, SettingsRecord::kStorageSize);
  // The write returns false for a 40-character text yet keeps 15 characters plus a NUL at 1221.
  EXPECT_FALSE(r.SetText("printerAddress", std::string(40, 'x')));
  EXPECT_EQ(std::string(15, 'x'), r.GetText("printerAddress"));
  EXPECT_EQ(0, r.Data()[1206 + 15]);
  EXPECT_EQ(0xAA, r.Data()[1205]) << "byte before the field";
  EXPECT_EQ(0xAA, r.Data()[1222]) << "byte after the field";
  EXPECT_TRUE(r.SetText("overlayAllPages.overlayFile", "ABCDEFGH.OVL"));  // 12 characters fit in 13
  EXPECT_EQ("ABCDEFGH.OVL", r.GetText("overlayAllPages.overlayFile"));
  EXPECT_EQ(0xAA, r.Data()[740]);

  // A field filled without a NUL reads as all its bytes and no further.
  std::memset(r.Data() + 1, 'M', 32);
  // Bytes 1–32 hold 'M' and byte 33 still holds 0xAA, so the read must stop at the field's width.
  EXPECT_EQ(std::string(32, 'M'), r.GetText("modelName"));
}

TEST(SettingsRecord, CarriedBytesSurviveWritesOfEveryField) {
  SettingsRecord r;
  // Byte i holds i*7+3, and Bytes fields are skipped below, so the checked ranges show what typed
  // writes must leave alone.
  for (std::size_t i = 0; i < SettingsRecord::kStorageSize; ++i) r.Data()[i] = static_cast<std::uint8_t>(i * 7 + 3);
  const SettingsRecord before = r;
  for (const auto& f : SettingsRecord::Fields()) {
    switch (f.kind) {
      case FieldKind::Text: r.SetText(f.name, "t"); break;
      case FieldKind::U8: case FieldKind::U16: case FieldKind::S16: case FieldKind::U32: r.SetInt(f.name, 1); break;
      case FieldKind::F32: r.SetFloat(f.name, 1.0f); break;
      case FieldKind::U32Array: r.SetArray(f.name, 0, 1); break;
      case FieldKind::Bytes: break;
    }
  }
  auto same = [&](int from, int to) {
    for (int i = from; i <= to; ++i) EXPECT_EQ(before.Data()[i], r.Data()[i]) << "byte " << i;
  };
  same(233, 246);
  same(249, 260);
  same(297, 298);
  same(975, 975);
}

TEST(SettingsRecord, DpiForCode) {
  const std::pair<int, unsigned> cases[] = {{1, 300}, {2, 600}, {3, 1200}, {4, 2400}, {5, 600},
                                            {6, 1200}, {7, 1200}, {0, 600}, {-1, 600}, {99, 600}};
  // Codes 1–7 map as listed, and 0, negative and unknown codes all give 600.
  for (auto [code, dpi] : cases) EXPECT_EQ(dpi, SettingsRecord::DpiForCode(code)) << code;
}

TEST(SettingsRecord, WrongNameOrKindIsAProgrammingError) {
  SettingsRecord r;
  // An unknown name or a kind mismatch throws logic_error instead of reading or writing anything.
  EXPECT_THROW(r.GetInt("noSuchField"), std::logic_error);
  EXPECT_THROW(r.GetInt("modelName"), std::logic_error);
  EXPECT_THROW(r.SetText("paperSize", "x"), std::logic_error);
}

TEST(LinkMessage, LayoutOfFullMessage) {
  SettingsRecord r;
  r.SetText("modelName", "Demo");
  r.SetFeedDirection(8);
  LinkMessage m = LinkMessage::Make(1, 0x12345678, r);
  const std::uint8_t* d = m.Data();
  // The record starts at 12, so modelName (offset 1) lands at 13 and feedDirection (1244) at 1256.
  // The owner window's low byte 0x78 is at 8, and the status is at 4.
  EXPECT_EQ(0xEA, d[0]);  // 1258 = 0x04EA
  EXPECT_EQ(0x04, d[1]);
  EXPECT_EQ(1, d[4]);
  EXPECT_EQ(0x78, d[8]);
  EXPECT_EQ('D', d[12 + 1]);
  EXPECT_EQ(8, d[1256]);
  EXPECT_EQ(r, m.Settings());
}

}  // namespace
