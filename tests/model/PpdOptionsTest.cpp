// The option questions pages and dialogs share, against a small PPD: which
// option a keyword names (and what stops the walk), and whether a
// constraint names another feature.
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "model/PpdOptions.h"
#include "support/CompiledPpd.h"
#include "support/TempDir.h"

namespace {

using model::OptionLookup;

// Resolution: three named options, one without a translation, one more
// named. 1200 dpi cannot go with the toner saver.
constexpr const char* kPpd =
    "*PPD-Adobe: \"4.3\"\n"
    "*FormatVersion: \"4.3\"\n"
    "*FileVersion: \"1.0\"\n"
    "*LanguageVersion: German\n"
    "*LanguageEncoding: ISOLatin1\n"
    "*PCFileName: \"OPTIONS.PPD\"\n"
    "*Manufacturer: \"Test\"\n"
    "*Product: \"(Test)\"\n"
    "*ModelName: \"Test\"\n"
    "*ShortNickName: \"Test\"\n"
    "*NickName: \"Test\"\n"
    "*OpenUI *Resolution/Aufl\xF6sung: PickOne\n"
    "*DefaultResolution: 600dpi\n"
    "*Resolution 300dpi/300 dpi: \"\"\n"
    "*Resolution 600dpi/600 dpi: \"\"\n"
    "*Resolution 1200dpi/1200 dpi: \"\"\n"
    "*Resolution 2400dpi: \"\"\n"
    "*Resolution 4800dpi/4800 dpi: \"\"\n"
    "*CloseUI: *Resolution\n"
    "*OpenUI *MiserMode/Tonersparen: Boolean\n"
    "*DefaultMiserMode: False\n"
    "*MiserMode True/Ein: \"\"\n"
    "*MiserMode False/Aus: \"\"\n"
    "*CloseUI: *MiserMode\n"
    "*UIConstraints: *Resolution 1200dpi *MiserMode True\n"
    "*UIConstraints: *MiserMode True *Resolution 1200dpi\n";

// Each test writes the PPD to a file in its own temporary directory and compiles it from there.
// Binary mode keeps the non-ASCII byte in the Resolution translation and the newlines exactly as
// written. A fatal failure in SetUp keeps the test body from running.
class PpdOptionsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(dir_.path().empty());
    std::ofstream(dir_.File("options.ppd"), std::ios::binary) << kPpd;
  }
  test_support::TempDir dir_{"psdlg-ppd-options"};
};

TEST_F(PpdOptionsTest, LookUpOptionSaysWhatItFound) {
  test_support::CompiledPpd ppd(dir_.File("options.ppd"));
  ASSERT_NE(ppd.get(), nullptr);
  struct Case {
    const char* what;
    const ppd::PpdDatabase* db;
    const char* feature;
    const char* keyword;
    OptionLookup::Result result;
    const char* translation;  // nullptr: none
  };
  // kNotOffered still carries a text: that of the last option the walk reached, "Aus" for
  // MiserMode. "true" misses "True" because keywords compare exactly. 2400dpi has no translation,
  // so it reports its keyword, and it does not end the walk before 4800dpi.
  const Case cases[] = {
      {"no database", nullptr, "Resolution", "600dpi", OptionLookup::kNoFeature, nullptr},
      {"no such feature", ppd.get(), "PageSize", "A4", OptionLookup::kNoFeature, nullptr},
      {"an offered option", ppd.get(), "Resolution", "600dpi", OptionLookup::kFound, "600 dpi"},
      {"a keyword compared exactly", ppd.get(), "MiserMode", "true", OptionLookup::kNotOffered, "Aus"},
      {"not offered: the last option's text", ppd.get(), "MiserMode", "Maybe", OptionLookup::kNotOffered, "Aus"},
      {"an option without translation goes by its keyword", ppd.get(), "Resolution", "2400dpi",
       OptionLookup::kFound, "2400dpi"},
      {"and the walk goes on past it", ppd.get(), "Resolution", "4800dpi", OptionLookup::kFound, "4800 dpi"},
      {"no keyword at all", ppd.get(), "MiserMode", nullptr, OptionLookup::kNotOffered, "Aus"},
  };
  for (const Case& c : cases) {
    const OptionLookup found = model::LookUpOption(c.db, c.feature, c.keyword);
    EXPECT_EQ(found.result, c.result) << c.what;
    // Both parts of the result are checked for every case, and the translation is compared against
    // null where none is expected.
    if (c.translation)
      EXPECT_STREQ(found.translation, c.translation) << c.what;
    else
      EXPECT_EQ(found.translation, nullptr) << c.what;
  }
}

// ConstraintNames takes the option by its translated text ("1200 dpi" or "Ein"), not by its
// keyword. The PPD lists the pair in both directions, so the check holds from either feature. 600
// dpi has no constraint, Duplex is named by none, and a null text or database gives false.
TEST_F(PpdOptionsTest, ConstraintNamesTheOtherFeatureOnlyForTheConstrainedOption) {
  test_support::CompiledPpd ppd(dir_.File("options.ppd"));
  ASSERT_NE(ppd.get(), nullptr);
  EXPECT_TRUE(model::ConstraintNames(ppd.get(), "Resolution", "1200 dpi", "MiserMode"));
  EXPECT_FALSE(model::ConstraintNames(ppd.get(), "Resolution", "600 dpi", "MiserMode"));
  EXPECT_FALSE(model::ConstraintNames(ppd.get(), "Resolution", "1200 dpi", "Duplex"));
  EXPECT_TRUE(model::ConstraintNames(ppd.get(), "MiserMode", "Ein", "Resolution"));
  EXPECT_FALSE(model::ConstraintNames(ppd.get(), "Resolution", nullptr, "MiserMode"));
  EXPECT_FALSE(model::ConstraintNames(nullptr, "Resolution", "1200 dpi", "MiserMode"));
  // The other feature's option comes along.
  std::string option;
  // AnyConstraint hands the callback the other feature's keyword and that feature's option text.
  // It is true here because the callback accepts Resolution, and the captured text shows the
  // option arrives translated, not as a keyword.
  EXPECT_TRUE(model::AnyConstraint(ppd.get(), "MiserMode", "Ein", [&](const char* keyword, const char* other) {
    if (other) option = other;
    return keyword && std::string(keyword) == "Resolution";
  }));
  EXPECT_EQ(option, "1200 dpi");
}

}  // namespace
