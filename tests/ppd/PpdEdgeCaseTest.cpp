// Edges of the compiler found by trying odd files: the last statement of a
// file without a line end, option indexes that the image cannot store, and
// naming in the dump.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PpdTestUtil.h"
#include "ppd/PpdDump.h"

using namespace ppd;
using ppdtest::CompileText;

namespace {

const std::string kHead = "*PPD-Adobe: \"4.3\"\n";

// A PickOne feature Big with options o0 .. o{count-1}, and a feature Small.
std::string BigFeature(int count) {
  std::string text = kHead + "*OpenUI *Big: PickOne\n";
  for (int i = 0; i < count; ++i) text += "*Big o" + std::to_string(i) + "/o" + std::to_string(i) + ": \"\"\n";
  text += "*CloseUI: *Big\n*OpenUI *Small: PickOne\n*Small a/a: \"\"\n*Small b/b: \"\"\n*CloseUI: *Small\n";
  return text;
}

}  // namespace

// The closing quote as the very last byte of the file ends the statement: it
// is applied like any other.
TEST(PpdEdgeCases, ClosingQuoteAsTheLastByteCompletesTheStatement) {
  for (const std::string tail : {"*NickName: \"Last one\"", "*NickName: \"Last\r\none\""}) {
    SCOPED_TRACE(tail);
    auto db = CompileText(kHead + tail);
    ASSERT_TRUE(db);
    ASSERT_NE(nullptr, db->Text(db->nickName));
    EXPECT_EQ(tail.substr(12, tail.size() - 13), db->Text(db->nickName));
  }
  // An option statement the same way: the option exists.
  auto db = CompileText(kHead + "*OpenUI *A: PickOne\n*A x: \"1\"\n*A y: \"2\"");
  ASSERT_TRUE(db);
  const PpdOption* first = nullptr;
  ASSERT_TRUE(db->FindOptions("A", &first));
  int count = 0;
  for (const PpdOption* o = first; o; o = db->NextOption(o)) ++count;
  EXPECT_EQ(2, count);
}

// Option indexes from 255 up cannot be stored in a constraint or order entry
// (255 means "the whole feature"): such entries stay unresolved instead of
// widening to the whole feature.
TEST(PpdEdgeCases, OptionIndexesFrom255AreUnresolved) {
  auto db = CompileText(BigFeature(300) +
                        "*UIConstraints: *Big o254 *Small a\n"
                        "*UIConstraints: *Big o255 *Small a\n"
                        "*UIConstraints: *Small b *Big o299\n"
                        "*OrderDependency: 10 AnySetup *Big o254\n"
                        "*OrderDependency: 20 AnySetup *Big o260\n");
  ASSERT_TRUE(db);
  const PpdConstraintEntry* c = db->ConstraintEntries();
  ASSERT_EQ(3, db->ConstraintArray()->count);
  EXPECT_EQ((std::vector<int>{0, 254, 1, 0}), (std::vector<int>{c[0].feature1, c[0].option1, c[0].feature2, c[0].option2}));
  EXPECT_EQ(kUnresolved, c[1].feature1);
  EXPECT_EQ(kUnresolved, c[2].feature1);
  const PpdOrderEntry* o = db->OrderEntries();
  ASSERT_EQ(2, db->OrderArray()->count);
  EXPECT_EQ(0, o[0].feature);
  EXPECT_EQ(254, o[0].option);
  EXPECT_EQ(kUnresolved, o[1].feature);

  // The query never lets Big o255 stand for the whole feature Big.
  const char* k = nullptr;
  const char* t = nullptr;
  int cursor = 0;
  std::vector<std::string> with;
  while (db->NextConstraint("Small", "a", &k, &t, &cursor)) with.push_back(std::string(k) + " " + (t ? t : "-"));
  EXPECT_EQ((std::vector<std::string>{"Big o254"}), with);

  const std::string dump = DumpDatabase(*db);
  EXPECT_NE(std::string::npos, dump.find("\nconstraint Big o254 Small a\nconstraint ? ? Small a\n")) << dump;
  EXPECT_NE(std::string::npos, dump.find("\norder 10 AnySetup Big o254\norder 20 AnySetup ? ?\n")) << dump;
}
