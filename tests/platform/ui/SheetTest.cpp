// The property sheet, driven by scripts: pages created when first shown,
// set-active and kill-active, a refusing page keeps its tab and the sheet,
// OK/Cancel results, a quit message ending the sheet with neither, and the
// Help button raising the application's help command.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/loop/MessageLoop.h"
#include "platform/ui/PropertySheet.h"
#include "platform/ui/Ui.h"
#include "platform/ui/headless/HeadlessBackend.h"
#include "tests/platform/ui/TestDialog.h"

namespace {

using namespace platform::ui;
using platform::loop::MessageLoop;
using platform::ui::headless::HeadlessBackend;

// One control set shared by all three page templates, so IDs 960-962 exist on every page.
constexpr ControlTemplate kPageControls[] = {
    {960, ControlKind::Edit, nullptr, 5, 5, 80, 12, 0},
    {961, ControlKind::PushButton, "Ende", 5, 20, 40, 14, 0},
    {962, ControlKind::CheckBox, "Nein", 5, 40, 40, 10, 0},
};
constexpr DialogTemplate kPageA = {950, "Layout", 200, 100, kPageControls};
constexpr DialogTemplate kPageB = {951, "Papier", 220, 90, kPageControls};
// The title is written here as a single Windows-1252 byte, while the scripts below write the same
// letter as a two-byte UTF-8 sequence, and the test expects the two to match.
constexpr DialogTemplate kPageC = {952, "\xDC" "berlagerung", 180, 120, kPageControls};

// A page that appends "<name> init/active/kill" to a log shared with the test. When its check box
// 962 is ticked, the page refuses to be left and shows a message box.
class LoggingPage : public PropertyPage {
 public:
  LoggingPage(const DialogTemplate& t, std::string name, std::vector<std::string>& log)
      : PropertyPage(t), name_(std::move(name)), log_(log) {}
  bool OnInitDialog() override {
    log_.push_back(name_ + " init");
    // Each page's context help ID becomes its resource ID (950 to 952).
    SetContextHelpId(ResourceId());
    return true;
  }
  bool OnSetActive() override {
    log_.push_back(name_ + " active");
    return true;
  }
  bool OnKillActive() override {
    log_.push_back(name_ + " kill");
    if (IsDlgButtonChecked(962)) {  // the page refuses while its box is ticked
      MessageBox(this, "Nein", "Test", mb::kOk | mb::kTaskModal);
      // Returning false keeps this page in front and keeps the sheet open.
      return false;
    }
    return true;
  }
  const MessageMap* GetMessageMap() const override {
    static const MessageMap map = MakeMessageMap<LoggingPage>({{961, Notify::Clicked, &LoggingPage::OnEnd}});
    return &map;
  }
  // Posts quit code 3, which QuitMessageEndsTheSheetWithNeitherResult reads back from the loop.
  void OnEnd() { MessageLoop::Current().PostQuit(3); }

 private:
  std::string name_;
  // A reference to the fixture's log, so the log must outlive the page.
  std::vector<std::string>& log_;
};

// Records the ID of the focused control, 0 when nothing has focus. It then asks for context help
// with that control's help ID, or 2 when the ID is 0.
class TestApp : public WinApp {
 public:
  void OnHelp() override {
    Window* focus = GetFocus();
    focusIds.push_back(focus ? focus->GetDlgCtrlID() : 0);
    WinHelp(focus && focus->GetContextHelpId() ? focus->GetContextHelpId() : 2, HelpCommand::Context);
  }
  std::vector<int> focusIds;
};

class SheetTest : public ::testing::Test {
 protected:
  void SetUp() override { MessageLoop::Current().Reset(); }
  void TearDown() override { MessageLoop::Current().Reset(); }

  int Run(const char* script) {
    ui = std::make_unique<HeadlessBackend>(script);
    uitest::Watchdog watchdog;
    // The sheet lives only inside Run, while the pages are fixture members and outlive it.
    PropertySheet sheet("Drucker");
    sheet.AddPage(&a);
    sheet.AddPage(&b);
    sheet.AddPage(&c);
    int result = sheet.DoModal();
    EXPECT_FALSE(watchdog.fired);
    // Reads the page area after the run, for the size check.
    pageArea = sheet.PageArea();
    return result;
  }

  // Declared before a, b and c: members are built in declaration order, and each page stores a
  // reference to log.
  std::vector<std::string> log;
  LoggingPage a{kPageA, "A", log};
  LoggingPage b{kPageB, "B", log};
  LoggingPage c{kPageC, "C", log};
  std::unique_ptr<HeadlessBackend> ui;
  Rect pageArea;
};

// Only the page first shown is created. Switching to the third page gives "A kill", "C init", "C
// active", and B is never created. OK sends kill-active to the current page (C), and nothing is
// sent to A again.
TEST_F(SheetTest, PagesAreCreatedWhenFirstShownAndOkLeavesTheCurrentPage) {
  EXPECT_EQ(Run("expect pages \"Layout\" \"Papier\" \"\xC3\x9C" "berlagerung\"\n"
                "expect page \"Layout\"\n"
                "expect dialog 950\n"
                "page \"\xC3\x9C" "berlagerung\"\n"
                "expect dialog 952\n"
                "expect focus 12320\n"
                "ok\n"),
            kIdOk);
  EXPECT_FALSE(ui->Failed()) << ui->FailureMessage();
  EXPECT_EQ(log, (std::vector<std::string>{"A init", "A active", "A kill", "C init", "C active", "C kill"}));
  // The page area holds the largest page (220 x 120 dialog units).
  Rect largest = DialogUnitsToPixels(0, 0, 220, 120);
  EXPECT_EQ(pageArea.Width(), largest.Width());
  EXPECT_EQ(pageArea.Height(), largest.Height());
}

TEST_F(SheetTest, RefusingPageKeepsItsTabAndTheSheet) {
  // The "ok" after the first box is the sheet's OK. Page A refuses it too, which shows a second
  // box ("messages 2") and logs a third "A kill". Once the box is unticked, the switch succeeds
  // and creates B.
  EXPECT_EQ(Run("click 962\n"
                "page \"Papier\"\n"
                "expect page \"Layout\"\n"
                "expect message \"Nein\"\n"
                "ok\n"
                "expect page \"Layout\"\n"
                "expect messages 2\n"
                "click 962\n"
                "page \"Papier\"\n"
                "expect page \"Papier\"\n"
                "cancel\n"),
            kIdCancel);
  EXPECT_FALSE(ui->Failed()) << ui->FailureMessage();
  // Cancel does not ask the page.
  EXPECT_EQ(log, (std::vector<std::string>{"A init", "A active", "A kill", "A kill", "A kill", "B init",
                                           "B active"}));
}

TEST_F(SheetTest, QuitMessageEndsTheSheetWithNeitherResult) {
  // The quit posted by OnEnd ends DoModal with kModalQuit instead of OK or Cancel.
  EXPECT_EQ(Run("click 961\n"), kModalQuit);
  EXPECT_FALSE(ui->Failed()) << ui->FailureMessage();
  platform::loop::Message message;
  // GetMessage returns false with wParam 3, so the sheet leaves the quit from OnEnd in the queue
  // for the caller's loop.
  EXPECT_FALSE(MessageLoop::Current().GetMessage(message));  // the quit goes on
  EXPECT_EQ(message.wParam, 3u);
}

TEST_F(SheetTest, HelpButtonAndF1ReachTheApplicationsHelpCommand) {
  TestApp app;
  // The Help button is control 9. Clicking it gives it focus, and with no help ID of its own,
  // TestApp falls back to 2. The F1 "help" line is recorded with control 960 focused.
  EXPECT_EQ(Run("click 9\n"
                "expect focus 9\n"
                "expect help 2\n"
                "focus 960\n"
                "help\n"
                "cancel\n"),
            kIdCancel);
  EXPECT_FALSE(ui->Failed()) << ui->FailureMessage();
  EXPECT_EQ(app.focusIds, (std::vector<int>{9, 960}));
  ASSERT_EQ(ui->HelpRequests().size(), 2u);
  EXPECT_EQ(ui->HelpRequests()[1].command, HelpCommand::Context);
}

// A sheet that holds its pages as members, as the program's sheet does: the
// pages are destroyed before the base sheet.
class OwningSheet : public PropertySheet {
 public:
  // AddPage runs in the constructor body, after both member pages are built.
  explicit OwningSheet(std::vector<std::string>& log)
      : PropertySheet("Drucker"), first(kPageA, "A", log), second(kPageB, "B", log) {
    AddPage(&first);
    AddPage(&second);
  }
  LoggingPage first;
  LoggingPage second;
};

TEST_F(SheetTest, SheetMayHoldItsPagesAsMembers) {
  ui = std::make_unique<HeadlessBackend>("page \"Papier\"\nok\n");
  uitest::Watchdog watchdog;
  {
    OwningSheet sheet(log);
    EXPECT_EQ(sheet.DoModal(), kIdOk);
    // Once DoModal returns, the page no longer has a parent, so destroying the members first does
    // not touch a sheet window.
    EXPECT_EQ(sheet.first.GetParent(), nullptr);  // detached when the run ended
  }
  EXPECT_FALSE(ui->Failed()) << ui->FailureMessage();
  // OK was pressed on the second page, so the last log entry is its kill-active.
  EXPECT_EQ(log.back(), "B kill");
}

TEST_F(SheetTest, ScriptFailureCancelsTheSheet) {
  // A failed "expect" cancels the sheet. No "A kill" is logged, because cancel does not ask the
  // page.
  EXPECT_EQ(Run("expect page \"Papier\"\nok\n"), kIdCancel);
  EXPECT_TRUE(ui->Failed());
  EXPECT_EQ(ui->FailureMessage(), "script:1: expected page \"Papier\"; saw page \"Layout\"");
  EXPECT_EQ(log, (std::vector<std::string>{"A init", "A active"}));  // cancelled, not left with OK
}

}  // namespace
