// The Info page in process: what it shows, how it draws its address buttons,
// the browser it starts (a real program, from a real registry file), and the
// reset to defaults through its button.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "app/DriverContext.h"
#include "model/FontSubstitutionTable.h"
#include "pages/printer/About.h"
#include "pages/printer/AboutPicture.h"
#include "pages/printer/WebAddress.h"
#include "platform/loop/MessageLoop.h"
#include "platform/registry/Registry.h"
#include "platform/ui/PropertySheet.h"
#include "platform/ui/Ui.h"
#include "platform/ui/headless/HeadlessBackend.h"
#include "platform/ui/headless/RecordingDrawContext.h"
#include "ppd/PpdCompiler.h"
#include "ppd/PpdImage.h"
#include "resources/AboutTexts.h"
#include "support/TempDir.h"
#include "support/Watchdog.h"
#include "pages/RecordingProgram.h"

namespace {

using namespace std::string_literals;
using namespace std::chrono_literals;
using platform::ui::headless::HeadlessBackend;
namespace reg = platform::registry;
namespace ui = platform::ui;

// The page looks up this printer's driver data in the registry by this name. SetUp also puts it in
// the record's printerName field, and the reset tests write FontSub under
// PrinterDriverDataKey(kPrinter), so the two must stay equal.
constexpr const char* kPrinter = "Test Laser";
// The browser command is the unnamed default value of this key. With no key, OpenWebAddress
// returns false and the address buttons start nothing.
constexpr const char* kHtmlCommandKey = "SOFTWARE\\CLASSES\\htmlfile\\shell\\open\\command";

// Each test gets a new temporary directory holding its own registry database, a reset message
// loop, a 20-second watchdog and a driver context whose record names kPrinter.
class AboutTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(dir_.path().empty());
    // The registry is a file inside dir_, so every test starts with an empty registry and writes
    // nothing that another test can see. TearDown detaches it before dir_ is destroyed.
    reg::SetRegistryDatabase(dir_.File("registry.sqlite"));
    // Clears anything a previous test left on the loop, so it never reaches this page.
    platform::loop::MessageLoop::Current().Reset();
    context_.record.SetText("printerName", kPrinter);
  }
  void TearDown() override { reg::SetRegistryDatabase(""); }

  // Create must succeed before the write. The empty value name sets the key's default value, which
  // is where the command is read from.
  void SetBrowserCommand(const std::string& command) {
    reg::RegKey key;
    ASSERT_EQ(key.Create(kHtmlCommandKey), reg::kRegOk);
    ASSERT_EQ(key.SetString("", command), reg::kRegOk);
  }

  // Runs the page alone in a sheet with `script`; `inspect` sees the page
  // while it is shown.
  void Run(const std::string& script, std::function<void(CAbout&)> inspect = nullptr, int result = ui::kIdOk) {
    // The backend must be constructed before DoModal so that the script drives the sheet. A script
    // that fails to parse stops the test here, before any window exists.
    HeadlessBackend ui(script);
    ASSERT_TRUE(ui.Parsed()) << ui.FailureMessage();
    // A subclass whose OnSetActive runs `inspect` before CAbout's own handling, so the callback
    // sees the page's controls while the modal sheet is up.
    struct Page : CAbout {
      Page(app::DriverContext& c, std::function<void(CAbout&)> f) : CAbout(c), inspect(std::move(f)) {}
      bool OnSetActive() override {
        if (inspect) inspect(*this);
        return CAbout::OnSetActive();
      }
      std::function<void(CAbout&)> inspect;
    } page(context_, std::move(inspect));
    ui::PropertySheet sheet("Test Laser");
    sheet.AddPage(&page);
    // DoModal returns only when the script closes the sheet. The default kIdOk matches scripts
    // that end in "ok".
    EXPECT_EQ(sheet.DoModal(), result);
    EXPECT_FALSE(ui.Failed()) << ui.FailureMessage();
    // Saved so tests can check, after the sheet has closed, how many message boxes the run
    // produced.
    messages_ = ui.MessageBoxes().size();
  }

  // Declared first, so the directory exists before SetUp points the registry at it and is removed
  // only after the other members are gone.
  test_support::TempDir dir_{"psdlg-about"};
  test_support::Watchdog watchdog_{20s};
  app::DriverContext context_;
  size_t messages_ = 0;
};

// Control 1100 holds the product text, 1104 the picture, 1101 and 1103 the address buttons, and
// 1102 the reset button.
TEST_F(AboutTest, ShowsTheProductTextAndTheCentredPicture) {
  std::string text;
  ui::Rect picture, edit, page;
  std::shared_ptr<const ui::Bitmap> bitmap;
  std::vector<std::pair<int, std::uint32_t>> helpIds;
  Run("expect 1101 text \"http://www.example.com/\"\n"
      "expect 1103 text \"http://shop.example.com/\"\n"
      "expect 1102 text \"Auf Standardeinstellungen zurucksetzen\"\n"
      "ok\n",
      [&](CAbout& about) {
        // Everything is read inside the callback because the controls exist only while the sheet
        // is shown.
        text = about.GetDlgItemText(1100);
        picture = about.GetDlgItem(1104)->GetRectInParent();
        bitmap = about.GetDlgItem(1104)->GetBitmap();
        edit = about.GetDlgItem(1100)->GetRectInParent();
        page = about.GetWindowRect();
        helpIds.emplace_back(120, about.GetContextHelpId());
        // Each control's help ID is collected together with its control ID. The page itself is
        // recorded as 120.
        for (int id : {1100, 1101, 1102, 1103, 1104}) helpIds.emplace_back(id, about.GetDlgItem(id)->GetContextHelpId());
      });
  // The blocks are joined with CRLF, and an empty CRLF line separates them. The escaped bytes are
  // compared as raw bytes.
  EXPECT_EQ(text, "Postscript Treiber Version 3.0.2 f\xFCr Windows\xAE Millennium/98/95 Drucker3.1.3\r\n"
                  "\r\n" + std::string(resources::kNoticeHeading) + "\r\n" + resources::kMakerNotice + "\r\n"
                  "\r\n" + resources::kDriverFirm + "\r\n" + resources::kPlatformNotice);
  ASSERT_TRUE(bitmap);
  EXPECT_EQ(bitmap->id, 140);
  // The pixel buffer holds exactly one entry per pixel, with no padding per row.
  EXPECT_EQ(static_cast<int>(bitmap->pixels.size()), bitmap->width * bitmap->height);
  // Centred across the page (the extra pixel rounds up), and halfway between
  // the page's top and the product text.
  EXPECT_EQ(picture.left, (page.Width() - bitmap->width + 1) / 2);
  EXPECT_EQ(picture.top, (edit.top - bitmap->height) / 2);
  EXPECT_EQ(picture.Width(), bitmap->width);
  EXPECT_EQ(picture.Height(), bitmap->height);
  // Worked numbers for the picture: its width is 230-134=96 and its height 101-29=72. Then left =
  // (364-96+1)/2 = 134. Top 29 = (edit.top-72)/2, so the text starts at y 130 or 131.
  EXPECT_EQ(page.Width(), 364);  // 243 dialog units
  EXPECT_EQ(picture, (ui::Rect{134, 29, 230, 101}));
  const std::vector<std::pair<int, std::uint32_t>> expectedHelp = {
      {120, 120}, {1100, 1100}, {1101, 1101}, {1102, 1102}, {1103, 1103}, {1104, 0}};
  EXPECT_EQ(helpIds, expectedHelp);
}

// Both address buttons are owner-drawn. Each draw records three operations: a grey fill, a frame
// whose look follows the pressed state, and the address centred in blue.
TEST_F(AboutTest, AddressButtonsDrawnInBlueWithAPressedFrame) {
  std::vector<std::string> raised, pressed, shop;
  Run("ok\n", [&](CAbout& about) {
    ui::Control& site = *about.GetDlgItem(1101);
    EXPECT_TRUE(site.HasStyle(ui::style::kOwnerDraw));
    ui::headless::RecordingDrawContext a, b, c;
    // The first draw is the unpressed state. The pressed draw follows, and the pressed state is
    // cleared again before control 1103 is drawn, so `c` shows 1103 raised.
    ui::DrawOwnerDrawn(site, a);
    site.SetPressed(true);
    ui::DrawOwnerDrawn(site, b);
    site.SetPressed(false);
    ui::DrawOwnerDrawn(*about.GetDlgItem(1103), c);
    // The operations are copied out because the recording contexts are local to the callback.
    raised = a.ops, pressed = b.ops, shop = c.ops;
  });
  // 229 x 14 dialog units.
  EXPECT_EQ(raised, (std::vector<std::string>{"fill 0,0,343,22 #C0C0C0", "frame 0,0,343,22 raised",
                                              "text \"http://www.example.com/\" 0,0,343,22 #0000FF centred"}));
  EXPECT_EQ(pressed, (std::vector<std::string>{"fill 0,0,343,22 #C0C0C0", "frame 0,0,343,22 pressed",
                                               "text \"http://www.example.com/\" 0,0,343,22 #0000FF centred"}));
  // 1103 uses the same fill and frame as 1101, so only its text operation is checked.
  ASSERT_EQ(shop.size(), 3u);
  EXPECT_EQ(shop[2], "text \"http://shop.example.com/\" 0,0,343,22 #0000FF centred");
}

// BrowserCommandLine appends a space and the address to the command in a 256-byte buffer. It fails
// on an empty command and on one too long for the whole address, and in both cases it leaves
// `line` as it was.
TEST(WebAddressTest, CommandLineSharesOneBufferWithTheAddress) {
  const std::string address = "http://www.example.com/";  // 23 characters
  struct Case {
    const char* what;
    std::string command;
    std::optional<std::string> line;
  };
  const Case cases[] = {
      {"a quoted program path", "\"C:\\Programme\\Browser\\browser.exe\"",
       "\"C:\\Programme\\Browser\\browser.exe\" http://www.example.com/"},
      {"a command with arguments", "browser -nohome", "browser -nohome http://www.example.com/"},
      {"no command", "", std::nullopt},
      {"the longest command that fits: 231 + 1 + 23 + NUL = 256", std::string(231, 'b'),
       std::string(231, 'b') + " " + address},
      {"one more character would cut the address", std::string(232, 'b'), std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The sentinel value shows that a failed call writes nothing.
    std::string line = "untouched";
    bool ok = pages::BrowserCommandLine(c.command, address, line);
    EXPECT_EQ(ok, c.line.has_value());
    EXPECT_EQ(line, c.line.value_or("untouched"));
  }
}

TEST_F(AboutTest, AddressButtonsStartTheBrowserWithTheAddressAppended) {
  // The program lives in dir_ and records the arguments it is started with. WaitForArguments
  // returns them one per line.
  test_support::RecordingProgram browser(dir_.path());
  SetBrowserCommand("\"" + browser.Path() + "\" -nohome");
  Run("click 1101\nok\n");
  // The quoted program path is not among the arguments. The command's own -nohome comes first,
  // then the appended address.
  EXPECT_EQ(browser.WaitForArguments(), "-nohome\nhttp://www.example.com/\n");

  // Removing the file makes the second wait pick up the second launch instead of returning the
  // first launch's arguments.
  std::filesystem::remove(dir_.File("arguments.txt"));
  Run("click 1103\nok\n");
  EXPECT_EQ(browser.WaitForArguments(), "-nohome\nhttp://shop.example.com/\n");
  // A successful launch shows no message box.
  EXPECT_EQ(messages_, 0u);
}

TEST_F(AboutTest, NoBrowserStartedWithoutAUsableCommand) {
  // No key: the button does nothing and says nothing.
  Run("click 1101\nexpect messages 0\nok\n");
  EXPECT_FALSE(pages::OpenWebAddress("http://www.example.com/"));

  test_support::RecordingProgram browser(dir_.path());
  // A command that leaves no room for the whole address.
  SetBrowserCommand("\"" + browser.Path() + "\" " + std::string(240 - browser.Path().size(), 'x'));
  EXPECT_FALSE(pages::OpenWebAddress("http://www.example.com/"));
  // A command longer than the buffer.
  SetBrowserCommand("\"" + browser.Path() + "\" " + std::string(300, 'x'));
  EXPECT_FALSE(pages::OpenWebAddress("http://www.example.com/"));
  // A program that does not exist.
  SetBrowserCommand("\"" + dir_.File("no such browser") + "\"");
  EXPECT_FALSE(pages::OpenWebAddress("http://www.example.com/"));
  // Gives any process that was started by mistake time to record its run before Ran is checked.
  std::this_thread::sleep_for(200ms);
  EXPECT_FALSE(browser.Ran());
}

// ---------------------------------------------------------------------------
// The reset.

// A record whose every byte differs from its neighbours, so any stray write
// shows.
SettingsRecord Patterned() {
  SettingsRecord r;
  // Byte i holds (i*7+3) mod 256. Neighbours differ by 7, never by 0: byte 0 is 3, byte 1 is 10,
  // byte 36 is 255 and byte 37 wraps to 6.
  for (std::size_t i = 0; i < SettingsRecord::kStorageSize; ++i) r.Data()[i] = static_cast<std::uint8_t>(i * 7 + 3);
  return r;
}

// Defaults that test the PPD step's rules: a halftone default in the table, a
// paper size that is not, a resolution feature without a default (the
// compiler takes a listed option for the default, so it lists none).
constexpr const char* kResetPpd =
    "*PPD-Adobe: \"4.3\"\n*FormatVersion: \"4.3\"\n*LanguageEncoding: WindowsANSI\n*NickName: \"Reset\"\n"
    "*OpenUI *HalftoneType: PickOne\n*DefaultHalftoneType: AgfaABS\n*HalftoneType PrinterDefault: \"\"\n"
    "*HalftoneType AgfaABS: \"\"\n*CloseUI: *HalftoneType\n"
    "*OpenUI *PageSize: PickOne\n*DefaultPageSize: Poster\n*PageSize A4: \"\"\n*PageSize Poster: \"\"\n"
    "*CloseUI: *PageSize\n"
    "*OpenUI *Resolution: PickOne\n*CloseUI: *Resolution\n"
    "*OpenUI *OutputBin: PickOne\n*DefaultOutputBin: Lower\n*OutputBin Upper: \"\"\n*OutputBin Lower: \"\"\n"
    "*CloseUI: *OutputBin\n";

// One integer field of SettingsRecord, named as GetInt expects, and the value the reset must leave
// in it.
struct Expected {
  const char* field;
  std::int64_t value;
};

// Every number the reset stores, with the PPD above, field by field.
const Expected kResetNumbers[] = {
    {"outputBin", 2}, {"spare231", 0xFFFF}, {"orientation", 1}, {"duplexMode", 1}, {"pagesPerSheet", 1},
    {"printPageBorders", 0}, {"staple", 0}, {"offsetStacking", 0}, {"paperSize", 1000 /* Poster: outside the table */}, {"paperSource", 7},
    {"mediaType", 1}, {"coverPageEnabled", 0}, {"coverPageSource", 7}, {"firstPageEnabled", 0},
    {"firstPageSource", 7}, {"lastPageEnabled", 0}, {"lastPageSource", 7}, {"resolutionDpi", 600},
    {"defaultHalftone", 9}, {"printQuality", 0}, {"graphicsReservedFlag", 0}, {"tonerSaver", 0},
    {"negativeImage", 0}, {"mirrorImage", 0}, {"rotation", 0}, {"printableAreaMargins", 0}, {"halftoneImages", 9},
    {"halftoneText", 9}, {"halftoneGraphics", 9}, {"colorSetCode", 1}, {"colorSetSpare", 1},
    {"colorSeparations", 0}, {"iccMatching", 1}, {"crdMatching", 0}, {"rgbSource", 101}, {"colorSimulation", 113},
    {"destinationProfile", 137}, {"crdDefault", 0}, {"crdImages", 4}, {"crdText", 1}, {"crdGraphics", 4},
    {"crdColorSpace", 125}, {"colorModel", 0}, {"dscEnabled", 0}, {"allowAppPostScript", 1}, {"printPsErrors", 0},
    {"useExternalHeader", 0}, {"eodMode", 0}, {"eodPosition", 2}, {"jobTimeout", 0}, {"collate", 0}, {"copies", 1},
    {"scaling", 100}, {"proofAndPrint", 0}, {"emailNotify", 0}, {"overlayAllPages.enabled", 0},
    {"overlayAllPages.device", 0}, {"overlayFirstPage.enabled", 0}, {"overlayFirstPage.device", 0},
    {"overlayEvenPages.enabled", 0}, {"overlayEvenPages.device", 0}, {"overlayOddPages.enabled", 0},
    {"overlayOddPages.device", 0}, {"overlayComplex.enabled", 0}, {"overlayComplex.device", 0},
    {"overlayFirst", 1}, {"overlayCycle", 1}, {"watermarkCode", 1}, {"watermarkFirstPageOnly", 0},
    {"watermarkStyle", 0}, {"watermarkSize", 72}, {"watermarkAngle", 45}, {"watermarkColor", 0},
    {"watermarkIntensity", 50}, {"watermarkBackground", 1}, {"watermarkOutline", 0}, {"watermarkPositionMode", 0},
    {"watermarkOffsetX", 0}, {"watermarkOffsetY", 0}, {"fontDownloadFormat", 1}, {"useFontSubstitution", 1},
};

// Text fields and their expected contents. The test also requires every byte after the text to be
// zero.
const std::pair<const char*, const char*> kResetTexts[] = {
    {"colorSetName", "AutoCustomColor"}, {"externalHeaderPath", ""}, {"proofFileName", ""}, {"emailAddress", ""},
    {"overlayAllPages.overlayFile", ""}, {"overlayFirstPage.overlayFile", ""}, {"overlayEvenPages.overlayFile", ""},
    {"overlayOddPages.overlayFile", ""}, {"overlayComplex.overlayFile", ""}, {"watermarkName", "Kein"},
    {"watermarkFont", "Courier New"},
    // The editor was last opened for editing (mode 2): a predefined
    // watermark's text is its name.
    {"watermarkText", "Kein"},
};

// The sixteen entries expected in paletteColors, in index order.
constexpr std::uint32_t kResetPalette[16] = {0x0000FF, 0x00FF00, 0xFF0000, 0x000000, 0xFFFFFF, 0x0000C0,
                                             0x000080, 0x000040, 0x4040FF, 0x8080FF, 0xC0C0FF, 0xC0C0C0,
                                             0x808080, 0x404040, 0xC00000, 0x800000};

TEST_F(AboutTest, ResetButtonStoresTheDefaultsAndTheDefaultFontTable) {
  const std::string ppdPath = dir_.File("reset.ppd");
  std::ofstream(ppdPath, std::ios::binary) << kResetPpd;
  ppd::PpdDatabase* db = ppd::PpdCompiler::Build(ppdPath.c_str());
  ASSERT_NE(db, nullptr);
  {
    reg::RegKey key;
    ASSERT_EQ(key.Create(model::PrinterDriverDataKey(kPrinter)), reg::kRegOk);
    // The two lists differ, so the test can tell whether the reset copies DfltFontSub over
    // FontSub.
    ASSERT_EQ(key.SetBinary("FontSub", "Arial\0Courier\0\0"s), reg::kRegOk);
    ASSERT_EQ(key.SetBinary("DfltFontSub", "Arial\0Helvetica\0Symbol\0Symbol\0\0"s), reg::kRegOk);
  }
  SettingsRecord sent = Patterned();
  sent.SetText("printerName", kPrinter);
  // A resolution code that the PPD, which names no default resolution, gives the reset no reason
  // to change.
  sent.SetInt("resolutionCode", 5);
  context_.database = db;
  // Edit mode 2 selects the reset's watermarkText rule that is noted in kResetTexts.
  context_.watermarkEditMode = 2;

  context_.record = sent;
  // The same sent record is given to a run with one click and a run with two clicks. Equal results
  // mean a second reset changes nothing more.
  Run("click 1102\nexpect messages 0\nok\n");
  const SettingsRecord once = context_.record;
  context_.record = sent;
  Run("click 1102\nclick 1102\nok\n");
  const SettingsRecord twice = context_.record;
  ppd::PpdImage::Free(db);
  // The database is cleared once it is freed, so the context keeps no pointer to freed memory.
  context_.database = nullptr;

  EXPECT_TRUE(once == twice) << "pressing the button twice differs from pressing it once";
  std::set<std::string> named;
  for (const Expected& e : kResetNumbers) {
    EXPECT_EQ(once.GetInt(e.field), e.value) << e.field;
    // `named` collects every field checked above. The coverage check below exempts only these
    // fields.
    named.insert(e.field);
  }
  for (const auto& [field, text] : kResetTexts) {
    EXPECT_EQ(once.GetText(field), text) << field;
    auto bytes = once.Bytes(field);  // cleared to the end of the field
    for (std::size_t i = std::string(text).size(); i < bytes.size(); ++i) ASSERT_EQ(bytes[i], 0) << field << " " << i;
    named.insert(field);
  }
  for (std::size_t i = 0; i < 16; ++i) EXPECT_EQ(once.GetArray("paletteColors", i), kResetPalette[i]) << i;
  named.insert("paletteColors");
  // A resolution without a default keeps its code.
  EXPECT_EQ(once.GetInt("resolutionCode"), 5);

  // Every byte the reset does not name comes back as sent (among them the
  // watermark face's item data, the identity, the installed options and the
  // areas the program only carries).
  std::vector<bool> covered(SettingsRecord::kStorageSize, false);
  // Marks the bytes of every named field. Because the record is patterned, any unnamed byte that a
  // reset wrote would differ from `sent`.
  for (const FieldInfo& f : SettingsRecord::Fields()) {
    if (!named.count(f.name)) continue;
    for (std::size_t i = f.offset; i < f.offset + f.width; ++i) covered[i] = true;
  }
  for (std::size_t i = 0; i < SettingsRecord::kStorageSize; ++i)
    if (!covered[i]) EXPECT_EQ(once.Data()[i], sent.Data()[i]) << "byte " << i;

  // The default substitution table is in place.
  reg::RegKey key;
  ASSERT_EQ(key.Open(model::PrinterDriverDataKey(kPrinter), reg::RegAccess::Read), reg::kRegOk);
  std::uint32_t type = 0;
  std::string fontSub;
  ASSERT_EQ(key.QueryValue("FontSub", type, fontSub), reg::kRegOk);
  EXPECT_EQ(fontSub, "Arial\0Helvetica\0Symbol\0Symbol\0\0"s);
}

// With no database, the PPD-derived fields keep their sent values. Without DfltFontSub, FontSub
// stays as it was.
TEST_F(AboutTest, ResetWithoutAPpdKeepsThePpdFieldsAndWithoutADefaultTableKeepsFontSub) {
  {
    reg::RegKey key;
    ASSERT_EQ(key.Create(model::PrinterDriverDataKey(kPrinter)), reg::kRegOk);
    ASSERT_EQ(key.SetBinary("FontSub", "Arial\0Courier\0\0"s), reg::kRegOk);
  }
  SettingsRecord sent = Patterned();
  sent.SetText("printerName", kPrinter);
  context_.record = sent;
  Run("click 1102\nok\n");
  for (const char* field : {"staple", "paperSize", "mediaType", "resolutionDpi", "resolutionCode", "defaultHalftone",
                            "halftoneImages", "halftoneText", "halftoneGraphics", "printQuality"})
    EXPECT_EQ(context_.record.GetInt(field), sent.GetInt(field)) << field;
  // outputBin still becomes 1 without a database, while the PPD run above stores 2 for its Lower
  // default.
  EXPECT_EQ(context_.record.GetInt("outputBin"), 1);
  EXPECT_EQ(context_.record.GetInt("fontDownloadFormat"), 1);
  EXPECT_EQ(context_.record.GetText("watermarkText"), "Wasserzeichen");  // editor not opened (mode 0)
  reg::RegKey key;
  ASSERT_EQ(key.Open(model::PrinterDriverDataKey(kPrinter), reg::RegAccess::Read), reg::kRegOk);
  std::uint32_t type = 0;
  std::string fontSub;
  ASSERT_EQ(key.QueryValue("FontSub", type, fontSub), reg::kRegOk);
  EXPECT_EQ(fontSub, "Arial\0Courier\0\0"s);
}

}  // namespace
