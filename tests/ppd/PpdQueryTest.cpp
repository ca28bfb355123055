// Queries on the compiled image, over the German fixture and small snippets.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "PpdTestUtil.h"
#include "ppd/PpdDump.h"

using namespace ppd;
using ppdtest::CompileText;

namespace {

using Pair = std::pair<std::string, std::string>;  // keyword, option text ("" for none)

// Collects every constraint reported for keyword and option by calling NextConstraint with one
// cursor that starts at 0, until it returns false. A null option pointer is stored as an empty
// string, so a whole-keyword constraint compares against "".
std::vector<Pair> Walk(const PpdDatabase& db, const char* keyword, const char* option) {
  std::vector<Pair> out;
  int cursor = 0;
  const char* k;
  const char* o;
  while (db.NextConstraint(keyword, option, &k, &o, &cursor)) out.emplace_back(k, o ? o : "");
  return out;
}

// Builds the German fixture once per test through PpdCompiler::Build. When the build fails,
// ASSERT_TRUE in SetUp ends the test before its body runs, and the message carries the compiler's
// error text and line.
class GermanFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    PpdCompileReport report;
    db_.reset(PpdCompiler::Build(ppdtest::Fixture("laser-de.ppd").c_str(), &report));
    ASSERT_TRUE(db_) << report.error << " line " << report.line;
  }
  ppdtest::Image db_;
};

}  // namespace

TEST_F(GermanFixture, FindsFeaturesAndOptions) {
  const PpdDatabase& db = *db_;
  const PpdOption* first = nullptr;
  ASSERT_TRUE(db.FindOptions("MediaType", &first));
  ASSERT_TRUE(first);
  EXPECT_STREQ(db.Text(first->translation), "Normalpapier");
  EXPECT_FALSE(db.FindOptions("Mediatype", &first));  // exact case
  // none starts non-null, so the check below shows that FindOptions still returns true for a
  // feature that exists without options and writes null into the output.
  const PpdOption* none = first;
  ASSERT_TRUE(db.FindOptions("InstalledMemory", &none));  // a feature without options
  EXPECT_EQ(none, nullptr);

  // FirstFeature and FirstInstallableFeature start separate lists. The counts below (6 features, 3
  // of them installable) are those of the fixture.
  EXPECT_STREQ(db.Text(db.FirstFeature()->keyword), "PageSize");
  EXPECT_STREQ(db.Text(db.FirstInstallableFeature()->keyword), "OptionalFeeder");
  EXPECT_EQ(db.FindFeature("Nothing"), nullptr);
  // National characters survive in translations (Windows-1252 bytes).
  EXPECT_STREQ(db.Text(db.FindFeature("Resolution")->translation), "Aufl\xF6sung");
  EXPECT_EQ(db.colorDevice, 0u);
  EXPECT_EQ(db.featureCount, 6);
  EXPECT_EQ(db.installableCount, 3);
}

TEST_F(GermanFixture, IndexOfAndNameAt) {
  const PpdDatabase& db = *db_;
  // feature and index are what IndexOf must write. A known keyword with an unknown option still
  // yields its feature index, with -1 for the option, while an unknown keyword yields -1 for both.
  struct Case {
    const char* keyword;
    const char* option;
    bool found;
    int feature, index;
  };
  const Case cases[] = {
      {"InputSlot", "Fach 2 (Zuf\xFChrung)", true, 1, 1},
      {"Duplex", "Kurze Seite", true, 2, 2},
      {"Duplex", "DuplexTumble", false, 2, -1},   // a keyword is not a translation
      {"Duplex", "kurze seite", false, 2, -1},    // exact case
      {"Nothing", "Aus", false, -1, -1},
      {"OptionalFeeder", "Nicht installiert", true, 6, 1},
  };
  for (const Case& c : cases) {
    // Both outputs start at 99, so a case that expects -1 proves IndexOf wrote the value rather
    // than leaving it alone.
    int f = 99, o = 99;
    EXPECT_EQ(db.IndexOf(c.keyword, c.option, &f, &o), c.found) << c.option;
    EXPECT_EQ(f, c.feature) << c.option;
    EXPECT_EQ(o, c.index) << c.option;
    // For each hit, NameAt must map the two indices back to the same keyword and translation,
    // which makes it the inverse of IndexOf.
    if (c.found) {
      const char* k = nullptr;
      const char* t = nullptr;
      ASSERT_TRUE(db.NameAt(f, o, &k, &t));
      EXPECT_STREQ(k, c.keyword);
      EXPECT_STREQ(t, c.option);
    }
  }
  const char* k = "unchanged";
  const char* t = "unchanged";
  // Negative indices, and a feature index past the list, fail and write nothing, as the unchanged
  // k below shows.
  EXPECT_FALSE(db.NameAt(-1, 0, &k, &t));
  EXPECT_FALSE(db.NameAt(0, -1, &k, &t));
  EXPECT_FALSE(db.NameAt(99, 0, &k, &t));  // past the list
  EXPECT_STREQ(k, "unchanged");
  EXPECT_TRUE(db.NameAt(2, 7, &k, &t));    // no such option: the option text is left alone
  EXPECT_STREQ(k, "Duplex");
  EXPECT_STREQ(t, "unchanged");
}

TEST_F(GermanFixture, ConstraintWalks) {
  const PpdDatabase& db = *db_;
  EXPECT_EQ(Walk(db, "Duplex", "Lange Seite"),
            (std::vector<Pair>{{"MediaType", "Folie"}, {"MediaType", "Etiketten"}}));
  // The Stapler constraint names no feature: it is passed over, and the one
  // before it is still reported.
  EXPECT_EQ(Walk(db, "Duplex", "Kurze Seite"), (std::vector<Pair>{{"MediaType", "Folie"}}));
  EXPECT_EQ(Walk(db, "OptionalFeeder", "Nicht installiert"),
            (std::vector<Pair>{{"InputSlot", "Fach 2 (Zuf\xFChrung)"}}));
  // An option that takes part in no constraint gives an empty walk.
  EXPECT_EQ(Walk(db, "Duplex", "Aus"), std::vector<Pair>{});
  EXPECT_EQ(Walk(db, "Duplex", "None"), std::vector<Pair>{});  // keyword, not translation

  // Successive calls give one entry each; then false, and false again.
  int cursor = 0;
  const char* k;
  const char* o;
  // Each call reports one entry and advances the cursor by one. After the second entry the walk is
  // over, and a spent cursor keeps returning false rather than wrapping round.
  ASSERT_TRUE(db.NextConstraint("Duplex", "Lange Seite", &k, &o, &cursor));
  EXPECT_EQ(cursor, 1);
  ASSERT_TRUE(db.NextConstraint("Duplex", "Lange Seite", &k, &o, &cursor));
  EXPECT_STREQ(o, "Etiketten");
  EXPECT_FALSE(db.NextConstraint("Duplex", "Lange Seite", &k, &o, &cursor));
  EXPECT_FALSE(db.NextConstraint("Duplex", "Lange Seite", &k, &o, &cursor));
  // A new walk (cursor 0) restarts from the first entry.
  cursor = 0;
  ASSERT_TRUE(db.NextConstraint("Duplex", "Lange Seite", &k, &o, &cursor));
  EXPECT_STREQ(o, "Folie");
}

TEST(PpdQueries, ConstraintWalkEdges) {
  auto none = CompileText("*PPD-Adobe: \"4.3\"\n*Duplex None/Aus: \"x\"\n");
  ASSERT_TRUE(none);
  int cursor = 0;
  const char* k;
  const char* o;
  // The file has no UIConstraints, so the very first call already returns false.
  EXPECT_FALSE(none->NextConstraint("Duplex", "Aus", &k, &o, &cursor));

  auto db = CompileText(
      "*PPD-Adobe: \"4.3\"\n"
      "*Duplex None/Aus: \"x\"\n*Duplex Long/Lang: \"y\"\n"
      "*InputSlot Env/Umschlag: \"e\"\n*InputSlot Tray/Fach: \"t\"\n"
      "*UIConstraints: *InputSlot *Duplex Long\n"              // whole keyword: no option text
      "*UIConstraints: *InputSlot Env *Duplex Long\n");
  ASSERT_TRUE(db);
  // A walk continued on another image than the one it started on is over.
  cursor = 0;
  EXPECT_FALSE(none->NextConstraint("Duplex", "Aus", &k, &o, &cursor));
  // A cursor of 5 lies past the two constraints this image holds, so the walk ends at once.
  cursor = 5;
  EXPECT_FALSE(db->NextConstraint("Duplex", "Lang", &k, &o, &cursor));
  // The first constraint names only *InputSlot, so its option comes back null and Walk records "".
  // The second reports the option's translation Umschlag, not its keyword Env.
  EXPECT_EQ(Walk(*db, "Duplex", "Lang"), (std::vector<Pair>{{"InputSlot", ""}, {"InputSlot", "Umschlag"}}));
}

TEST(PpdQueries, OptionsWithoutTranslationAreNamedByTheirKeyword) {
  auto db = CompileText(
      "*PPD-Adobe: \"4.3\"\n"
      "*OpenUI *MediaType: PickOne\n*MediaType Glossy: \"g\"\n*MediaType Plain/Normal: \"p\"\n*CloseUI: *MediaType\n"
      "*OpenUI *Duplex: PickOne\n*Duplex None/Aus: \"x\"\n*Duplex DuplexNoTumble: \"y\"\n*CloseUI: *Duplex\n"
      "*UIConstraints: *MediaType Glossy *Duplex DuplexNoTumble\n");
  ASSERT_TRUE(db);
  // Both ends of the constraint are named as the lists show them: an
  // untranslated option by its keyword, not as the whole keyword.
  EXPECT_EQ(Walk(*db, "Duplex", "DuplexNoTumble"), (std::vector<Pair>{{"MediaType", "Glossy"}}));
  const PpdOption* option = nullptr;
  ASSERT_TRUE(db->FindOptions("MediaType", &option));
  // ShownText falls back to the option keyword when the option has no translation, and it returns
  // null for a null option.
  EXPECT_STREQ(db->ShownText(option), "Glossy");
  EXPECT_STREQ(db->ShownText(db->NextOption(option)), "Normal");
  EXPECT_EQ(db->ShownText(nullptr), nullptr);
}

TEST(PpdQueries, DefaultOptionFallsBackToTheFirstOption) {
  auto db = CompileText(
      "*PPD-Adobe: \"4.3\"\n"
      "*OpenUI *A: PickOne\n*DefaultA: Missing\n*A x: \"1\"\n*A y: \"2\"\n*CloseUI: *A\n"
      "*OpenUI *B: PickOne\n*DefaultB: y\n*B x: \"1\"\n*B y: \"2\"\n*CloseUI: *B\n"
      "*OpenUI *C: PickOne\n*DefaultC: z\n*CloseUI: *C\n");
  ASSERT_TRUE(db);
  // A's default Missing is not among its options, so DefaultOption falls back to the first option,
  // x. B finds its own y. C has no options at all, so there is nothing to fall back on and the
  // result is null, as it is for a null feature.
  EXPECT_STREQ(db->Text(db->DefaultOption(db->FindFeature("A"))->keyword), "x");
  EXPECT_STREQ(db->Text(db->DefaultOption(db->FindFeature("B"))->keyword), "y");
  EXPECT_EQ(db->DefaultOption(db->FindFeature("C")), nullptr);
  EXPECT_EQ(db->DefaultOption(nullptr), nullptr);
}

TEST_F(GermanFixture, DumpIsReadable) {
  const std::string dump = DumpDatabase(*db_);
  // Each line is searched for anywhere in the dump. The checksum is matched only by its prefix
  // because its value depends on the fixture's bytes. Translations appear here as two-byte UTF-8
  // sequences, whereas Text returns the image's single bytes, so the dump re-encodes them. A dash
  // stands for an absent option or default.
  for (const char* line : {
           "nickName=\"Testdruck L20 (mono)\"\n",
           "checksum=0x",
           "featureCount=6\n",
           "feature Resolution ui=1 installable=0 group=3 default=600dpi \"Aufl\xC3\xB6sung\"\n",
           "option Tray2 \"Fach 2 (Zuf\xC3\xBChrung)\"\n",
           "feature OptionalFeeder ui=0 installable=1 group=0 default=False \"Papierzuf\xC3\xBChrung 500 Blatt\"\n",
           "feature InstalledMemory ui=1 installable=1 group=2 default=- \"\"\n",
           "constraint InputSlot Manual Duplex -\n",
           "constraint ? ? Duplex DuplexTumble\n",
           "order 10 JCLSetup JCLEconomode -\n",
           "font Univers-Light enc=0 charset=3 id=163\n",
           "jclBegin=\"\\x1B%-12345X@PJL JOB\\x0A\"\n",
       })
    EXPECT_NE(dump.find(line), std::string::npos) << line << "\n" << dump;
  EXPECT_EQ(dump.find("FancyUnknown"), std::string::npos);
}
