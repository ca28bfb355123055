// The watermark as job options: what psdriver writes comes back as the same
// watermark, and every option out of its range refuses the watermark.
#include "wmrender/WatermarkOptions.h"

#include <gtest/gtest.h>

namespace {

using wmrender::JobOptionList;
using wmrender::OptionsVerdict;
using wmrender::WatermarkSettings;

TEST(WatermarkOptionsTest, WhatIsWrittenIsReadBackAsTheSameWatermark) {
  const WatermarkSettings cases[] = {
      {.text = "VERTRAULICH"},
      {.text = "F\xfcr Sie, bitte \"nicht\" weitergeben",  // Windows-1252 \xfc is ü
       .face = "DejaVu Serif", .style = 3, .size = 350, .angle = 360, .color = 4, .intensity = 0,
       .background = false, .outline = true, .positionMode = 1, .offsetX = -306, .offsetY = 396,
       .firstPageOnly = true},
      {.text = "x", .style = 1, .size = 4, .angle = 0, .color = 0, .intensity = 100, .positionMode = 1,
       .offsetX = 306, .offsetY = -396},
  };
  for (const WatermarkSettings& s : cases) {
    // Each case goes out as options and must come back equal field by field. The three cases cover
    // defaults, every field changed, and the bounds of the ranges.
    JobOptionList options = wmrender::WatermarkToOptions(s);
    // Every field is written as an option, so the list is as long as the list of known option
    // names.
    EXPECT_EQ(options.size(), wmrender::WatermarkOptionNames().size());
    WatermarkSettings back;
    std::string why;
    // The explanation in why is shown if the read fails, and ASSERT stops the test before back is
    // compared.
    ASSERT_EQ(wmrender::WatermarkFromOptions(options, back, why), OptionsVerdict::Ok) << why;
    EXPECT_EQ(back, s) << s.text;
  }
  // The text travels as UTF-8.
  EXPECT_EQ(wmrender::WatermarkToOptions(cases[1])[0].second, "F\xc3\xbcr Sie, bitte \"nicht\" weitergeben");
}

TEST(WatermarkOptionsTest, OnlyTheTextIsNeededAndTheRestTakesTheEditorsDefaults) {
  WatermarkSettings s;
  std::string why;
  // copies is no watermark option and is ignored. Every option left out keeps the default of a
  // freshly built WatermarkSettings.
  ASSERT_EQ(wmrender::WatermarkFromOptions({{"copies", "2"}, {"psdlg-watermark-text", "ENTWURF"}}, s, why),
            OptionsVerdict::Ok);
  EXPECT_EQ(s, (WatermarkSettings{.text = "ENTWURF"}));
  EXPECT_EQ(s.face, "Courier New");
  EXPECT_EQ(s.size, 72);
  EXPECT_EQ(s.angle, 45);
  EXPECT_EQ(s.intensity, 50);
  EXPECT_TRUE(s.background);
  EXPECT_EQ(wmrender::WatermarkFromOptions({{"copies", "2"}, {"psdlg-watermarks", "x"}}, s, why), OptionsVerdict::None);
}

TEST(WatermarkOptionsTest, AHugeTextIsCutToWhatTheRecordHolds) {
  WatermarkSettings s;
  std::string why;
  std::string huge;
  // 5000 two-byte UTF-8 characters, far past what either field holds.
  for (int i = 0; i < 5000; ++i) huge += "\xc3\xa4";  // ä
  ASSERT_EQ(wmrender::WatermarkFromOptions({{"psdlg-watermark-text", huge}, {"psdlg-watermark-font", huge}}, s, why),
            OptionsVerdict::Ok);
  // After conversion each ä is one Windows-1252 byte: the text keeps 63 of them and the face 31.
  EXPECT_EQ(s.text, std::string(63, '\xe4'));
  EXPECT_EQ(s.face, std::string(31, '\xe4'));
}

TEST(WatermarkOptionsTest, AnOptionOutsideItsRangeRefusesTheWatermark) {
  struct Case {
    const char* name;
    std::string value;
    const char* why;
  } cases[] = {
      {"psdlg-watermark-text", "", "the watermark text is empty"},
      {"psdlg-watermark-text", "\xe4\xb8\xad", "not valid (a text of Windows-1252 characters)"},  // 中
      {"psdlg-watermark-text", "\xff\xfe", "not valid"},                                          // not UTF-8
      {"psdlg-watermark-font", "", "not valid (a face name"},
      {"psdlg-watermark-style", "fett", "normal, bold, italic or bold-italic"},
      {"psdlg-watermark-size", "3", "4 to 350"},
      {"psdlg-watermark-size", "351", "4 to 350"},
      {"psdlg-watermark-size", "72pt", "4 to 350"},
      {"psdlg-watermark-size", "99999999999999999999", "4 to 350"},
      {"psdlg-watermark-angle", "-1", "0 to 360"},
      {"psdlg-watermark-angle", "361", "0 to 360"},
      {"psdlg-watermark-color", "purple", "black, red, green, yellow or blue"},
      {"psdlg-watermark-intensity", "101", "0 to 100"},
      {"psdlg-watermark-outline", "yes", "true or false"},
      {"psdlg-watermark-background", "", "true or false"},
      {"psdlg-watermark-position", "left", "center or offset"},
      {"psdlg-watermark-offset-x", "307", "-306 to 306"},
      {"psdlg-watermark-offset-y", "-397", "-396 to 396"},
      {"psdlg-watermark-first-page-only", "1", "true or false"},
      {"psdlg-watermark-colour", "red", "unknown job option psdlg-watermark-colour"},
  };
  for (const Case& c : cases) {
    // A valid text comes first, so each row fails only on its own option. When the row is the text
    // key itself, the bad text still refuses the set even with a valid text already given.
    JobOptionList options = {{"psdlg-watermark-text", "TEST"}, {c.name, c.value}};
    // s is preset so the loop can show a refused read leaves the output untouched.
    WatermarkSettings s{.text = "unchanged"};
    std::string why;
    EXPECT_EQ(wmrender::WatermarkFromOptions(options, s, why), OptionsVerdict::Refused) << c.name << "=" << c.value;
    // Only a fragment of the message is matched, so the wording around it may change.
    EXPECT_NE(why.find(c.why), std::string::npos) << c.name << "=" << c.value << ": " << why;
    EXPECT_EQ(s.text, "unchanged") << "nothing taken from a refused set";
  }
  WatermarkSettings s;
  std::string why;
  EXPECT_EQ(wmrender::WatermarkFromOptions({{"psdlg-watermark-size", "72"}}, s, why), OptionsVerdict::Refused);
  EXPECT_NE(why.find("carry no psdlg-watermark-text"), std::string::npos) << why;
}

}  // namespace
