// Cutting files into statements, and the parsing helpers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PpdTestUtil.h"
#include "ppd/PpdCompiler.h"

using namespace ppd;

namespace {

// Holds one ReadStatement result: the status plus a copy of every statement field, compared as a
// whole by the defaulted ==.
struct Read {
  int status;
  std::string keyword, option, translation, value;
  int type;
  bool operator==(const Read&) const = default;
};

// Prints a Read so that a failed comparison shows every field.
std::ostream& operator<<(std::ostream& os, const Read& r) {
  return os << "{" << r.status << " '" << r.keyword << "' '" << r.option << "' '" << r.translation
            << "' '" << r.value << "' " << r.type << "}";
}

// Every ReadStatement result up to and including the first status other than
// 0 or 3.
std::vector<Read> ReadAll(const std::string& text) {
  // OpenBytes reads from memory and, like Open, resets the checksum, which then tracks every byte
  // handed out.
  PpdReader reader;
  std::uint16_t checksum = 0;
  std::vector<Read> out;
  if (!reader.OpenBytes(reinterpret_cast<const unsigned char*>(text.data()), text.size(), &checksum))
    return out;
  PpdStatement st;
  for (;;) {
    const int s = PpdCompiler::ReadStatement(reader, st);
    // The same statement object is reused for every call, so each result copies its fields, and
    // the value is taken by valueLen.
    out.push_back({s, st.keyword, st.option, st.translation, std::string(st.value, st.valueLen),
                   st.valueType});
    // A bad statement (status 3) lets reading go on with the next line. End of file, an abort or
    // any other status stops the loop, and that last result is still kept.
    if (s != kStatusDone && s != kStatusBadStatement) break;
  }
  // Only when the reader reached the end does the checksum cover the whole text and can be
  // compared with its CRC.
  if (out.back().status == kStatusEndOfFile) {  // every byte was read
    EXPECT_EQ(checksum, Crc16(reinterpret_cast<const unsigned char*>(text.data()), text.size()));
  }
  return out;
}

// Short names for the value types, so that each expected row fits on one line.
constexpr int Q = PpdStatement::kQuoted, P = PpdStatement::kPlain, S = PpdStatement::kSymbol,
              N = PpdStatement::kNoValue;

}  // namespace

TEST(PpdStatement, CutsFilesIntoStatements) {
  struct Case {
    const char* name;
    std::string text;
    std::vector<Read> expected;  // the final end-of-file result is checked separately
  };
  // 40 characters is the longest keyword that still reads; OverlongNamesAbort shows that 41
  // aborts.
  const std::string k40(40, 'K');
  // Each case shows one cutting rule. Only a line starting with '*' that is not a comment is a
  // statement. A missing colon, or an empty keyword, option or translation, gives status 3, and
  // reading resumes on the next line. A quoted value may span lines and ends at its closing quote.
  // Blanks before the colon stay in the translation. A plain value stops at '/'.
  const std::vector<Case> cases = {
      {"comments, other lines and an indented asterisk are no statements",
       "*% comment\nplain line\n *Indented: x\n\t*Tab: x\n*%*Hidden: x\n*Real: yes\n",
       {{0, "Real", "", "", "yes", P}}},
      {"option, translation, quoted value",
       "*PageSize Letter/US Letter: \"<</PageSize[612 792]>>setpagedevice\"\n",
       {{0, "PageSize", "Letter", "US Letter", "<</PageSize[612 792]>>setpagedevice", Q}}},
      {"quoted value over several lines keeps its line ends; End alone has no value",
       "*ExitServer: \"line1\r\nline2\nline3\" trailing junk\r\n*End\r\n*Next: 1\n",
       {{0, "ExitServer", "", "", "line1\r\nline2\nline3", Q},
        {0, "End", "", "", "", N},
        {0, "Next", "", "", "1", P}}},
      {"plain value stops at its translation",
       "*OpenGroup: InstallableOptions/Installierbare Optionen\n*X: y\n",
       {{0, "OpenGroup", "", "", "InstallableOptions", P}, {0, "X", "", "", "y", P}}},
      {"option without colon is a bad statement; the next line reads normally",
       "*PageSize Letter \"x\"\n*ColorDevice: True\n",
       {{3, "PageSize", "Letter", "", "", N}, {0, "ColorDevice", "", "", "True", P}}},
      {"blanks around the parts; a symbol value",
       "*Foo   Bar/Trans lation :   ^Sym\n",
       {{0, "Foo", "Bar", "Trans lation ", "^Sym", S}}},
      {"an asterisk followed by a line end has an empty keyword",
       "*\n*A: b\n", {{3, "", "", "", "", N}, {0, "A", "", "", "b", P}}},
      {"an empty option before the colon", "*A /x: y\n*B: c\n",
       {{3, "A", "", "", "", N}, {0, "B", "", "", "c", P}}},
      {"an empty translation", "*A b/: y\n", {{3, "A", "b", "", "", N}}},
      {"a 40-character keyword fits", "*" + k40 + ": v\n", {{0, k40, "", "", "v", P}}},
      {"an empty plain value", "*A: \n", {{0, "A", "", "", "", P}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<Read> got = ReadAll(c.text);
    ASSERT_FALSE(got.empty());
    // Every case must end in end of file. That result is popped so the rest can be compared with
    // the expected statements.
    EXPECT_EQ(got.back().status, kStatusEndOfFile);
    got.pop_back();
    EXPECT_EQ(got, c.expected);
  }
}

TEST(PpdStatement, OverlongNamesAbort) {
  // Keywords and options are limited to 40 characters and translations to 128. One more character
  // in any part aborts the read instead of yielding a bad statement.
  const std::string k41(41, 'K'), o41(41, 'o'), t128(128, 't'), t129(129, 't');
  struct Case {
    std::string text;
    int status;
  };
  const Case cases[] = {
      {"*" + k41 + ": v\n", kStatusAbort},
      {"*Key " + o41 + ": v\n", kStatusAbort},
      {"*Key opt/" + t129 + ": v\n", kStatusAbort},
      {"*Key opt/" + t128 + ": v\n", kStatusDone},
  };
  for (const Case& c : cases) {
    const std::vector<Read> got = ReadAll(c.text);
    ASSERT_FALSE(got.empty());
    EXPECT_EQ(got.front().status, c.status) << c.text.size();
  }
  // And the whole compile fails with the line of the statement.
  PpdCompileReport report;
  // The report's line count includes comment lines: the overlong statement is the third line of
  // the snippet.
  EXPECT_EQ(ppdtest::CompileText("*A: b\n*% c\n*" + k41 + ": v\n*B: c\n", &report), nullptr);
  EXPECT_EQ(report.status, kStatusAbort);
  EXPECT_EQ(report.line, 3u);
}

TEST(PpdStatement, EndOfFileInsideAStatementEndsIt) {
  // A statement cut off by the end of the data yields no statement of its own; the single result
  // is end of file. The partly read value is still left in the statement, as the open-quote check
  // shows.
  for (const std::string text : {"*A: \"open quote", "*A: plain", "*Keyword", "*A: \"x\" tail"}) {
    const std::vector<Read> got = ReadAll(text);
    ASSERT_EQ(got.size(), 1u) << text;
    EXPECT_EQ(got[0].status, kStatusEndOfFile) << text;
  }
  EXPECT_EQ(ReadAll("*A: \"open quote")[0].value, "open quote");
}

TEST(PpdStatement, ValueOfMegabytesIsKept) {
  // A value of 3 MiB plus 17 bytes, with a line end every 997 bytes, shows that a quoted value has
  // no size limit and that its line ends do not end it. The three results are Big, Next and end of
  // file.
  std::string big(3 * 1024 * 1024 + 17, 'x');
  for (std::size_t i = 0; i < big.size(); i += 997) big[i] = '\n';
  const std::vector<Read> got = ReadAll("*Big: \"" + big + "\"\n*Next: 1\n");
  ASSERT_EQ(got.size(), 3u);
  EXPECT_EQ(got[0].value, big);
  EXPECT_EQ(got[1].keyword, "Next");
}

TEST(PpdStatement, BinaryGarbageNeverReadsPastTheEnd) {
  std::string junk;
  std::uint32_t x = 12345;
  // 20000 pseudo-random bytes, with "\n*" inserted every 50, so that many statements start inside
  // garbage. Reading must finish with end of file or an abort.
  for (int i = 0; i < 20000; ++i) {
    x = x * 1103515245 + 12345;
    junk += static_cast<char>(x >> 24);
    if (i % 50 == 0) junk += "\n*";
  }
  const std::vector<Read> got = ReadAll(junk);
  ASSERT_FALSE(got.empty());
  EXPECT_TRUE(got.back().status == kStatusEndOfFile || got.back().status == kStatusAbort);
}

TEST(PpdParse, Numbers) {
  struct Case {
    const char* text;
    int integerStatus;
    std::uint32_t integer;
    int fixedStatus;
    std::uint32_t fixed;
  };
  // ParseFixed returns the value times 256, rounded: 18.5 gives 4736, 0.123456789 gives 31.6,
  // rounded to 32, and 1.999999 rounds up to 512. Both parsers read a leading number and ignore
  // what follows it (7x, 12 34). A negative number gives 0 with success. ParseInteger rejects a
  // leading point, which ParseFixed accepts.
  const Case cases[] = {
      {"18.5", 0, 18, 0, 4736},   {"-3", 0, 0, 0, 0},         {"45", 0, 45, 0, 11520},
      {"0.5", 0, 0, 0, 128},      {"612", 0, 612, 0, 156672}, {".5", 3, 0, 0, 128},
      {"7x", 0, 7, 0, 1792},      {"abc", 3, 0, 3, 0},        {"", 3, 0, 3, 0},
      {"-", 3, 0, 3, 0},          {".", 3, 0, 3, 0},          {"1.999999", 0, 1, 0, 512},
      {"0.123456789", 0, 0, 0, 32}, {"12 34", 0, 12, 0, 3072}, {"-2.5", 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    // 777 is a sentinel; the value is checked only on success.
    std::uint32_t v = 777;
    EXPECT_EQ(PpdCompiler::ParseInteger(c.text, &v), c.integerStatus) << c.text;
    if (c.integerStatus == 0) {
      EXPECT_EQ(v, c.integer) << c.text;
    }
    v = 777;
    EXPECT_EQ(PpdCompiler::ParseFixed(c.text, &v), c.fixedStatus) << c.text;
    if (c.fixedStatus == 0) {
      EXPECT_EQ(v, c.fixed) << c.text;
    }
  }
}

TEST(PpdParse, BooleansAndNameTables) {
  std::uint32_t b = 9;
  // True or False must be followed by a blank or the end of the text. TrueX fails and still writes
  // 0.
  EXPECT_EQ(PpdCompiler::ParseBool("True", &b), 0);
  EXPECT_EQ(b, 1u);
  EXPECT_EQ(PpdCompiler::ParseBool("False trailing", &b), 0);
  EXPECT_EQ(b, 0u);
  b = 9;
  EXPECT_EQ(PpdCompiler::ParseBool("TrueX", &b), 3);
  EXPECT_EQ(b, 0u);

  struct Case {
    const PpdName* table;
    const char* text;
    bool found;
    std::uint16_t value;
  };
  // LookupName matches only a whole token, ending at a blank or at the end of the text. On a miss
  // it still writes a value, and that value differs per table (0, 5 and 32 here).
  const Case cases[] = {
      {kProtocolNames, "TBCP", true, 4},
      {kProtocolNames, "PJL\tmore", true, 1},
      {kProtocolNames, "PJLX", false, 0},
      {kLanguageEncodingNames, "Unknown", false, 5},
      {kLanguageEncodingNames, "None", true, 0},
      {kSectionNames, "Setup", false, 32},
      {kFontEncodingNames, "Shift-JIS", true, 8},
      {kKnownFonts, "Symbol", true, 61},
      {kKnownFonts, "LubalinGraph-Demi", true, 47},
      {kKnownFonts, "ZapfChanceryCE-MediumItalic", true, 168},
      {kKnownFonts, "Courier-Bol", false, 0},
  };
  for (const Case& c : cases) {
    std::uint16_t v = 999;
    EXPECT_EQ(PpdCompiler::LookupName(c.table, c.text, &v), c.found) << c.text;
    EXPECT_EQ(v, c.value) << c.text;
  }
}

TEST(PpdParse, Tokens) {
  const std::string longToken(60, 'L');
  const std::string text = "  first\tsecond  " + longToken + " last";
  const char* cursor = text.c_str();
  char token[40];
  std::vector<std::string> got;
  // token holds 40 bytes, so the 60-character token is cut to 39 characters plus its terminator.
  // NextToken returns the stored length, and once the text is used up it returns 0 with an empty
  // token.
  while (std::size_t n = PpdCompiler::NextToken(&cursor, token)) {
    EXPECT_EQ(n, std::string(token).size());
    got.push_back(token);
  }
  EXPECT_EQ(got, (std::vector<std::string>{"first", "second", std::string(39, 'L'), "last"}));
  EXPECT_EQ(PpdCompiler::NextToken(&cursor, token), 0u);
  EXPECT_STREQ(token, "");
}

TEST(PpdParse, HexStrings) {
  struct Case {
    std::string in;
    int status;
    std::string out;
  };
  // Each <...> run holds pairs of hex digits in either case, decoded in place among the plain
  // text. Blanks, non-hex letters, an odd digit count or a missing '>' make the call fail with 3.
  // The output is never longer than the input, so the buffer is one byte longer than the input.
  const Case cases[] = {
      {"<20>", 0, " "},
      {"x<414243>y", 0, "xABCy"},
      {"<1b>%-12345X<0A>", 0, "\x1B%-12345X\n"},
      {"a<>b", 0, "ab"},
      {"no brackets", 0, "no brackets"},
      {"<41 42>", 3, ""},
      {"<4G>", 3, ""},
      {"<4>", 3, ""},
      {"<41", 3, ""},
  };
  for (const Case& c : cases) {
    std::string buf(c.in.size() + 1, '\0');
    std::size_t len = 0;
    EXPECT_EQ(PpdCompiler::DecodeHexString(c.in.data(), c.in.size(), buf.data(), &len), c.status) << c.in;
    if (c.status == 0) {
      EXPECT_EQ(buf.substr(0, len), c.out) << c.in;
    }
  }
}

TEST(PpdParse, StoreStringFirstWinsAndHexErrorsLeaveNothing) {
  model::PpdDatabase db;
  model::Text t;
  // A hex error stores nothing, so the text stays absent. Once a text is present, later stores
  // leave it unchanged whatever their mode. Plain mode keeps angle brackets as they are.
  EXPECT_EQ(PpdCompiler::StoreString(db, t, "<4G>", 4, PpdCompiler::kStoreHex), 3);
  EXPECT_FALSE(t.present());
  EXPECT_EQ(PpdCompiler::StoreString(db, t, "A<42>", 5, PpdCompiler::kStoreHex), 0);
  EXPECT_STREQ(t.s, "AB");
  EXPECT_EQ(PpdCompiler::StoreString(db, t, "second", 6, PpdCompiler::kStorePlain), 0);
  EXPECT_STREQ(t.s, "AB");
  model::Text plain;
  EXPECT_EQ(PpdCompiler::StoreString(db, plain, "<41>", 4, PpdCompiler::kStorePlain), 0);
  EXPECT_STREQ(plain.s, "<41>");
  model::Text empty;
  EXPECT_EQ(PpdCompiler::StoreString(db, empty, "", 0, PpdCompiler::kStorePlain), 0);
  EXPECT_TRUE(empty.present());  // an empty string is still a string
}
