// The UI script language end to end on a small dialog: actions, checks,
// answers to message boxes and open-file dialogs, nested dialogs, and the
// failures (line, what was expected, what was seen; windows cancelled).
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "platform/loop/MessageLoop.h"
#include "platform/ui/Ui.h"
#include "platform/ui/headless/HeadlessBackend.h"
#include "tests/platform/ui/TestDialog.h"
#include "tests/support/TempDir.h"

namespace {

using namespace platform::ui;
using namespace uitest;
using platform::loop::MessageLoop;
using platform::ui::headless::HeadlessBackend;

// Fixture for the script tests: Reset() on the current message loop runs before and after each
// test, so each test starts on that reset state and not on whatever an earlier test left behind.
class ScriptTest : public ::testing::Test {
 protected:
  // The loop test below calls SetUp() again by hand between its cases.
  void SetUp() override { MessageLoop::Current().Reset(); }
  void TearDown() override { MessageLoop::Current().Reset(); }

  // Runs the test dialog with the script; returns its result.
  int Run(const std::string& script) {
    // The backend is built before DoModal and kept in ui afterwards, so a test can still read its
    // failure, message boxes and requests after the dialog has closed.
    ui = std::make_unique<HeadlessBackend>(script);
    // The Watchdog posts a quit with 99 and sets fired if the dialog is still running after 5000
    // ms; the check below confirms the script closed the dialog itself. Its destructor kills the
    // timer when Run returns.
    Watchdog watchdog;
    int result = dialog.DoModal();
    EXPECT_FALSE(watchdog.fired);
    return result;
  }

  // A member, so a test can read events, answer, innerResult and innerText once Run has returned.
  TestDialog dialog;
  std::unique_ptr<HeadlessBackend> ui;
};

// The items check and "select 102 #0" give "alpha" before "Beta", so the test expects the sorted
// combo box to ignore case. "spin 109 up" moves the position from the 3 set in OnInitDialog to 4
// inside the range 1..5, and the buddy edit 101 shows "4". "answer no" comes before "click 113"
// because an answer waits for the next message box.
TEST_F(ScriptTest, ActsAndChecksLikeAUser) {
  const char* script =
      "# a comment, then a blank line\n"
      "\n"
      "type 100 \"M\xC3\xBCller\"\n"
      "expect 100 text \"M\xC3\xBCller\"\n"
      "click 103\n"
      "expect 103 checked\n"
      "click 105\n"
      "expect 104 unchecked\n"
      "expect 105 checked\n"
      "select 110 \"Zwei\"\n"
      "expect 110 selected \"Zwei\"\n"
      "expect 110 text \"Zwei\"\n"
      "expect 102 items \"alpha\" \"Beta\" \"Gamma\"\n"
      "select 102 #0\n"
      "expect 102 text \"alpha\"\n"
      "type 102 \"Delta\"\n"
      "expect 102 text \"Delta\"\n"
      "expect 102 selected none\n"  // typing drops the selection
      "spin 109 up\n"
      "expect 101 text \"4\"\n"
      "expect 109 pos 4\n"
      "expect 109 range 1 5\n"
      "focus 101\n"
      "expect focus 101\n"
      "expect 111 hidden\n"
      "expect 112 disabled\n"
      "expect 112 visible\n"
      "choose 108 \"beta\"\n"
      "expect 108 items \"beta\" \"Zeta\"\n"
      "expect 108 selected \"beta\"\n"
      "answer no\n"
      "click 113\n"
      "expect message \"Weiter?\"\n"
      "expect messages 1\n"
      "click 107\n"
      "expect dialog 901\n"
      "expect 200 text \"innen\"\n"
      "type 200 \"fertig\"\n"
      "ok\n"
      "expect dialog 900\n"
      "expect focus 107\n"
      "ok\n";
  // The final "ok" closes dialog 900 with kIdOk, and AtEnd() confirms every script line was used.
  EXPECT_EQ(Run(script), kIdOk);
  EXPECT_FALSE(ui->Failed()) << ui->FailureMessage();
  EXPECT_TRUE(ui->AtEnd());
  // The answer is kIdNo because of the scripted "answer no".
  EXPECT_EQ(dialog.answer, kIdNo);
  EXPECT_EQ(dialog.innerResult, kIdOk);
  EXPECT_EQ(dialog.innerText, "fertig");
  // Exactly one box is recorded, and it uses the caption passed by OnMessage.
  ASSERT_EQ(ui->MessageBoxes().size(), 1u);
  EXPECT_EQ(ui->MessageBoxes()[0].caption, "Test");
  // What the dialog was told, in order (focus losses name the new focus;
  // the nested dialog takes the focus and gives it back to 107).
  EXPECT_EQ(dialog.events,
            (std::vector<std::string>{"100 text changed", "100 focus lost to 103", "103 clicked",
                                      "103 focus lost to 105", "105 clicked", "105 focus lost to 110",
                                      "110 selection changed", "110 close-up", "110 focus lost to 1001",
                                      "102 selection changed", "102 close-up", "102 text changed",
                                      "101 text changed", "102 focus lost to 101", "101 focus lost to 108",
                                      "108 selection changed", "108 focus lost to 113",
                                      "107 focus lost to 200", "107 focus lost to 1"}));
}

// With no "answer" line, the Yes/No box takes its mb::kDefButton2 button.
TEST_F(ScriptTest, MessageBoxWithoutAnswerTakesItsDefaultButton) {
  EXPECT_EQ(Run("click 113\nexpect message \"Weiter?\"\nok\n"), kIdOk);
  EXPECT_FALSE(ui->Failed()) << ui->FailureMessage();
  EXPECT_EQ(dialog.answer, kIdNo);  // the box's second button is its default
}

TEST_F(ScriptTest, FailuresNameTheLineAndCancelEveryOpenWindow) {
  struct Case {
    const char* script;
    const char* failure;
    int result;
  };
  const Case cases[] = {
      {"click 999\nok\n", "script:1: expected control 999 in dialog 900; saw no such control", kIdCancel},
      {"click 111\n", "script:1: expected a visible push button 111; saw it is hidden", kIdCancel},
      {"click 112\n", "script:1: expected an enabled check box 112; saw it is disabled", kIdCancel},
      {"select 110 \"Vier\"\n", "script:1: expected an item \"Vier\" in 110; saw items \"Eins\" \"Zwei\" \"Drei\"",
       kIdCancel},
      {"select 100 #0\n", "script:1: expected a drop-down list at 100; saw an edit", kIdCancel},
      {"\n# comment\nexpect 103 checked\nok\n", "script:3: expected 103 checked; saw 103 unchecked", kIdCancel},
      {"expect 110 items \"Eins\"\n",
       "script:1: expected 110 items \"Eins\"; saw 110 items \"Eins\" \"Zwei\" \"Drei\"", kIdCancel},
      {"expect 104 text \"B\"\n", "script:1: expected 104 text \"B\"; saw 104 text \"A\"", kIdCancel},
      {"expect message \"x\"\n", "script:1: expected message \"x\"; saw no message box", kIdCancel},
      {"expect page \"Layout\"\n", "script:1: expected the property sheet in front; saw dialog 900", kIdCancel},
      {"", "script:1: expected the window to be closed by the end of the script; saw dialog 900 still open",
       kIdCancel},
      {"ok\nok\n", "script:2: expected the end of the script when dialog 900 closed; saw \"ok\"", kIdOk},
      {"answer yes\nok\n", "script:1: expected a message box to take the answer yes; saw none was shown", kIdOk},
      {"answer cancel\nclick 113\nok\n",
       "script:1: expected a message box with a Cancel button; saw one with Yes/No: \"Weiter?\"", kIdCancel},
      {"click 107\nexpect 200 text \"x\"\nok\nok\n", "script:2: expected 200 text \"x\"; saw 200 text \"innen\"",
       kIdCancel},
      // Lines that are not commands of the language stop the script before it starts.
      {"ok\nbogus 1\n",
       "script:2: expected a command (page, click, select, choose, type, focus, spin, help, ok, cancel, answer, "
       "file, expect); saw bogus",
       kIdCancel},
      {"click \"x\"\n", "script:1: expected a number; saw \"x\"", kIdCancel},
      {"spin 109 sideways\n", "script:1: expected one of: up down; saw sideways", kIdCancel},
      {"type 100 \"\xE2\x98\x83\"\n", "script:1: expected a text in characters of Windows-1252; saw \"\xE2\x98\x83\"",
       kIdCancel},
      {"type 100 \"open\n", "script:1: expected a closing \"; saw the end of the line", kIdCancel},
      {"expect 100 colour\n",
       "script:1: expected enabled, disabled, visible, hidden, checked, unchecked, text, items, selected, range or "
       "pos; saw colour",
       kIdCancel},
      {"ok extra\n", "script:1: expected the end of the line; saw extra", kIdCancel},
      {"type 100 \"a\\tb\"\n", "script:1: expected \\\", \\\\, \\n or \\r after a backslash; saw \\t",
       kIdCancel},
      // Line breaks written as escapes reach the control and the failure quotes them back the same way.
      {"type 100 \"a\\r\\nb\"\nexpect 100 text \"a\\nb\"\n",
       "script:2: expected 100 text \"a\\nb\"; saw 100 text \"a\\r\\nb\"", kIdCancel},
  };
  for (const Case& c : cases) {
    // All cases run inside one test, so the per-test reset is repeated by hand and each case gets
    // a new TestDialog.
    SetUp();
    TestDialog fresh;
    ui = std::make_unique<HeadlessBackend>(c.script);
    Watchdog watchdog;
    EXPECT_EQ(fresh.DoModal(), c.result) << c.script;
    EXPECT_FALSE(watchdog.fired) << c.script;
    EXPECT_TRUE(ui->Failed()) << c.script;
    EXPECT_EQ(ui->FailureMessage(), c.failure) << c.script;
    // rfind(prefix, 0) == 0 is a prefix test. Only the nested-dialog case fails while dialog 901
    // is open, and there the inner dialog must also have ended with kIdCancel.
    if (std::string(c.script).rfind("click 107", 0) == 0) {
      EXPECT_EQ(fresh.innerResult, kIdCancel);
    }
    // Destroys this case's backend before the next case builds its own.
    ui.reset();
  }
}

// A dialog with a browse button: the chosen path goes into its edit field.
constexpr ControlTemplate kFileControls[] = {
    {300, ControlKind::PushButton, "Durchsuchen", 5, 5, 50, 14, 0},
    {301, ControlKind::Edit, nullptr, 5, 25, 150, 12, 0},
    {kIdOk, ControlKind::PushButton, "OK", 5, 45, 40, 14, style::kDefaultButton},
};
constexpr DialogTemplate kFileTemplate = {902, "Datei", 160, 65, kFileControls};

// A minimal dialog for the open-file answer. OnBrowse writes the chosen path into edit 301, or
// "abgebrochen" when GetOpenFileName returns false.
class FileDialog : public Dialog {
 public:
  FileDialog() : Dialog(kFileTemplate) {}
  const MessageMap* GetMessageMap() const override {
    // The function-local static builds the map once and shares it across all FileDialog instances.
    static const MessageMap map = MakeMessageMap<FileDialog>({{300, Notify::Clicked, &FileDialog::OnBrowse}});
    return &map;
  }
  void OnBrowse() {
    std::string path;
    OpenFileRequest request;
    // The backend records each request; the test checks this extension on the first one.
    request.defaultExt = "csa";
    if (GetOpenFileName(request, path))
      SetDlgItemText(301, path);
    else
      SetDlgItemText(301, "abgebrochen");
  }
};

// A "file" line supplies the path for the next open-file dialog only. The first click takes that
// path, and the second click, with no file line before it, is cancelled and writes "abgebrochen".
TEST_F(ScriptTest, OpenFileDialogTakesTheScriptsPathOrIsCancelled) {
  test_support::TempDir dir;
  std::string file = dir.File("farbe.csa");
  // Creates the file, because a "file" answer must name an existing file.
  std::ofstream(file) << "x";
  std::string script = "file \"" + file + "\"\nclick 300\nexpect 301 text \"" + file +
                       "\"\nclick 300\nexpect 301 text \"abgebrochen\"\nok\n";
  {
    ui = std::make_unique<HeadlessBackend>(script);
    FileDialog d;
    EXPECT_EQ(d.DoModal(), kIdOk);
    EXPECT_FALSE(ui->Failed()) << ui->FailureMessage();
    // Both requests are recorded, including the cancelled one.
    ASSERT_EQ(ui->OpenFileRequests().size(), 2u);
    EXPECT_EQ(ui->OpenFileRequests()[0].defaultExt, "csa");
  }
  {
    ui = std::make_unique<HeadlessBackend>("file \"" + dir.File("fehlt.csa") + "\"\nclick 300\nok\n");
    FileDialog d;
    EXPECT_EQ(d.DoModal(), kIdCancel);
    EXPECT_EQ(ui->FailureMessage(),
              "script:1: expected an existing file \"" + dir.File("fehlt.csa") + "\"; saw no such file");
  }
}

TEST_F(ScriptTest, HelpRequestsAreRecordedAndChecked) {
  class HelpApp : public WinApp {
   public:
    // Sends the Contents command when the focused control's ID is kIdCancel. Otherwise it sends
    // the focused control's own context help ID, or 0 when nothing has focus.
    void OnHelp() override {
      Window* focus = GetFocus();
      if (focus && focus->GetDlgCtrlID() == kIdCancel)
        WinHelp(0, HelpCommand::Contents);
      else
        WinHelp(focus ? focus->GetContextHelpId() : 0, HelpCommand::Context);
    }
  } app;
  app.SetHelpFile("psdlg.html");
  // The dialog gets ID 900, yet "expect help 0" after focusing check box 103 shows that the
  // focused control's own ID is used, not the dialog's.
  dialog.SetContextHelpId(900);
  const char* script =
      "focus 103\n"
      "help\n"
      "expect help 0\n"
      "focus 2\n"
      "help\n"
      "expect help contents\n"
      "ok\n";
  EXPECT_EQ(Run(script), kIdOk);
  EXPECT_FALSE(ui->Failed()) << ui->FailureMessage();
  ASSERT_EQ(ui->HelpRequests().size(), 2u);
  EXPECT_EQ(ui->HelpRequests()[0].file, "psdlg.html");
}

// FromEnvironment returns a backend only when PSDLG_UI is "headless", and it reads the script from
// the file named by PSDLG_SCRIPT.
TEST_F(ScriptTest, FromEnvironmentReadsTheScriptFile) {
  test_support::TempDir dir;
  std::string path = dir.File("ok.script");
  std::ofstream(path) << "click 103\nok\n";
  ::setenv("PSDLG_UI", "headless", 1);
  ::setenv("PSDLG_SCRIPT", path.c_str(), 1);
  {
    auto backend = HeadlessBackend::FromEnvironment();
    ASSERT_NE(backend, nullptr);
    TestDialog d;
    EXPECT_EQ(d.DoModal(), kIdOk);
    EXPECT_FALSE(backend->Failed()) << backend->FailureMessage();
    // Returns 0 even though the script clicked 103, because the controls no longer exist once
    // DoModal has returned.
    EXPECT_EQ(d.IsDlgButtonChecked(103), 0);  // controls are gone after the run
  }
  ::setenv("PSDLG_SCRIPT", dir.File("missing").c_str(), 1);
  {
    testing::internal::CaptureStderr();
    // An unreadable script still gives a backend. That backend fails at once, writes its message
    // to stderr and cancels the dialog.
    auto backend = HeadlessBackend::FromEnvironment();
    TestDialog d;
    EXPECT_EQ(d.DoModal(), kIdCancel);
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(backend->Failed());
    EXPECT_EQ(err.rfind("script:0: expected a readable script file", 0), 0u) << err;
  }
  ::setenv("PSDLG_UI", "fltk", 1);
  // Any other PSDLG_UI value gives no backend.
  EXPECT_EQ(HeadlessBackend::FromEnvironment(), nullptr);
  ::unsetenv("PSDLG_UI");
  ::unsetenv("PSDLG_SCRIPT");
}

}  // namespace
