// Finalising, packing, relocation and the one-image cache.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "PpdTestUtil.h"
#include "ppd/PpdDump.h"

using namespace ppd;
using ppdtest::CompileText;

namespace {

const std::string kHead = "*PPD-Adobe: \"4.3\"\n";

// Finds an option of the PageSize main feature by exact keyword. It returns null both when that
// feature is absent and when no option matches.
const PpdPageSizeOption* Size(const PpdDatabase& db, const char* keyword) {
  const PpdFeature* f = db.MainFeature(kMainPageSize);
  for (const PpdOption* o = f ? db.FirstOption(f) : nullptr; o; o = db.NextOption(o))
    if (std::strcmp(db.Text(o->keyword), keyword) == 0) return static_cast<const PpdPageSizeOption*>(o);
  return nullptr;
}

// Converts points to the image's ×256 fixed form, rounded to nearest: Fx(10.5) is 2688 and
// Fx(19.5) is 4992.
constexpr std::uint32_t Fx(double v) { return static_cast<std::uint32_t>(v * 256 + 0.5); }

}  // namespace

TEST(PpdImage, LayoutOfASmallImage) {
  // Header, the path "snippet.ppd" (11 bytes + NUL, 12), both empty arrays.
  auto db = CompileText(kHead);
  ASSERT_TRUE(db);
  // The expected size of 316 is the 296-byte header, then the 12-byte path, then 4 bytes for each
  // empty array. The offsets 308 and 312 show that the order array comes before the constraint
  // array.
  EXPECT_EQ(db->imageSize, 296u + 12 + 4 + 4);
  EXPECT_EQ(db->formatNumber, 3);
  EXPECT_EQ(db->isImage, 1u);
  EXPECT_EQ(db->fileName, 296u);
  EXPECT_EQ(db->orderDependencies, 308u);
  EXPECT_EQ(db->constraints, 312u);
  // These are the values left when the file sets nothing. 11520 and 15360 are 45 and 60 in the
  // same ×256 form that Fx produces.
  EXPECT_EQ(db->languageLevel, 1u);
  EXPECT_EQ(db->suggestedWaitTimeout, 240u);
  EXPECT_EQ(db->screenAngle, 11520u);
  EXPECT_EQ(db->screenFreq, 15360u);

  // One feature with one option and one constraint: every block 4-aligned,
  // the constraint array takes 12 bytes per entry.
  auto one = CompileText(kHead + "*Duplex None/Off: \"d\"\n*UIConstraints: *Duplex None *Duplex None\n");
  ASSERT_TRUE(one);
  // With one constraint, the constraint block spans 4 + 12 bytes from 312, so the feature block
  // starts at 328 and everything after it is checked relative to that.
  const std::uint32_t constraints = 308 + 4, features = constraints + 4 + 12;
  EXPECT_EQ(one->constraints, constraints);
  EXPECT_EQ(one->features, features);
  const PpdFeature* f = one->FirstFeature();
  // Strings sit 44 bytes past the feature start and are padded to a multiple of 4. "Duplex" plus
  // its NUL is 7 bytes, which rounds to 8, so the option block starts 8 bytes later.
  EXPECT_EQ(f->keyword, features + 44);             // "Duplex" + NUL -> 8
  EXPECT_EQ(f->options, features + 44 + 8);
  const PpdOption* o = one->FirstOption(f);
  // The option's strings follow 24 bytes after the option node. Each string is padded the same
  // way: 5 bytes become 8, and 4 stay 4.
  EXPECT_EQ(o->keyword, f->options + 24);           // "None" + NUL -> 8
  EXPECT_EQ(o->translation, o->keyword + 8);        // "Off" + NUL -> 4
  EXPECT_EQ(o->invocation, o->translation + 4);     // "d" + NUL -> 4
  // The last string's padding ends the image, so nothing may be appended after the option strings.
  EXPECT_EQ(one->imageSize, o->invocation + 4);
}

TEST(PpdImage, PageSizesAreMadeConsistent) {
  // Each size exercises one repair rule. A4 has no ImageableArea, Zero has a zero width, Wide's
  // area exceeds its sheet, Flat's area has llx > urx, and NoSheet has an area but no
  // PaperDimension.
  auto db = CompileText(kHead +
                        "*PaperDimension A4: \"595 842\"\n"                 // no imageable area
                        "*PaperDimension Zero: \"0 842\"\n*ImageableArea Zero: \"1 1 5 5\"\n"
                        "*PaperDimension Wide: \"600 800\"\n*ImageableArea Wide: \"10 10 700 900\"\n"
                        "*PaperDimension Ok: \"612 792\"\n*ImageableArea Ok: \"18.5 12 594 780\"\n"
                        "*PaperDimension Flat: \"612 792\"\n*ImageableArea Flat: \"300 12 299 780\"\n"
                        "*ImageableArea NoSheet: \"10 10 100 100\"\n");
  ASSERT_TRUE(db);
  struct Case {
    const char* size;
    std::uint32_t width, height, area[4];
  };
  // A missing or inverted area becomes the whole sheet. A zero dimension zeroes both sizes and the
  // area. An oversized area is clipped to the sheet (700 900 becomes 600 800). The lower-left
  // corner is raised by one point: 10 becomes 11, and 18.5 12 becomes 19.5 13.
  const Case cases[] = {
      {"A4", Fx(595), Fx(842), {0, 0, Fx(595), Fx(842)}},
      {"Zero", 0, 0, {0, 0, 0, 0}},
      {"Wide", Fx(600), Fx(800), {Fx(11), Fx(11), Fx(600), Fx(800)}},
      {"Ok", Fx(612), Fx(792), {Fx(19.5), Fx(13), Fx(594), Fx(780)}},
      {"Flat", Fx(612), Fx(792), {0, 0, Fx(612), Fx(792)}},
      {"NoSheet", 0, 0, {0, 0, 0, 0}},
  };
  // Size searches only the PageSize feature, so every keyword here must also have created its
  // option there, including NoSheet from an ImageableArea statement alone.
  for (const Case& c : cases) {
    const PpdPageSizeOption* s = Size(*db, c.size);
    ASSERT_TRUE(s) << c.size;
    EXPECT_EQ(s->paperWidth, c.width) << c.size;
    EXPECT_EQ(s->paperHeight, c.height) << c.size;
    for (int i = 0; i < 4; ++i) EXPECT_EQ(s->imageableArea[i], c.area[i]) << c.size << " " << i;
  }
}

TEST(PpdImage, FinalisingRules) {
  struct Case {
    const char* lines;
    std::uint32_t freeVm, customPageSize;
  };
  // FreeVM values under 102400 are raised to 102400 (50000 becomes 102400), and larger values are
  // kept. CustomPageSize True sets the flag only when MaxMediaHeight is also present.
  const Case cases[] = {
      {"*FreeVM: \"50000\"\n", 102400, 0},
      {"*FreeVM: \"4000000\"\n", 4000000, 0},
      {"*CustomPageSize True: \"x\"\n", 102400, 0},
      {"*CustomPageSize True: \"x\"\n*MaxMediaHeight: \"1008\"\n", 102400, 1},
  };
  for (const Case& c : cases) {
    auto db = CompileText(kHead + c.lines);
    ASSERT_TRUE(db) << c.lines;
    EXPECT_EQ(db->freeVm, c.freeVm) << c.lines;
    EXPECT_EQ(db->customPageSize, c.customPageSize) << c.lines;
  }
}

TEST(PpdImage, RequiresPageRegionAllOverridesEverySlot) {
  const std::string slots =
      "*InputSlot A: \"a\"\n*InputSlot B: \"b\"\n*RequiresPageRegion B: False\n";
  // Slots without their own statement default to 1. All is written before the slot lines, yet it
  // still overrides B's explicit False in both directions.
  for (const auto& [all, expected] : std::vector<std::pair<std::string, std::vector<std::uint32_t>>>{
           {"", {1, 0}},
           {"*RequiresPageRegion All: False\n", {0, 0}},
           {"*RequiresPageRegion All: True\n", {1, 1}}}) {
    auto db = CompileText(kHead + all + slots);
    ASSERT_TRUE(db);
    std::vector<std::uint32_t> got;
    for (const PpdOption* o = db->FirstOption(db->MainFeature(kMainInputSlot)); o; o = db->NextOption(o))
      got.push_back(static_cast<const PpdInputSlotOption*>(o)->requiresPageRegion);
    EXPECT_EQ(got, expected) << all;
  }
}

TEST(PpdImage, MainFeaturesAfterRelocation) {
  for (const char* line : {"*PageSize A4: \"x\"\n", "*PageRegion A4: \"x\"\n",
                           "*ImageableArea A4: \"0 0 1 1\"\n", "*PaperDimension A4: \"1 1\"\n"}) {
    // Other is created first, so PageSize is not the first feature. MainFeature must still find it
    // after relocation, whichever of the four statements created it, and InputSlot must stay
    // absent.
    auto db = CompileText(kHead + "*OpenUI *Other: PickOne\n*CloseUI: *Other\n" + line);
    ASSERT_TRUE(db) << line;
    const PpdFeature* f = db->MainFeature(kMainPageSize);
    ASSERT_TRUE(f) << line;
    EXPECT_STREQ(db->Text(f->keyword), "PageSize");
    EXPECT_EQ(db->MainFeature(kMainInputSlot), nullptr) << line;
  }
}

TEST(PpdImage, OrderAndConstraintArraysResolveNames) {
  auto db = CompileText(kHead +
                        "*OpenUI *MediaType: PickOne\n*MediaType Plain: \"p\"\n*MediaType Film: \"f\"\n"
                        "*CloseUI: *MediaType\n"
                        "*Duplex None: \"n\"\n*Duplex Long: \"l\"\n"
                        "*OrderDependency: 10.5 DocumentSetup *MediaType\n"
                        "*OrderDependency: 20 Weird *Duplex Long\n"
                        "*OrderDependency: 30 AnySetup *Nowhere\n"
                        "*OrderDependency: 40 AnySetup\n"                // keyword missing: bad
                        "*UIConstraints: *MediaType Film *Duplex Long\n"
                        "*UIConstraints: *Duplex *MediaType\n"
                        "*UIConstraints: *Unknown Thing *Duplex Long\n"
                        "*UIConstraints: *MediaType Paper *Duplex Long\n"
                        "*UIConstraints: *MediaType Film\n");             // second keyword missing: bad
  ASSERT_TRUE(db);
  // The fourth OrderDependency has no keyword and is dropped, leaving 3 entries. Order entries
  // take 12 bytes and constraint entries take 8.
  const PpdOrderArray* orders = db->OrderArray();
  ASSERT_EQ(orders->count, 3);
  EXPECT_EQ(orders->entrySize, 12);
  const PpdOrderEntry* o = db->OrderEntries();
  // MediaType is feature 0 and Duplex is feature 1, in order of creation. A statement without an
  // option stores kNoOption. 10.5 becomes Fx(10.5) = 2688. DocumentSetup stores 4, and the unknown
  // section Weird stores 32.
  EXPECT_EQ(o[0].feature, 0);
  EXPECT_EQ(o[0].option, kNoOption);
  EXPECT_EQ(o[0].order, Fx(10.5));
  EXPECT_EQ(o[0].section, 4);
  EXPECT_EQ(o[1].feature, 1);
  EXPECT_EQ(o[1].option, 1);
  EXPECT_EQ(o[1].section, 32);
  // An unknown feature keeps its entry but marks it kUnresolved instead of removing it.
  EXPECT_EQ(o[2].feature, kUnresolved);

  const PpdConstraintArray* constraints = db->ConstraintArray();
  ASSERT_EQ(constraints->count, 4);
  EXPECT_EQ(constraints->entrySize, 8);
  const PpdConstraintEntry* c = db->ConstraintEntries();
  auto entry = [&](int i) {
    return std::vector<int>{c[i].feature1, c[i].option1, c[i].feature2, c[i].option2};
  };
  // Film is option 1 of MediaType, and Long is option 1 of Duplex. The last UIConstraints line,
  // which lacks a second keyword, is not counted.
  EXPECT_EQ(entry(0), (std::vector<int>{0, 1, 1, 1}));
  EXPECT_EQ(entry(1), (std::vector<int>{1, kNoOption, 0, kNoOption}));
  EXPECT_EQ(entry(2)[0], kUnresolved);  // stays in the array
  // An unknown option name, Paper, makes the first pair unresolved even though its feature exists.
  // The second pair still resolves to Duplex, which is feature 1.
  EXPECT_EQ(entry(3)[0], kUnresolved);  // option name not found
  EXPECT_EQ(entry(3)[2], 1);

  // The dump writes "-" for kNoOption and "?" for an unresolved feature or option.
  const std::string dump = DumpDatabase(*db);
  EXPECT_NE(dump.find("\nconstraint MediaType Film Duplex Long\n"), std::string::npos) << dump;
  EXPECT_NE(dump.find("\nconstraint Duplex - MediaType -\n"), std::string::npos);
  EXPECT_NE(dump.find("\nconstraint ? ? Duplex Long\n"), std::string::npos);
  EXPECT_NE(dump.find("\norder 10.5 DocumentSetup MediaType -\n"), std::string::npos);
  EXPECT_NE(dump.find("\norder 30 AnySetup ? -\n"), std::string::npos);
}

TEST(PpdImage, RelocationDropsOffsetsOutsideTheImage) {
  auto db = CompileText(kHead + "*NickName: \"n\"\n*OpenUI *A: PickOne\n*A x: \"1\"\n*CloseUI: *A\n");
  ASSERT_TRUE(db);
  // Three bad offsets are planted: one past the end, one near the top of the 32-bit range where
  // offset plus length could wrap, and a next link with only 4 bytes left, too few for a node.
  // Relocate must zero all three and leave valid offsets such as the keyword usable.
  db->nickName = db->imageSize + 8;
  const_cast<PpdFeature*>(db->FirstFeature())->translation = 0xFFFFFFF0u;
  const_cast<PpdOption*>(db->FirstOption(db->FirstFeature()))->next = db->imageSize - 4;  // node does not fit
  PpdImage::Relocate(db.get());
  EXPECT_EQ(db->nickName, 0u);
  EXPECT_EQ(db->FirstFeature()->translation, 0u);
  EXPECT_EQ(db->FirstOption(db->FirstFeature())->next, 0u);
  EXPECT_STREQ(db->Text(db->FirstFeature()->keyword), "A");
}

TEST(PpdImage, UnreadableFilesDoNotCompile) {
  ppdtest::TempFile empty("");
  // The three paths are an empty file, a missing file and a directory. Each must abort with an
  // error message instead of yielding an image.
  for (const std::string& path : {empty.path(), empty.dir() + "/missing.ppd", empty.dir()}) {
    PpdCompileReport report;
    EXPECT_EQ(PpdCompiler::Build(path.c_str(), &report), nullptr) << path;
    EXPECT_EQ(report.status, kStatusAbort);
    EXPECT_FALSE(report.error.empty());
  }
}

TEST(PpdCache, SamePathReturnsTheSameImageWithoutReading) {
  ppdtest::TempFile a(kHead + "*NickName: \"first\"\n", "a.ppd");
  ppdtest::TempFile b(kHead + "*NickName: \"second\"\n", "b.ppd");
  // The cache keeps one image at a time, keyed by path.
  PpdDatabase* first = PpdCache::Load(a.path().c_str());
  ASSERT_TRUE(first);
  EXPECT_STREQ(first->Text(first->nickName), "first");

  // The rewrite is not seen, because a repeated path returns the cached pointer without reading
  // the file.
  a.Write(kHead + "*NickName: \"changed\"\n");  // not read again for the same path
  EXPECT_EQ(PpdCache::Load(a.path().c_str()), first);
  EXPECT_STREQ(first->Text(first->nickName), "first");

  // Loading another path frees the cached image, so first must not be dereferenced after this
  // line.
  PpdDatabase* second = PpdCache::Load(b.path().c_str());  // frees the first
  ASSERT_TRUE(second);
  EXPECT_STREQ(second->Text(second->nickName), "second");

  // The old path is compiled again from the file's current text, so it reports "changed".
  PpdDatabase* again = PpdCache::Load(a.path().c_str());  // compiles anew
  ASSERT_TRUE(again);
  EXPECT_STREQ(again->Text(again->nickName), "changed");

  // A failed load returns null.
  EXPECT_EQ(PpdCache::Load((a.dir() + "/missing.ppd").c_str()), nullptr);
  PpdDatabase* reloaded = PpdCache::Load(b.path().c_str());
  ASSERT_TRUE(reloaded);
  // When the owner frees an image, the cache must drop it. The next Load then compiles afresh
  // instead of returning the freed pointer.
  PpdImage::Free(reloaded);  // the cache forgets an image freed by its owner
  PpdDatabase* fresh = PpdCache::Load(b.path().c_str());
  ASSERT_TRUE(fresh);
  EXPECT_STREQ(fresh->Text(fresh->nickName), "second");
  // Empties the cache so its state does not leak into later tests.
  PpdCache::Clear();
}
