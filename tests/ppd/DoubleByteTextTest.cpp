#include "ppd/DoubleByteText.h"

#include <gtest/gtest.h>

#include <string>

#include "support/CompiledPpd.h"
#include "ppd/PpdDatabase.h"

namespace {

using ppd::DoubleByte;

TEST(DoubleByteTextTest, KeepsWhatWindows1252HoldsAndMarksTheRest) {
  struct Case {
    DoubleByte kind;
    const char* in;
    const char* out;
    bool substituted = true;
  } cases[] = {
      {DoubleByte::ShiftJis, "\x83\x67\x83\x8C\x83\x43\x82\x50", "???1"},  // "tray 1" in katakana, full-width 1
      {DoubleByte::ShiftJis, "MP \x83\x67\x83\x8C\x83\x43", "MP ???"},
      {DoubleByte::ShiftJis, "\x82\x60\x82\x53\x81\x40(\x82\x81)", "A4 (a)", false},
      {DoubleByte::ShiftJis, "\xB1\xB2 x", "?? x"},  // half-width katakana
      {DoubleByte::ShiftJis, "end\x83", "end?"},     // a lead byte without its trail
      {DoubleByte::Euc, "\xC6\xAE\xB7\xB9\xC0\xCC 1", "??? 1"},  // Korean "tray 1"
      {DoubleByte::Euc, "\xA3\xC1\xA3\xB4\xA1\xA1\xA3\xA8\xA3\xE1\xA3\xA9", "A4 (a)", false},
      {DoubleByte::Euc, "plain", "plain", false},
  };
  for (const Case& c : cases) {
    std::string text = c.in;
    EXPECT_EQ(ppd::DoubleByteToWindows1252(text.data(), c.kind), c.substituted) << c.in;
    EXPECT_STREQ(text.c_str(), c.out) << c.in;
  }
}

// A translation shown whole stays; one with characters Windows-1252 lacks
// gives way to the option's keyword.
TEST(DoubleByteTextTest, AJapanesePpdShowsNoShiftJisBytesAndALatinOneKeepsItsOwn) {
  struct Case {
    const char* encoding;
    const char* translation;
    const char* shown;
  } cases[] = {
      {"JIS83-RKSJ", "\x83\x67\x83\x8C\x83\x43\x82\x50", "Tray1"},
      {"JIS83-RKSJ", "\x82\x60\x82\x53", "A4"},
      {"None", "\xC6\xAE\xB7\xB9\xC0\xCC 1", "Tray1"},  // the Korean and Chinese PPDs say None
      {"ISOLatin1", "Sch\xE4tzung", "Sch\xE4tzung"},  // German stays as it is
      {"WindowsANSI", "Gr\xF6\xDF" "e", "Gr\xF6\xDF" "e"},
  };
  for (const Case& c : cases) {
    test_support::InlinePpd ppd(std::string("*OpenUI *InputSlot: PickOne\n*DefaultInputSlot: Tray1\n*InputSlot Tray1/") +
                                    c.translation + ": \"\"\n*CloseUI: *InputSlot\n",
                                c.encoding);
    ASSERT_NE(ppd.get(), nullptr) << c.encoding;
    const ppd::PpdOption* option = nullptr;
    ASSERT_TRUE(ppd.get()->FindOptions("InputSlot", &option)) << c.encoding;
    EXPECT_STREQ(ppd.get()->ShownText(option), c.shown) << c.encoding;
  }
}

}  // namespace
