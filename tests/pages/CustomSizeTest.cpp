// The custom paper size arithmetic: single-precision units, the numbers the
// dialog shows, and the bytes of the "CustomSizes" registry value.
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "pages/paper/CustomSize.h"

namespace {

using namespace paper;

TEST(CustomSize, FormatCustomNumber) {
  struct Case {
    float value;
    const char* text;
  } cases[] = {
      {8.267716f, "8.27"},  {210.0f, "210.00"}, {0.5f, ".50"},     {0.0f, "0.00"},   {595.2756f, "595.28"},
      {1.0f, "1.00"},       {0.994f, ".99"},    {0.996f, "1.00"},  {9.999f, "10.00"}, {99.995f, "100.00"},
      {0.125f, ".13"},      {2.375f, "2.38"},   {0.004f, ".00"},   {-0.5f, "0.50"},  {1234.5f, "1234.50"},
  };
  for (const Case& c : cases) EXPECT_EQ(FormatCustomNumber(c.value), c.text) << c.value;
}

TEST(CustomSize, LimitsInEachUnit) {
  // 762 and 2159 tenths of a millimetre: 3 by 8.5 inches.
  struct Case {
    int unit;
    const char* low;
    const char* high;
  } cases[] = {{kUnitInch, "3.00", "8.50"}, {kUnitMillimetre, "76.20", "215.90"}, {kUnitPoint, "216.00", "612.00"}};
  for (const Case& c : cases) {
    EXPECT_EQ(FormatCustomNumber(LimitInUnit(762, c.unit)), c.low) << c.unit;
    EXPECT_EQ(FormatCustomNumber(LimitInUnit(2159, c.unit)), c.high) << c.unit;
  }
  // Step by step in float the upper limit in points is exactly 612, so a
  // typed 612.00 passes; the factors multiplied first would give 611.99994.
  EXPECT_EQ(LimitInUnit(2159, kUnitPoint), 612.0f);
  EXPECT_LE(ParseCustomNumber("215.90"), LimitInUnit(2159, kUnitMillimetre));
  EXPECT_GT(ParseCustomNumber("215.91"), LimitInUnit(2159, kUnitMillimetre));
}

TEST(CustomSize, UnitSwitchesTakeTheShownValueBack) {
  // 210 mm straight to points is 595.28; through inches (8.27 shown) the
  // width becomes 210.058 mm and then 595.44 points.
  EXPECT_EQ(FormatCustomNumber(SizeInUnit(210.0f, kUnitPoint)), "595.28");
  const std::string inches = FormatCustomNumber(SizeInUnit(210.0f, kUnitInch));
  EXPECT_EQ(inches, "8.27");
  const float back = ToMillimetres(ParseCustomNumber(inches), kUnitInch);
  EXPECT_NEAR(back, 210.058f, 0.0005f);
  EXPECT_EQ(FormatCustomNumber(SizeInUnit(back, kUnitPoint)), "595.44");
  EXPECT_EQ(ToMillimetres(5.0f, kUnitMillimetre), 5.0f);
  EXPECT_EQ(FormatCustomNumber(ToMillimetres(612.0f, kUnitPoint)), "215.90");
  // A unit the record should not hold counts as millimetres.
  EXPECT_EQ(SizeInUnit(210.0f, 7), 210.0f);
}

TEST(CustomSize, ParseCustomNumber) {
  struct Case {
    const char* text;
    float value;
  } cases[] = {{"8.27", 8.27f}, {"+12", 12.0f}, {".5", 0.5f}, {"7.", 7.0f}, {".", 0.0f}, {"", 0.0f}, {"215.90", 215.9f},
                 {"1e5", 1.0f}, {"99999999999999999999999999999999999999999999", 3.4028235e38f}};
  for (const Case& c : cases) EXPECT_EQ(ParseCustomNumber(c.text), c.value) << c.text;
}

TEST(CustomSize, HundredthsAreCutNotRounded) {
  EXPECT_EQ(HundredthsOfMillimetre(210.0f), 21000);
  EXPECT_EQ(HundredthsOfMillimetre(297.0f), 29700);
  EXPECT_EQ(HundredthsOfMillimetre(215.9f), 21589);  // the float just below 215.9
  EXPECT_EQ(HundredthsOfMillimetre(-1.234f), -123);
  EXPECT_EQ(HundredthsOfMillimetre(1e30f), INT32_MAX);
}

TEST(CustomSize, CustomSizesValueLayout) {
  CustomSizesValue v = PackCustomSizes(210.0f, 297.0f);
  ASSERT_EQ(v.size(), 80u);
  EXPECT_STREQ(reinterpret_cast<const char*>(v.data()), "Benutzerdefin. Papierformat");
  for (std::size_t i = std::strlen(kCustomPaperName); i < 64; ++i) EXPECT_EQ(v[i], 0) << i;
  auto u32 = [&](int at) { return v[at] | v[at + 1] << 8 | v[at + 2] << 16 | static_cast<std::uint32_t>(v[at + 3]) << 24; };
  EXPECT_EQ(u32(64), 21000u);
  EXPECT_EQ(u32(68), 29700u);
  EXPECT_EQ(u32(72), 1u);
  EXPECT_EQ(v[76] | v[77] << 8, 0);
  EXPECT_EQ(v[78] | v[79] << 8, 258);
}

}  // namespace
