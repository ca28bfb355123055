// The application object in process: the PPD path, the sheet's pages and
// colour flag, the result of the run, no window without a PPD, and context
// help for pages, the sheet's buttons, combo-box edits and sub-dialogs.
#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "app/PpdFixture.h"
#include "psdlg/DriverApp.h"
#include "model/PpdPath.h"
#include "app/HelpIds.h"
#include "platform/loop/MessageLoop.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/headless/HeadlessBackend.h"
#include "ppd/PpdImage.h"
#include "support/TempDir.h"
#include "support/Watchdog.h"

using platform::ui::headless::HeadlessBackend;
namespace ui = platform::ui;
namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

// PpdPathFor swaps the last three characters for ppd, whatever they are; a path of fewer than
// three characters gives an empty result.
TEST(PpdPathFor, ReplacesTheLastThreeCharacters) {
  struct Case {
    const char* driverFile;
    const char* ppd;
  } cases[] = {
      {"C:\\WINDOWS\\SYSTEM\\KVXCL24.SPD", "C:\\WINDOWS\\SYSTEM\\KVXCL24.ppd"},
      {"/var/Drucker/Kvx.Spd", "/var/Drucker/Kvx.ppd"},
      {"abc", "ppd"},
      {"ab", ""},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(model::PpdPathFor(c.driverFile), c.ppd) << c.driverFile;
  // A field filled to its 100th byte: only the first 99 characters count.
  const std::string full = "/" + std::string(94, 'd') + ".spdX";
  // "/" plus 94 characters plus ".spd" is 99 characters. The X is the 100th and is dropped before
  // the swap.
  EXPECT_EQ(model::PpdPathFor(full), "/" + std::string(94, 'd') + ".ppd");
}

class DriverAppTest : public ::testing::Test {
 protected:
  // The message loop is reset before and after each test so that a quit posted in one test cannot
  // end the next test's sheet. TearDown also clears the PPD cache so that each test compiles its
  // own copy.
  void SetUp() override { platform::loop::MessageLoop::Current().Reset(); }
  void TearDown() override {
    ppd::PpdCache::Clear();
    platform::loop::MessageLoop::Current().Reset();
  }

  // A driver data file beside a copy of the example PPD `example`.
  std::string DriverFileFor(const char* example) {
    // The PPD copy goes beside the driver file under the same stem, so PpdPathFor turns
    // drucker.spd into the copied drucker.ppd.
    std::string ppd = dir_.File("drucker.ppd");
    fs::copy_file(test_support::Example(example), ppd, fs::copy_options::overwrite_existing);
    return dir_.File("drucker.spd");
  }
  // Runs the sheet for `record` with a script; returns the run's result.
  int Run(CDriverApp& app, const std::string& script, HeadlessBackend*& ui) {
    // The backend is kept in the fixture so that it lives through RunSheet and until the next Run
    // replaces it. The script's parse result is checked before the sheet starts.
    backend_ = std::make_unique<HeadlessBackend>(script);
    ui = backend_.get();
    EXPECT_TRUE(ui->Parsed()) << ui->FailureMessage();
    return app.RunSheet();
  }

  test_support::TempDir dir_;
  test_support::Watchdog watchdog_{20s};
  std::unique_ptr<HeadlessBackend> backend_;
};

TEST_F(DriverAppTest, DocumentPropertiesShowSixPagesAndOkEndsTheRun) {
  CDriverApp app;
  app.WorkingRecord().SetText("driverFilePath", DriverFileFor("KVXCL24.ppd"));
  app.WorkingRecord().SetText("modelName", "HALVOR-KVX CL2400");
  HeadlessBackend* ui;
  // Controls 1, 2 and 9 are the sheet's OK, Cancel and Help buttons. The script checks the six
  // pages, switches to Info and presses OK.
  int result = Run(app,
                   "expect page \"Layout\"\n"
                   "expect pages \"Layout\" \"Papier\" \"Funktionen\" \"\xC3\x9C" "berlagerung\" \"Schriftart\" \"Info\"\n"
                   "expect 1 text \"OK\"\nexpect 2 text \"Abbrechen\"\nexpect 9 text \"Hilfe\"\n"
                   "page \"Info\"\n"
                   "expect dialog 120\n"
                   "ok\n",
                   ui);
  EXPECT_FALSE(ui->Failed()) << ui->FailureMessage();
  EXPECT_EQ(result, ui::kIdOk);
}

TEST_F(DriverAppTest, PrinterPropertiesAddConsumablesAndSettingsBeforeInfo) {
  CDriverApp app;
  app.WorkingRecord().SetText("driverFilePath", DriverFileFor("KVXCL24.ppd"));
  // showPrinterPages adds the two printer pages, and they come before Info.
  app.WorkingRecord().SetInt("showPrinterPages", 1);
  HeadlessBackend* ui;
  int result = Run(app,
                   "expect pages \"Layout\" \"Papier\" \"Funktionen\" \"\xC3\x9C" "berlagerung\" \"Schriftart\" "
                   "\"Verbrauchsmaterialien\" \"Einstellungen\" \"Info\"\n"
                   "cancel\n",
                   ui);
  EXPECT_FALSE(ui->Failed()) << ui->FailureMessage();
  EXPECT_EQ(result, ui::kIdCancel);
}

TEST_F(DriverAppTest, ColorDeviceFollowsThePpdWhateverTheDriverSent) {
  struct Case {
    const char* ppd;
    int sent;
    int expected;
  } cases[] = {{"KVXCL24.ppd", 0, 1}, {"KVXML16.ppd", 1, 0}};
  for (const Case& c : cases) {
    CDriverApp app;
    app.WorkingRecord().SetText("driverFilePath", DriverFileFor(c.ppd));
    // colorDevice is sent as the opposite of what each PPD says. After the run the record holds
    // the PPD's value: 1 for the colour model and 0 for the other.
    app.WorkingRecord().SetInt("colorDevice", c.sent);
    HeadlessBackend* ui;
    EXPECT_EQ(Run(app, "ok\n", ui), ui::kIdOk);
    EXPECT_EQ(app.WorkingRecord().GetInt("colorDevice"), c.expected) << c.ppd;
  }
}

// A driver data file path that fills all 100 bytes of its field (no
// terminating zero): start-up reads the PPD named by the first 99.
TEST_F(DriverAppTest, DriverFilePathFillingTheWholeFieldFindsItsPpd) {
  // With a 40-character directory the stem is 99 - 40 - 1 - 4 = 54, which makes the driver file
  // path exactly 99 characters. A temporary path too long for this would wrap the unsigned stem to
  // a huge value, which the ASSERT rejects.
  const std::size_t stem = 99 - dir_.path().size() - 1 - 4;  // "dir/" stem ".spd" is 99 characters
  ASSERT_LT(stem, 90u);
  const std::string name(stem, 'k');
  fs::copy_file(test_support::Example("KVXCL24.ppd"), dir_.File(name + ".ppd"));
  const std::string field = dir_.File(name + ".spd") + "Z";  // 100 characters, the last one past the name
  ASSERT_EQ(100u, field.size());
  CDriverApp app;
  SettingsRecord& record = app.WorkingRecord();
  // The bytes are copied straight into the record, so the field is full with no terminator, and
  // GetText returns all 100.
  std::memcpy(record.Data() + SettingsRecord::FindField("driverFilePath")->offset, field.data(), field.size());
  ASSERT_EQ(field, record.GetText("driverFilePath"));
  HeadlessBackend* ui;
  EXPECT_EQ(Run(app, "ok\n", ui), ui::kIdOk);
  // A database was loaded, so the trailing Z played no part in deriving the PPD path.
  EXPECT_NE(app.Context().database, nullptr);
}

TEST_F(DriverAppTest, WithoutAPpdDatabaseNoWindowIsShown) {
  // An empty leer.ppd is created, so the third case has a PPD file that exists but holds nothing.
  std::ofstream(dir_.File("leer.ppd")).flush();
  struct Case {
    const char* what;
    std::string driverFile;
  } cases[] = {
      {"a missing PPD", dir_.File("fehlt.spd")},
      {"a path too short to name one", "ab"},
      {"an empty PPD file", dir_.File("leer.spd")},
  };
  for (const Case& c : cases) {
    CDriverApp app;
    app.WorkingRecord().SetText("driverFilePath", c.driverFile);
    HeadlessBackend* ui;
    // RunSheet returns 0 without showing a window. The script's ok is never consumed, so the
    // backend is not at its end, and no database is kept.
    EXPECT_EQ(Run(app, "ok\n", ui), 0) << c.what;
    EXPECT_FALSE(ui->AtEnd()) << c.what << ": a window was shown";
    EXPECT_FALSE(ui->Failed()) << ui->FailureMessage();
    EXPECT_EQ(app.Context().database, nullptr);
  }
}

TEST_F(DriverAppTest, AQuitMessageEndsTheSheetWithoutAResult) {
  CDriverApp app;
  app.WorkingRecord().SetText("driverFilePath", DriverFileFor("KVXCL24.ppd"));
  // The quit is queued before the sheet runs, so RunSheet returns kModalQuit instead of the OK the
  // script would give.
  platform::loop::MessageLoop::Current().PostQuit();  // as a driver disconnect posts it
  HeadlessBackend* ui;
  EXPECT_EQ(Run(app, "ok\n", ui), ui::kModalQuit);
}

// F1 on a page control or a radio button opens that control's own topic. The Help button, by F1 or
// by a click, opens the current page's topic, which changes with the page. OK and Cancel open the
// contents.
TEST_F(DriverAppTest, HelpOpensTheTopicOfTheFocus) {
  struct Case {
    const char* script;  // ends with the check
    const char* what;
  } cases[] = {
      {"focus 1006\nhelp\nexpect help 1006\n", "F1 on a control of the page"},
      {"focus 1001\nhelp\nexpect help 1001\n", "F1 on a radio button"},
      {"focus 9\nhelp\nexpect help 103\n", "F1 on the sheet's Help button: the current page"},
      {"click 9\nexpect help 103\n", "the Help button"},
      {"page \"Papier\"\nclick 9\nexpect help 104\n", "the Help button on another page"},
      {"page \"Papier\"\nfocus 1020\nhelp\nexpect help 1020\n", "a page shown from its template"},
      {"focus 1\nhelp\nexpect help contents\n", "F1 on OK"},
      {"focus 2\nhelp\nexpect help contents\n", "F1 on Cancel"},
  };
  for (const Case& c : cases) {
    CDriverApp app;
    app.WorkingRecord().SetText("driverFilePath", DriverFileFor("KVXCL24.ppd"));
    HeadlessBackend* ui;
    // Each script ends with cancel, so every run's result is kIdCancel.
    EXPECT_EQ(Run(app, std::string(c.script) + "cancel\n", ui), ui::kIdCancel) << c.what;
    EXPECT_FALSE(ui->Failed()) << c.what << ": " << ui->FailureMessage();
    ASSERT_FALSE(ui->HelpRequests().empty()) << c.what;
    // Every help request names an .html file.
    EXPECT_EQ(fs::path(ui->HelpRequests().back().file).extension(), ".html");
  }
}

// A dialog with an editable combo box and an edit, for F1 outside the pages.
constexpr ui::ControlTemplate kHelpControls[] = {
    {300, ui::ControlKind::Edit, nullptr, 5, 5, 60, 12, 0},
    {301, ui::ControlKind::DropDownCombo, nullptr, 5, 20, 60, 50, 0},
    {302, ui::ControlKind::Edit, nullptr, 5, 40, 60, 12, 0},
    {ui::kIdOk, ui::ControlKind::PushButton, "OK", 5, 60, 40, 14, ui::style::kDefaultButton},
    {ui::kIdCancel, ui::ControlKind::PushButton, "Abbrechen", 50, 60, 40, 14, 0},
};
// Dialog 111 with the five controls above; their ids also serve as the help topics checked below.
constexpr ui::DialogTemplate kHelpTemplate = {111, "Hilfetest", 120, 80, kHelpControls};

class HelpDialog : public ui::Dialog {
 public:
  // shared selects the handler: the application's shared OnHelpInfo, or the plain Dialog one.
  explicit HelpDialog(bool shared) : Dialog(kHelpTemplate), shared_(shared) {}
  bool OnInitDialog() override {
    // RegisterHelpIds gives 111 to the dialog itself and 300 to the first edit.
    static constexpr app::HelpId kIds[] = {111, 300};  // 301 and 302 get no context id
    app::RegisterHelpIds(*this, kIds);
    return Dialog::OnInitDialog();
  }
  bool OnHelpInfo(const ui::HelpInfo& info) override {
    return shared_ ? CDriverApp::OnHelpInfo(*this, info) : Dialog::OnHelpInfo(info);
  }

 private:
  bool shared_;
};

TEST_F(DriverAppTest, AnEditInsideAComboBoxTakesTheComboBoxTopic) {
  CDriverApp app;
  // The plain Dialog handling is used here. Focus on 301 is reported as 301, and help opens the
  // combo box's topic 301.
  HeadlessBackend ui("focus 301\nexpect focus 301\nhelp\nexpect help 301\ncancel\n");
  HelpDialog dialog(false);
  EXPECT_EQ(dialog.DoModal(), ui::kIdCancel);
  EXPECT_FALSE(ui.Failed()) << ui.FailureMessage();
}

TEST_F(DriverAppTest, SubDialogHelpOpensTheTopicThenRunsTheStandardHandling) {
  struct Case {
    const char* focus;
    bool contents;        // the contents, else the topic below
    std::uint32_t topic;
  } cases[] = {{"300", false, 300}, {"1", true, 0}, {"2", true, 0}, {"302", true, 0}};
  for (const Case& c : cases) {
    CDriverApp app;
    HeadlessBackend ui(std::string("focus ") + c.focus + "\nhelp\ncancel\n");
    HelpDialog dialog(true);
    EXPECT_EQ(dialog.DoModal(), ui::kIdCancel);
    EXPECT_FALSE(ui.Failed()) << ui.FailureMessage();
    // Once from the shared handling, once more from the application's help
    // command that the standard handling raises.
    ASSERT_EQ(ui.HelpRequests().size(), 2u) << c.focus;
    // Both requests must match: the shared handler and the standard handling that follows it agree
    // on command and topic.
    for (const auto& request : ui.HelpRequests()) {
      EXPECT_EQ(request.command, c.contents ? ui::HelpCommand::Contents : ui::HelpCommand::Context) << c.focus;
      EXPECT_EQ(request.topic, c.topic) << c.focus;
    }
  }
}

TEST(RegisterHelpIds, GivesTheListedControlsTheirIds) {
  ui::Dialog dialog(kHelpTemplate);
  dialog.Create(nullptr, 0, 0);
  // 999 names no control in the template; registration goes on with 302 after it.
  const app::HelpId table[] = {111, 300, 999, 302, 301};
  app::RegisterHelpIds(dialog, table, 4);  // the count decides: 301 is past it
  EXPECT_EQ(dialog.GetContextHelpId(), 111u);
  EXPECT_EQ(dialog.GetDlgItem(300)->GetContextHelpId(), 300u);
  EXPECT_EQ(dialog.GetDlgItem(302)->GetContextHelpId(), 302u);
  // OK was never listed, so it keeps 0.
  EXPECT_EQ(dialog.GetDlgItem(301)->GetContextHelpId(), 0u);
  EXPECT_EQ(dialog.GetDlgItem(ui::kIdOk)->GetContextHelpId(), 0u);

  ui::Dialog untouched(kHelpTemplate);
  untouched.Create(nullptr, 0, 0);
  // With a count of 0, not even the dialog's own id is set.
  app::RegisterHelpIds(untouched, table, 0);
  EXPECT_EQ(untouched.GetContextHelpId(), 0u);
}

}  // namespace
