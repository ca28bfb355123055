/*
 * Checks the text form of a settings record: SetFieldFromAssignment parses "name=value" into the
 * record, FormatRecord lists fields one per line, and FormatRecordDiff lists only the lines that
 * differ from another record. The cases cover hex input, signed and unsigned ranges, floats,
 * quoted and escaped text, UTF-8 text stored as single record bytes, arrays padded to 16 entries,
 * and refusals that leave the record unchanged and report an error.
 */
#include "link/RecordText.h"

#include <string>

#include <gtest/gtest.h>

namespace {

TEST(RecordText, SetAndShowEachKind) {
  struct Case {
    const char* assignment;
    const char* shown;  // the field's line afterwards
  } cases[] = {
      {"showPrinterPages=255", "showPrinterPages=255"},
      {"copies=0x3E7", "copies=999"},
      {"paperSize=-1", "paperSize=-1"},
      {"resolutionDpi=4294967295", "resolutionDpi=4294967295"},
      {"customWidth=210.5", "customWidth=210.5"},
      {"modelName=Fa\xC3\xA7" "ade \"1\\2\"", "modelName=\"Fa\xC3\xA7" "ade \\\"1\\\\2\\\"\""},
      {"watermarkText=\xE2\x82\xAC", "watermarkText=\"\xE2\x82\xAC\""},  // euro sign, 0x80 in the record
      {"paletteColors=255,0x00FF00", "paletteColors=255,65280,0,0,0,0,0,0,0,0,0,0,0,0,0,0"},
      {"reserved975=aB", "reserved975=ab"},
      {"overlayAllPages.overlayFile=ABCDEFGH.OVL", "overlayAllPages.overlayFile=\"ABCDEFGH.OVL\""},
  };
  for (const auto& c : cases) {
    SettingsRecord r;
    std::string error;
    ASSERT_TRUE(SetFieldFromAssignment(r, c.assignment, error)) << c.assignment << ": " << error;
    // The leading "\n" forces the match to start at a line start, so a field name cannot match
    // inside a longer one.
    EXPECT_NE(std::string::npos, ("\n" + FormatRecord(r)).find(std::string("\n") + c.shown + "\n")) << c.assignment;
    // Against a default record, the changed field must be the diff's only line.
    EXPECT_EQ(std::string(c.shown) + "\n", FormatRecordDiff(SettingsRecord(), r)) << c.assignment;
  }
  SettingsRecord euro;
  std::string error;
  ASSERT_TRUE(SetFieldFromAssignment(euro, "watermarkText=\xE2\x82\xAC", error));
  // The UTF-8 euro sign is stored as the single byte 0x80.
  EXPECT_EQ("\x80", euro.GetText("watermarkText"));
}

TEST(RecordText, RefusedValuesLeaveTheRecordAlone) {
  // Refusals include a 16-character printerAddress: it needs a NUL in its 16 bytes, and unlike
  // SetText, the assignment refuses instead of cutting.
  const char* bad[] = {
      "copies=65536",  "copies=-1",          "paperSize=32768", "showPrinterPages=256", "copies=",
      "copies=1.5",    "copies=--1",         "copies=0x",       "customWidth=nan",      "customWidth=1e50",
      "customWidth=",  "printerAddress=1234567890123456",      "modelName=\xFF\xFE",  "paletteColors=1,2,x",
      "paletteColors=1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1",         "reserved975=1",       "reserved975=zz",
      "nope=1",        "=1",                 "copies",
  };
  for (const char* a : bad) {
    SettingsRecord r;
    std::string error;
    EXPECT_FALSE(SetFieldFromAssignment(r, a, error)) << a;
    EXPECT_FALSE(error.empty()) << a;
    EXPECT_EQ(SettingsRecord(), r) << a;
  }
}

TEST(RecordText, TextWithoutNulIsShownWhole) {
  SettingsRecord r;
  // All 16 bytes of printerAddress are filled without a NUL; the text must stop at the field end,
  // at byte 1222.
  for (int i = 0; i < 16; ++i) r.Data()[1206 + i] = '7';
  EXPECT_NE(std::string::npos, FormatRecord(r).find("\nprinterAddress=\"7777777777777777\"\n"));
}

}  // namespace
