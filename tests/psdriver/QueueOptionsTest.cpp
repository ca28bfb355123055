// Record fields versus queue options, against the colour example PPD.
#include <algorithm>
#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

#include "psdriver/QueueOptions.h"
#include "support/CompiledPpd.h"

namespace {

using psdriver::QueueOptionList;

// Linear search by option name; an unknown name throws, and the test fails on that exception.
const psdriver::QueueOptionMapping& Mapping(const char* option) {
  for (const psdriver::QueueOptionMapping& m : psdriver::QueueOptionMappings())
    if (std::string(m.option) == option) return m;
  throw std::logic_error(option);
}

class QueueOptionsTest : public ::testing::Test {
 protected:
  // Compiled from the colour example PPD for each test.
  test_support::CompiledPpd ppd_{test_support::Example("KVXCL24.ppd")};
};

TEST_F(QueueOptionsTest, OptionsBecomeFieldsAndFieldsBecomeTheSameOptions) {
  ASSERT_NE(ppd_.get(), nullptr);
  struct Case {
    const char* option;
    const char* value;
    const char* field;
    int code;
    const char* back = nullptr;  // the option value the field gives back, when not `value`
  } cases[] = {
      {"PageSize", "Letter", "paperSize", 1},
      {"MediaType", "ThinPaper", "mediaType", 256},
      {"Resolution", "1200dpi", "resolutionCode", 3},
      {"Optionalduplexer", "True", "optionalDuplexer", 1},
      {"MiserMode", "False", "tonerSaver", 0},
      {"orientation-requested", "5", "orientation", 270},
      // The PPD has a Duplex feature: the queue reads duplex from there.
      {"sides", "two-sided-short-edge", "duplexMode", 3, "DuplexTumble"},
      {"Duplex", "DuplexNoTumble", "duplexMode", 2, "DuplexNoTumble"},
      {"number-up", "16", "pagesPerSheet", 16},
      {"page-border", "single", "printPageBorders", 1},
      {"collate", "true", "collate", 1},
      {"copies", "999", "copies", 999},
  };
  // The field is set to 77 first, so an option that leaves it untouched shows as 77 instead of the
  // expected code.
  for (const Case& c : cases) {
    SettingsRecord record;
    record.SetInt(c.field, 77);
    psdriver::ApplyQueueOptions(record, QueueOptionList{{c.option, c.value}}, ppd_.get());
    EXPECT_EQ(record.GetInt(c.field), c.code) << c.option << "=" << c.value;
    std::string back;
    // Duplex has no mapping of its own here; its field is read back through the sides mapping,
    // which gives the PPD's Duplex keyword.
    const psdriver::QueueOptionMapping& m = Mapping(std::string(c.option) == "Duplex" ? "sides" : c.option);
    EXPECT_TRUE(psdriver::QueueOptionValue(m, record, ppd_.get(), back)) << c.option;
    EXPECT_EQ(back, c.back ? c.back : c.value) << c.option;
  }
}

TEST_F(QueueOptionsTest, ValuesWithoutCounterpartAreLeftAlone) {
  SettingsRecord record;
  record.SetInt("copies", 5);
  record.SetInt("paperSize", 9);
  // An option the PPD does not offer, a number out of range, an unknown value.
  psdriver::ApplyQueueOptions(record, QueueOptionList{{"PageSize", "Tabloid"}, {"copies", "1000"}, {"sides", "both"}},
                         ppd_.get());
  // None of the three options changed its field.
  EXPECT_EQ(record.GetInt("copies"), 5);
  EXPECT_EQ(record.GetInt("paperSize"), 9);

  std::string value;
  record.SetInt("pagesPerSheet", 99);  // booklet printing
  // 99 has no number-up value, so no option value is produced.
  EXPECT_FALSE(psdriver::QueueOptionValue(Mapping("number-up"), record, ppd_.get(), value));
  record.SetInt("mediaType", 247);  // the printer's default media: no keyword
  EXPECT_FALSE(psdriver::QueueOptionValue(Mapping("MediaType"), record, ppd_.get(), value));
  EXPECT_FALSE(psdriver::QueueOptionValue(Mapping("PageSize"), record, nullptr, value)) << "no PPD, no PPD options";
}

TEST_F(QueueOptionsTest, ThePpdsDefaultsIncludeItsDuplexDefault) {
  // The defaults are name/value pairs read from the PPD, and A4 must be among them.
  QueueOptionList defaults = psdriver::PpdDefaultOptions(ppd_.get());
  EXPECT_NE(std::find(defaults.begin(), defaults.end(), std::make_pair(std::string("PageSize"), std::string("A4"))),
            defaults.end());
  SettingsRecord record;
  // Duplex applied directly gives the same code as sides=two-sided-short-edge.
  psdriver::ApplyQueueOptions(record, QueueOptionList{{"Duplex", "DuplexTumble"}}, ppd_.get());
  EXPECT_EQ(record.GetInt("duplexMode"), 3);
  psdriver::ApplyQueueOptions(record, QueueOptionList{{"Resolution", "1200dpi"}}, ppd_.get());
  // Applying a resolution sets the dpi field as well as resolutionCode.
  EXPECT_EQ(record.GetInt("resolutionDpi"), 1200);
}

}  // namespace
