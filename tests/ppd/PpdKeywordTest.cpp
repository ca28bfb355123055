// Statement handlers: what each family of keywords leaves in the database.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "PpdTestUtil.h"

using namespace ppd;
using ppdtest::CompileText;

namespace {

const std::string kHead = "*PPD-Adobe: \"4.3\"\n";

// Looks up an option by exact keyword within a named feature. It returns null if either the
// feature or the option is missing.
const PpdOption* OptionNamed(const PpdDatabase& db, const char* feature, const char* option) {
  const PpdFeature* f = db.FindFeature(feature);
  if (!f) return nullptr;
  for (const PpdOption* o = db.FirstOption(f); o; o = db.NextOption(o))
    if (std::strcmp(db.Text(o->keyword), option) == 0) return o;
  return nullptr;
}

// Returns the option keywords in list order, or an empty list when the feature does not exist.
std::vector<std::string> OptionKeywords(const PpdDatabase& db, const char* feature) {
  std::vector<std::string> out;
  if (const PpdFeature* f = db.FindFeature(feature))
    for (const PpdOption* o = db.FirstOption(f); o; o = db.NextOption(o)) out.push_back(db.Text(o->keyword));
  return out;
}

// Text gives null for a field that holds no string, as in the unquoted ExitServer case. The
// fallback lets such fields be compared as strings.
std::string TextOr(const PpdDatabase& db, Offset o, const char* none = "<none>") {
  const char* t = db.Text(o);
  return t ? t : none;
}

}  // namespace

TEST(PpdKeywords, EveryRowIsFoundThroughTheHashTable) {
  // Each table name must hash back to its own row index.
  for (int row = 0; row < kKeywordCount; ++row) {
    const char* name = kKeywordTable[row].name;
    EXPECT_EQ(FindKeyword(name, std::strlen(name)), row) << name;
  }
  // The lookup is case-sensitive and length-exact. A "?" query prefix or a Default name is not a
  // table row, so both give -1.
  for (const char* other : {"", "Pagesize", "PageSizeX", "OpenUi", "DefaultMediaType", "?PageSize"})
    EXPECT_EQ(FindKeyword(other, std::strlen(other)), -1) << other;
}

TEST(PpdKeywords, FirstValidStatementOfASingleKeywordWins) {
  struct Case {
    const char* lines;
    std::uint32_t colorDevice;
  };
  // Maybe is invalid yet still counts as handled, so the later True is ignored. A quoted value or
  // an option keyword does not count. Extensions with CMYK sets the flag when it appears, but a
  // later ColorDevice can still clear it.
  const Case cases[] = {
      {"*ColorDevice: True\n*ColorDevice: False\n", 1},
      {"*ColorDevice: Maybe\n*ColorDevice: True\n", 0},  // invalid but handled
      {"*ColorDevice: \"True\"\n*ColorDevice: True\n", 1},  // wrong value kind is skipped
      {"*ColorDevice Opt: True\n*ColorDevice: False\n", 0},  // an option is forbidden
      {"*Extensions: CMYK\n*ColorDevice: False\n", 0},
      {"*ColorDevice: False\n*Extensions: DPS CMYK\n", 1},
  };
  for (const Case& c : cases) {
    auto db = CompileText(kHead + c.lines);
    ASSERT_TRUE(db) << c.lines;
    EXPECT_EQ(db->colorDevice, c.colorDevice) << c.lines;
  }
}

TEST(PpdKeywords, HeaderFieldsByFamily) {
  // One statement per field family. The lines include repeats, invalid values and wrong value
  // kinds, to show which statement each field keeps.
  auto db = CompileText(kHead +
                        "*NickName: \"Drucker <28>A<29>\"\n"
                        "*NickName: \"Second\"\n"
                        "*LanguageLevel: \"3\"\n"
                        "*LanguageVersion: German\n"
                        "*LanguageEncoding: ISOLatin1\n"
                        "*TTRasterizer: Bogus\n"
                        "*TTRasterizer: Type42\n"
                        "*TrueImageDevice: True\n"
                        "*AcceptsTrueType: False\n"
                        "*LandscapeOrientation: Minus90\n"
                        "*Protocols: PJL BCP\n"
                        "*Protocols: SIC Unknown\n"
                        "*Extensions: FileSystem Composite\n"
                        "*SuggestedJobTimeout: \"60\"\n"
                        "*SuggestedWaitTimeout: none\n"
                        "*SuggestedWaitTimeout: 300\n"
                        "*Password: \"0\"\n"
                        "*ExitServer: plain\n"
                        "*JCLBegin: \"<1B>%-12345X\"\n"
                        "*HWMargins: 18 12.5\n"
                        "*HWMargins: 18 12.5 18 12\n"
                        "*ScreenAngle: \"15\"\n"
                        "*Booklet: True\n"
                        "*Reprint: True\n");
  ASSERT_TRUE(db);
  // Hex bytes in angle brackets are decoded. Only the first NickName is kept.
  EXPECT_EQ(TextOr(*db, db->nickName), "Drucker (A)");
  EXPECT_EQ(db->languageLevel, 3u);
  EXPECT_EQ(db->languageEncoding, 1);  // LanguageVersion came first and set it
  EXPECT_EQ(db->ttRasterizer, 0);      // an unknown name counts as handled: the later one is ignored
  EXPECT_EQ(db->trueImageDevice, 1u);
  EXPECT_EQ(db->acceptsTrueType, 0u);
  EXPECT_EQ(db->landscapeOrientation, 2);
  // Bits from both Protocols statements are combined. Unknown names add nothing, so the result is
  // 1|2|8.
  EXPECT_EQ(db->protocols, 1 | 2 | 8);
  EXPECT_EQ(db->extensions, 8 | 4);
  EXPECT_EQ(db->colorDevice, 0u);
  EXPECT_EQ(db->suggestedJobTimeout, 60u);
  // The unquoted, non-numeric "none" is skipped, so the following 300 applies.
  EXPECT_EQ(db->suggestedWaitTimeout, 300u);
  EXPECT_EQ(TextOr(*db, db->password), "0");
  EXPECT_EQ(TextOr(*db, db->exitServer), "<none>");  // quoted only
  EXPECT_EQ(TextOr(*db, db->jclBegin), "\x1B%-12345X");
  EXPECT_EQ(db->hasHwMargins, 1u);
  // The four-number HWMargins statement is kept, and the two-number one is skipped. 12.5 × 256 =
  // 3200 and 12 × 256 = 3072.
  EXPECT_EQ(db->hwMargins[1], 3200u);
  EXPECT_EQ(db->hwMargins[3], 3072u);
  EXPECT_EQ(db->screenAngle, 15u * 256);
  EXPECT_EQ(db->screenFreq, 60u * 256);  // default
  EXPECT_EQ(db->booklet, 1u);
  EXPECT_EQ(db->reprint, 1u);
  EXPECT_EQ(db->suggestedWaitTimeout, 300u);
}

TEST(PpdKeywords, LanguageVersionOnlyWhileNoEncodingIsSet) {
  // Encoding None leaves room for Japanese to set 2. MaxStandard (3) blocks the later
  // LanguageVersion. An unknown language such as Klingon sets nothing, so WindowsANSI gives 4.
  auto a = CompileText(kHead + "*LanguageEncoding: None\n*LanguageVersion: Japanese\n");
  auto b = CompileText(kHead + "*LanguageEncoding: MaxStandard\n*LanguageVersion: Japanese\n");
  auto c = CompileText(kHead + "*LanguageVersion: Klingon\n*LanguageEncoding: WindowsANSI\n");
  EXPECT_EQ(a->languageEncoding, 2);
  EXPECT_EQ(b->languageEncoding, 3);
  EXPECT_EQ(c->languageEncoding, 4);
}

TEST(PpdKeywords, QueryLinesAndUnknownKeywordsChangeNothing) {
  auto plain = CompileText(kHead);
  // Query lines, unknown keywords and Include must leave the image byte-for-byte the same size as
  // a file with only the header.
  auto noisy = CompileText(kHead +
                           "*?PageSize: \"save currentpagedevice /PageSize get == restore\"\n"
                           "*?ColorDevice: True\n"
                           "*VendorThing Opt/Trans: \"x\"\n"
                           "*Include: \"other.ppd\"\n");
  ASSERT_TRUE(plain && noisy);
  EXPECT_EQ(noisy->FirstFeature(), nullptr);
  EXPECT_EQ(noisy->colorDevice, 0u);
  EXPECT_EQ(noisy->imageSize, plain->imageSize);
}

TEST(PpdKeywords, OpenUiForATableKeywordWithoutMainFeatureCreatesNothing) {
  // The OpenUI's PickMany and its translation Beidseitig are ignored for this keyword. The Duplex
  // feature still gets its options and its default.
  auto db = CompileText(kHead +
                        "*OpenUI *Duplex/Beidseitig: PickMany\n"
                        "*DefaultDuplex: None\n"
                        "*Duplex None/Aus: \"a\"\n"
                        "*Duplex DuplexNoTumble/Lang: \"b\"\n"
                        "*CloseUI: *Duplex\n");
  ASSERT_TRUE(db);
  const PpdFeature* f = db->FindFeature("Duplex");
  ASSERT_TRUE(f);
  EXPECT_EQ(f->uiType, kUiPickOne);  // from the main table, not from the OpenUI
  EXPECT_EQ(f->translation, 0u);
  EXPECT_EQ(f->mainIndex, kMainDuplex);
  EXPECT_EQ(db->MainFeature(kMainDuplex), f);
  EXPECT_EQ(OptionKeywords(*db, "Duplex"), (std::vector<std::string>{"None", "DuplexNoTumble"}));
  EXPECT_EQ(TextOr(*db, db->DefaultOption(f)->keyword), "None");
}

TEST(PpdKeywords, OpenUiForAMainFeatureSetsTypeAndTranslationButOpensNoBlock) {
  // Both OpenUIs change the type, so the last one, PickOne, wins. Only the first translation is
  // kept. The repeated A4 keeps its first invocation and translation.
  auto db = CompileText(kHead +
                        "*OpenUI *PageSize/Papierformat: PickMany\n"
                        "*DefaultPageSize: A4\n"
                        "*PageSize A4/A4: \"a4\"\n"
                        "*PageSize Letter: \"letter\"\n"
                        "*PageSize A4/Other: \"again\"\n"
                        "*CloseUI: *PageSize\n"
                        "*OpenUI *PageSize/Zweite: PickOne\n");
  ASSERT_TRUE(db);
  const PpdFeature* f = db->MainFeature(kMainPageSize);
  ASSERT_TRUE(f);
  EXPECT_EQ(f->uiType, kUiPickOne);  // each OpenUI sets the type
  EXPECT_EQ(TextOr(*db, f->translation), "Papierformat");  // the first translation wins
  // Main PageSize options use the larger page-size node, while ordinary features use plain option
  // nodes.
  EXPECT_EQ(f->optionSize, sizeof(PpdPageSizeOption));
  const PpdOption* a4 = OptionNamed(*db, "PageSize", "A4");
  ASSERT_TRUE(a4);
  EXPECT_EQ(TextOr(*db, a4->translation), "A4");
  EXPECT_EQ(TextOr(*db, a4->invocation), "a4");  // first wins
  EXPECT_EQ(OptionNamed(*db, "PageSize", "Letter")->translation, 0u);
  EXPECT_EQ(TextOr(*db, db->DefaultOption(f)->keyword), "A4");
}

TEST(PpdKeywords, OpenUiBlockCollectsOptionsAndDefaultUntilItsCloseUi) {
  // Only lines between OpenUI and CloseUI count. The option-less line and the lines after the
  // block add nothing. Trailing spaces after the CloseUI keyword are tolerated.
  auto db = CompileText(kHead +
                        "*OpenUI *MediaType/Papiersorte: PickOne\n"
                        "*DefaultMediaType: Plain\n"
                        "*MediaType Plain/Normal: \"plain\"\n"
                        "*MediaType Thick: \"thick\"\n"
                        "*MediaType: \"no option\"\n"
                        "*CloseUI: *MediaType  \n"
                        "*MediaType Late/Spaet: \"late\"\n"
                        "*DefaultMediaType: Thick\n");
  ASSERT_TRUE(db);
  const PpdFeature* f = db->FindFeature("MediaType");
  ASSERT_TRUE(f);
  EXPECT_EQ(f->mainIndex, kMainCount);
  EXPECT_EQ(f->optionSize, sizeof(PpdOption));
  EXPECT_EQ(OptionKeywords(*db, "MediaType"), (std::vector<std::string>{"Plain", "Thick"}));
  EXPECT_EQ(TextOr(*db, OptionNamed(*db, "MediaType", "Thick")->invocation), "thick");
  // The second DefaultMediaType, after CloseUI, leaves Plain as the default.
  EXPECT_EQ(TextOr(*db, db->DefaultOption(f)->keyword), "Plain");
}

TEST(PpdKeywords, NextOpenUiClosesTheOpenBlock) {
  // Opening B ends A's block, so "A y" after it is dropped.
  auto db = CompileText(kHead +
                        "*OpenUI *A: PickOne\n*A x: \"1\"\n"
                        "*OpenUI *B: Boolean\n*A y: \"2\"\n*B z: \"3\"\n*CloseUI: *B\n");
  ASSERT_TRUE(db);
  EXPECT_EQ(OptionKeywords(*db, "A"), (std::vector<std::string>{"x"}));
  EXPECT_EQ(OptionKeywords(*db, "B"), (std::vector<std::string>{"z"}));
  EXPECT_EQ(db->FindFeature("B")->uiType, kUiBoolean);
}

TEST(PpdKeywords, JclBlockDecodesItsInvocations) {
  // Hex codes such as <0A> are decoded only inside a JCL block. The plain feature keeps them as
  // literal text.
  auto db = CompileText(kHead +
                        "*JCLOpenUI *JCLEco/Sparen: Boolean\n"
                        "*JCLEco True/Ein: \"@PJL SET ECO=ON<0A>\"\n"
                        "*JCLCloseUI: *JCLEco\n"
                        "*OpenUI *Plain: PickOne\n"
                        "*Plain On: \"<0A>\"\n"
                        "*CloseUI: *Plain\n");
  ASSERT_TRUE(db);
  EXPECT_EQ(db->FindFeature("JCLEco")->flags & kFeatureJcl, kFeatureJcl);
  EXPECT_EQ(TextOr(*db, OptionNamed(*db, "JCLEco", "True")->invocation), "@PJL SET ECO=ON\n");
  EXPECT_EQ(TextOr(*db, OptionNamed(*db, "Plain", "On")->invocation), "<0A>");
}

TEST(PpdKeywords, CloseUiStatuses) {
  // A CloseUI for a keyword that is neither open nor in the table is a bad
  // statement, which costs nothing else; the block stays open.
  auto db = CompileText(kHead +
                        "*OpenUI *Foo: PickOne\n"
                        "*CloseUI: *Bar\n"
                        "*CloseUI: *PageSize\n"
                        "*Foo a: \"1\"\n"
                        "*CloseUI: *Foo\n"
                        "*Foo b: \"2\"\n");
  ASSERT_TRUE(db);
  EXPECT_EQ(OptionKeywords(*db, "Foo"), (std::vector<std::string>{"a"}));
}

TEST(PpdKeywords, InstallableGroupOrderAndNesting) {
  // The group stays open through the nested General group until the first CloseGroup. The extra
  // open and close are bad statements and do not change it.
  auto db = CompileText(kHead +
                        "*OpenUI *First: PickOne\n*CloseUI: *First\n"
                        "*OpenGroup: InstallableOptions/Optionen\n"
                        "*OpenGroup: InstallableOptions\n"  // second open: bad, group stays open
                        "*OpenUI *Feeder: Boolean\n*CloseUI: *Feeder\n"
                        "*OpenGroup: General\n"             // other groups do not matter
                        "*OpenUI *Bin: Boolean\n*CloseUI: *Bin\n"
                        "*CloseGroup: InstallableOptions\n"
                        "*CloseGroup: InstallableOptions\n"  // closing while closed: bad
                        "*OpenUI *Last: PickOne\n*CloseUI: *Last\n"
                        "*VMOption 8MB: \"8388608\"\n");
  ASSERT_TRUE(db);
  std::vector<std::string> order;
  std::vector<int> groups;
  for (const PpdFeature* f = db->FirstFeature(); f; f = db->NextFeature(f)) {
    order.push_back(db->Text(f->keyword));
    groups.push_back(f->groupIndex);
  }
  // Ordinary features come before installable ones, and VMOption joins the installable list.
  // groupIndex counts from 0 within each list.
  EXPECT_EQ(order, (std::vector<std::string>{"First", "Last", "Feeder", "Bin", "VMOption"}));
  EXPECT_EQ(groups, (std::vector<int>{0, 1, 0, 1, 2}));
  EXPECT_EQ(db->featureCount, 2);
  EXPECT_EQ(db->installableCount, 3);
  EXPECT_EQ(TextOr(*db, db->FirstInstallableFeature()->keyword), "Feeder");
  EXPECT_EQ(db->inInstallableGroup, 0u);
}

TEST(PpdKeywords, Fonts) {
  // Only the first Courier is kept. NotAKnownFont and Ryumin-Light produce no entry.
  auto db = CompileText(kHead +
                        "*Font Courier: Standard \"(002.004S)\" Standard ROM\n"
                        "*Font Courier: Special \"(9)\" Special ROM\n"       // already listed
                        "*Font NotAKnownFont: Standard \"(1)\" Standard ROM\n"
                        "*Font Symbol/Symbol <28>S<29>: Special \"(001.007S)\" Special ROM\n"
                        "*Font Ryumin-Light: RKSJ \"(1)\" 83pv ROM\n"
                        "*Font Times-Roman: Weird \"(1)\" Standard ROM\n"
                        "*Font Helvetica: Standard (no quotes) Standard\n");
  ASSERT_TRUE(db);
  struct Row {
    std::string name, translation;
    int encoding, charset, id;
    bool operator==(const Row&) const = default;
  };
  std::vector<Row> got;
  for (const PpdFont* f = db->FirstFont(); f; f = db->NextFont(f))
    got.push_back({db->Text(f->name), TextOr(*db, f->translation, ""), f->encoding, f->charset, f->fontId});
  // Symbol's translation is hex-decoded. Times-Roman's unknown encoding gives 9 and leaves charset
  // 0. Helvetica's unquoted line leaves no charset token.
  const std::vector<Row> want = {
      {"Courier", "", 0, 0, 17},
      {"Symbol", "Symbol (S)", 1, 2, 61},
      {"Times-Roman", "", 9, 0, 65},  // unknown encoding: no character set read
      {"Helvetica", "", 0, 0, 25},    // no version string: no character set token left
  };
  ASSERT_EQ(got.size(), want.size());
  for (std::size_t i = 0; i < want.size(); ++i) EXPECT_TRUE(got[i] == want[i]) << got[i].name;
}

TEST(PpdKeywords, CustomPageSizeParameters) {
  // The rows for order 0, order 6 and the missing token are rejected. "inches" is ignored. Depth
  // names no parameter slot.
  auto db = CompileText(kHead +
                        "*MaxMediaWidth: \"612\"\n*MaxMediaHeight: \"1008\"\n"
                        "*CustomPageSize True: \"pop pop pop\"\n"
                        "*ParamCustomPageSize Width: 1 points 72 612\n"
                        "*ParamCustomPageSize Height: 0 points 72 1008\n"   // order 0: bad
                        "*ParamCustomPageSize Height: 6 points 72 1008\n"   // order 6: bad
                        "*ParamCustomPageSize Height: 2 inches 1 14\n"      // type unknown: ignored
                        "*ParamCustomPageSize WidthOffset: 3 points 0\n"    // token missing: bad
                        "*ParamCustomPageSize Depth: 3 points 0 0\n"        // parameter unknown
                        "*ParamCustomPageSize Orientation: 5 int 0 3\n");
  ASSERT_TRUE(db);
  EXPECT_EQ(db->customPageSize, 1u);
  EXPECT_EQ(TextOr(*db, db->customPageSizeCode), "pop pop pop");
  // Slots follow parameter names: 0 is Width, 1 is Height, 2 is WidthOffset and 4 is Orientation.
  // "points" stores type 2, and the limits are ×256.
  const PpdCustomParam& w = db->customParams[0];
  EXPECT_EQ(w.order, 1u);
  EXPECT_EQ(w.type, 2u);
  EXPECT_EQ(w.minimum, 72u * 256);
  EXPECT_EQ(w.maximum, 612u * 256);
  // Every Height and WidthOffset statement was rejected, so those slots keep order 0.
  EXPECT_EQ(db->customParams[1].order, 0u);
  EXPECT_EQ(db->customParams[2].order, 0u);
  EXPECT_EQ(db->customParams[4].order, 5u);
  EXPECT_EQ(db->customParams[4].maximum, 3u * 256);

  // With False, the flag and the code both stay 0, even though MaxMediaWidth is present.
  auto off = CompileText(kHead + "*MaxMediaWidth: \"612\"\n*CustomPageSize False: \"x\"\n");
  EXPECT_EQ(off->customPageSize, 0u);
  EXPECT_EQ(off->customPageSizeCode, 0u);
}

TEST(PpdKeywords, MainFeatureStatementsFillTheirFeature) {
  // Statements are spread across the InputSlot, Resolution and VMOption main features. They show
  // that helper keywords add options to those features or fill in fields of their options.
  auto db = CompileText(kHead +
                        "*InputSlot Upper/Oben: \"u\"\n"
                        "*InputSlot Lower/Unten: \"l\"\n"
                        "*RequiresPageRegion Lower: False\n"
                        "*RequiresPageRegion Side: True\n"
                        "*RequiresPageRegion All: Perhaps\n"
                        "*DefaultInputSlot: Lower\n"
                        "*Resolution 600dpi/600: \"r600\"\n"
                        "*SetResolution 600dpi: \"set600\"\n"
                        "*JCLResolution 1200dpi: \"<40>PJL\"\n"
                        "*ResScreenFreq 600dpi: \"85.5\"\n"
                        "*ResScreenAngle 600dpi: \"45\"\n"
                        "*DefaultJCLResolution: 1200dpi\n"
                        "*InstalledMemory 16MB/16 MB: \"mem16\"\n"
                        "*VMOption 16MB: \"12000000\"\n"
                        "*VMOption 32MB: bad\n"
                        "*DefaultInstalledMemory: 16MB\n"
                        "*Collate True: \"c\"\n"
                        "*ManualFeed False: \"m\"\n");
  ASSERT_TRUE(db);
  auto slot = [&](const char* k) {
    return static_cast<const PpdInputSlotOption*>(OptionNamed(*db, "InputSlot", k));
  };
  EXPECT_EQ(OptionKeywords(*db, "InputSlot"), (std::vector<std::string>{"Upper", "Lower", "Side"}));
  EXPECT_EQ(slot("Upper")->requiresPageRegion, 1u);
  EXPECT_EQ(slot("Lower")->requiresPageRegion, 0u);
  // A RequiresPageRegion for an unlisted slot creates that slot as an option.
  EXPECT_EQ(slot("Side")->requiresPageRegion, 1u);
  EXPECT_EQ(db->MainFeature(kMainInputSlot)->flags, 0);  // "Perhaps" is a bad statement
  EXPECT_EQ(TextOr(*db, db->DefaultOption(db->MainFeature(kMainInputSlot))->keyword), "Lower");

  const PpdFeature* res = db->MainFeature(kMainResolution);
  ASSERT_TRUE(res);
  // The last resolution statement kind decides resolutionKind. JCLResolution also adds the 1200dpi
  // option, with its hex invocation decoded.
  EXPECT_EQ(db->resolutionKind, 1);  // JCLResolution came last
  auto* r600 = static_cast<const PpdResolutionOption*>(OptionNamed(*db, "Resolution", "600dpi"));
  auto* r1200 = static_cast<const PpdResolutionOption*>(OptionNamed(*db, "Resolution", "1200dpi"));
  EXPECT_EQ(TextOr(*db, r600->invocation), "r600");
  EXPECT_EQ(TextOr(*db, r600->setInvocation), "set600");
  // 85.5 × 256 = 21888 and 45 × 256 = 11520.
  EXPECT_EQ(r600->screenFreq, 21888u);
  EXPECT_EQ(r600->screenAngle, 11520u);
  EXPECT_EQ(TextOr(*db, r1200->jclInvocation), "@PJL");
  EXPECT_EQ(TextOr(*db, db->DefaultOption(res)->keyword), "1200dpi");

  const PpdFeature* vm = db->MainFeature(kMainVmOption);
  ASSERT_TRUE(vm);
  EXPECT_EQ(TextOr(*db, vm->keyword), "VMOption");
  EXPECT_EQ(vm->installable, 1u);
  auto* m16 = static_cast<const PpdVmOption*>(OptionNamed(*db, "VMOption", "16MB"));
  // InstalledMemory's invocation lands on VMOption's option of the same name. The unquoted 32MB
  // value leaves vmSize at 0.
  EXPECT_EQ(TextOr(*db, m16->invocation), "mem16");
  EXPECT_EQ(m16->vmSize, 12000000u);
  EXPECT_EQ(static_cast<const PpdVmOption*>(OptionNamed(*db, "VMOption", "32MB"))->vmSize, 0u);
  // DefaultInstalledMemory names a feature of its own.
  const PpdFeature* installed = db->FindFeature("InstalledMemory");
  ASSERT_TRUE(installed);
  EXPECT_EQ(installed->mainIndex, kMainCount);
  // DefaultInstalledMemory creates a separate, non-main InstalledMemory feature, so VMOption gets
  // no default.
  EXPECT_EQ(vm->defaultOption, 0u);

  EXPECT_EQ(db->FindFeature("Collate")->uiType, kUiBoolean);
  EXPECT_EQ(db->FindFeature("ManualFeed")->mainIndex, kMainManualFeed);
}

TEST(PpdKeywords, StatementsWithTheWrongShapeAreSkipped) {
  // Each line has a missing option, an unquoted or symbol value, too few numbers, or a non-numeric
  // FreeVM. Only the last FreeVM is valid.
  auto db = CompileText(kHead +
                        "*PageSize: \"no option\"\n"
                        "*PageSize A4: plain\n"
                        "*PageSize A5: ^Symbol\n"
                        "*PaperDimension A4: \"595\"\n"
                        "*ImageableArea A5: \"1 2 3\"\n"
                        "*FreeVM: ^x\n"
                        "*FreeVM: \"abc\"\n"
                        "*FreeVM: \"2000000\"\n");
  ASSERT_TRUE(db);
  // The option nodes are created before the value is found wanting.
  EXPECT_EQ(OptionKeywords(*db, "PageSize"), (std::vector<std::string>{"A4", "A5"}));
  auto* a4 = static_cast<const PpdPageSizeOption*>(OptionNamed(*db, "PageSize", "A4"));
  // A4 exists as an option, but its unquoted value stored no invocation.
  EXPECT_EQ(a4->invocation, 0u);
  EXPECT_EQ(db->freeVm, 2000000u);
}
