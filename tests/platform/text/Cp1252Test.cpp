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
