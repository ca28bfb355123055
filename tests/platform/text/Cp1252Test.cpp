#include "platform/text/Cp1252.h"

#include <gtest/gtest.h>

using namespace platform::text;

TEST(Cp1252, EveryByteRoundTrips) {
  std::string all;
  for (int c = 1; c < 256; ++c) all += static_cast<char>(c);
  std::string back;
  ASSERT_TRUE(Utf8ToCp1252(Cp1252ToUtf8(all), back));
  EXPECT_EQ(back, all);
}

TEST(Cp1252, GermanAndHighRange) {
  EXPECT_EQ(Cp1252ToUtf8("\xDC" "berlagerung"), "Überlagerung");
  EXPECT_EQ(Cp1252ToUtf8("\x80"), "€");
  std::string out;
  ASSERT_TRUE(Utf8ToCp1252("Größe €", out));
  EXPECT_EQ(out, "Gr\xF6\xDF" "e \x80");
}

TEST(Cp1252, RefusesWhatTheCodePageLacks) {
  std::string out;
  EXPECT_FALSE(Utf8ToCp1252("\xE2\x88\x9E", out));  // infinity sign
  EXPECT_FALSE(Utf8ToCp1252("\xC3", out));          // cut sequence
  EXPECT_FALSE(Utf8ToCp1252("\xC0\x80", out));      // overlong NUL
}

TEST(Cp1252, CaseFolding) {
  EXPECT_TRUE(EqualNoCase1252("Printers\\\xE4", "PRINTERS\\\xC4"));
  EXPECT_EQ(CompareNoCase1252("abc", "ABD"), -1);
  EXPECT_EQ(CompareNoCase1252("ab", "AB c"), -1);
  EXPECT_EQ(ToUpper1252(0xF7), 0xF7);  // division sign has no case
  EXPECT_EQ(ToUpper1252(0xFF), 0x9F);
}

// The system registry's order: upper case first, then UTF-16 code units, a
// prefix before the longer name. Bytes 0x80-0x9F stand for characters far
// above Latin-1, so byte order would put them before the umlauts.
TEST(Cp1252, RegistryOrder) {
  struct Case {
    const char* a;
    const char* b;
    int expected;
  } cases[] = {
      {"alpha", "ALPHA", 0},
      {"Alp", "alpha", -1},               // a prefix first
      {"b Number", "C Bytes", -1},        // without regard to case
      {"Zoo", "\xC4pfel", -1},            // Z (0x5A) before A-umlaut (0xC4)
      {"\xE4rger", "\xC4pfel", 1},        // a-umlaut folds to A-umlaut: R after P
      {"\xC4pfel", "\x8A" "aft", -1},     // S-caron is U+0160
      {"\x80uro", "\x8A" "aft", 1},       // the euro sign is U+20AC
      {"\xFF", "\x9F", 0},                // y-diaeresis folds to Y-diaeresis
      {"GR\xD6SSE", "gr\xF6\xDF" "e", -1}, // sharp s has no upper case here
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CompareRegistryOrder1252(c.a, c.b), c.expected) << c.a << " / " << c.b;
    EXPECT_EQ(CompareRegistryOrder1252(c.b, c.a), -c.expected) << c.b << " / " << c.a;
  }
}
