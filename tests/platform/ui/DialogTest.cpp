// Dialogs: notifications through the message map, focus changes with the id
// of the window that gets the focus, radio groups, message boxes, and modal
// runs on the message loop (nested runs ended by a quit message).
#include <gtest/gtest.h>

#include "platform/loop/MessageLoop.h"
#include "platform/ui/Ui.h"
#include "platform/ui/UserAction.h"
#include "platform/ui/headless/RecordingDrawContext.h"
#include "tests/platform/ui/TestDialog.h"

namespace {

using namespace platform::ui;
using namespace uitest;
using platform::loop::MessageLoop;

class DialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    MessageLoop::Current().Reset();
    dialog.Create(nullptr, 0, 0);
    dialog.OnInitDialog();
  }
  void TearDown() override { MessageLoop::Current().Reset(); }
  TestDialog dialog;
};

TEST_F(DialogTest, FocusLostNamesTheWindowThatGetsTheFocus) {
  dialog.GotoDlgCtrl(kName);
  EXPECT_TRUE(dialog.events.empty());  // nothing had the focus before
  dialog.GotoDlgCtrl(kNumber);
  dialog.GotoDlgCtrl(kCombo);  // the combo box's edit field gets it, id 1001
  EXPECT_EQ(GetFocus(), dialog.GetDlgItem(kCombo)->GetComboEdit());
  dialog.GotoDlgCtrl(kCombo);  // already inside: nothing happens
  dialog.GotoDlgCtrl(kIdOk);
  ASSERT_EQ(dialog.events.size(), 3u);
  EXPECT_EQ(dialog.events[0], "100 focus lost to 101");
  EXPECT_EQ(dialog.events[1], "101 focus lost to 1001");
  EXPECT_EQ(dialog.events[2], "102 focus lost to 1");  // the combo box reports for its edit field
}

TEST_F(DialogTest, MessageBoxTakesTheFocusAndGivesItBack) {
  dialog.GotoDlgCtrl(kName);
  EXPECT_EQ(MessageBox(&dialog, "Text", "Titel", mb::kOk), kIdOk);
  ASSERT_EQ(dialog.events.size(), 1u);
  EXPECT_EQ(dialog.events[0], "100 focus lost to 0");
  EXPECT_EQ(GetFocus(), dialog.GetDlgItem(kName));  // back without a second notification
  dialog.GotoDlgCtrl(kNumber);
  EXPECT_EQ(dialog.events.back(), "100 focus lost to 101");
}

TEST(MessageBoxDefaults, DefaultButtonByType) {
  struct Case {
    unsigned type;
    int answer;
  };
  const Case cases[] = {
      {mb::kOk | mb::kIconStop, kIdOk},
      {mb::kOkCancel, kIdOk},
      {mb::kOkCancel | mb::kDefButton2, kIdCancel},
      {mb::kYesNo | mb::kIconQuestion | mb::kTaskModal, kIdYes},
      {mb::kYesNo | mb::kDefButton2, kIdNo},
      {mb::kYesNoCancel | mb::kDefButton3, kIdCancel},
      {mb::kYesNo | mb::kDefButton3, kIdYes},  // no third button: the first
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DefaultMessageBoxButton(c.type), c.answer) << std::hex << c.type;
    EXPECT_EQ(MessageBox(nullptr, "x", "y", c.type), c.answer) << std::hex << c.type;  // the built-in back end
  }
  EXPECT_EQ(MessageBoxButtons(mb::kYesNoCancel), (std::vector<int>{kIdYes, kIdNo, kIdCancel}));
}

TEST_F(DialogTest, UserActionsNotifyThroughTheMessageMap) {
  ASSERT_TRUE(Click(*dialog.GetDlgItem(kCheck)).ok);
  EXPECT_EQ(dialog.IsDlgButtonChecked(kCheck), 1);
  ASSERT_TRUE(Click(*dialog.GetDlgItem(kCheck)).ok);
  EXPECT_EQ(dialog.IsDlgButtonChecked(kCheck), 0);
  ASSERT_TRUE(SelectItem(*dialog.GetDlgItem(kDrop), 1).ok);
  ASSERT_TRUE(TypeText(*dialog.GetDlgItem(kName), "abcdefghijk").ok);
  EXPECT_EQ(dialog.GetDlgItemText(kName), "abcdefgh");  // cut to the text limit
  EXPECT_EQ(dialog.events, (std::vector<std::string>{"103 clicked", "103 clicked", "103 focus lost to 110",
                                                     "110 selection changed", "110 close-up",
                                                     "110 focus lost to 100", "100 text changed"}));
  dialog.events.clear();
  dialog.SetDlgItemText(kName, "neu");  // setting an edit's text notifies too
  dialog.GetDlgItem(kCombo)->SetWindowText("x");  // a combo box's edit part does not
  EXPECT_EQ(dialog.events, (std::vector<std::string>{"100 text changed"}));

  auto hidden = Click(*dialog.GetDlgItem(kHidden));
  EXPECT_FALSE(hidden.ok);
  EXPECT_EQ(hidden.seen, "it is hidden");
  EXPECT_FALSE(Click(*dialog.GetDlgItem(kDisabled)).ok);
  EXPECT_FALSE(TypeText(*dialog.GetDlgItem(kDrop), "x").ok);  // a drop-down list has no edit part
}

TEST_F(DialogTest, RadioButtonsClearOnlyTheirOwnGroup) {
  Click(*dialog.GetDlgItem(kRadioD));
  Click(*dialog.GetDlgItem(kRadioA));
  Click(*dialog.GetDlgItem(kRadioC));
  EXPECT_EQ(dialog.IsDlgButtonChecked(kRadioA), 0);
  EXPECT_EQ(dialog.IsDlgButtonChecked(kRadioC), 1);
  EXPECT_EQ(dialog.IsDlgButtonChecked(kRadioD), 1);  // the second group is untouched
  dialog.CheckRadioButton(kRadioA, kRadioC, kRadioB);
  EXPECT_EQ(dialog.IsDlgButtonChecked(kRadioB), 1);
  EXPECT_EQ(dialog.IsDlgButtonChecked(kRadioC), 0);
}

TEST_F(DialogTest, UpDownWritesItsBuddyAndSpinsFromTheBuddysNumber) {
  Control* spin = dialog.GetDlgItem(kSpin);
  EXPECT_EQ(dialog.GetDlgItemText(kNumber), "3");
  dialog.SetDlgItemText(kNumber, "5");
  dialog.events.clear();
  Spin(*spin, true);  // already at the top: nothing changes
  EXPECT_TRUE(dialog.events.empty());
  Spin(*spin, false);
  EXPECT_EQ(dialog.GetDlgItemText(kNumber), "4");
  EXPECT_EQ(dialog.events, (std::vector<std::string>{"101 text changed"}));
  dialog.SetDlgItemText(kNumber, "x");  // not a number: the control's own position counts
  Spin(*spin, false);
  EXPECT_EQ(dialog.GetDlgItemText(kNumber), "3");
  bool ok = false;
  EXPECT_EQ(dialog.GetDlgItemInt(kNumber, &ok), 3);
  EXPECT_TRUE(ok);
  dialog.SetDlgItemText(kNumber, "3a");
  dialog.GetDlgItemInt(kNumber, &ok);
  EXPECT_FALSE(ok);
}

// An owner-drawn button is drawn by its dialog's DrawItem handler.
constexpr ControlTemplate kDrawnControls[] = {
    {300, ControlKind::PushButton, "www.example.de", 0, 0, 80, 12, style::kOwnerDraw},
};
constexpr DialogTemplate kDrawnTemplate = {903, "Gezeichnet", 80, 12, kDrawnControls};

class DrawnDialog : public Dialog {
 public:
  DrawnDialog() : Dialog(kDrawnTemplate) {}
  const MessageMap* GetMessageMap() const override {
    static const MessageMap map = MakeMessageMap<DrawnDialog>({{300, Notify::DrawItem, &DrawnDialog::OnDraw}});
    return &map;
  }
  void OnDraw(const Notification& n) {
    n.draw->dc->DrawButtonFrame(n.draw->rect, n.draw->pressed);
    n.draw->dc->DrawText(n.control->GetWindowText(), n.draw->rect, 0x0000FF, TextAlign::Center);
  }
};

TEST(OwnerDraw, DrawItemReachesTheDialogWithTheButtonsState) {
  DrawnDialog dialog;
  dialog.Create(nullptr, 0, 0);
  Control* button = dialog.GetDlgItem(300);
  Rect size = DialogUnitsToPixels(0, 0, 80, 12);
  std::string box = "0,0," + std::to_string(size.right) + "," + std::to_string(size.bottom);
  headless::RecordingDrawContext dc;
  button->SetPressed(true);
  DrawOwnerDrawn(*button, dc);
  button->SetPressed(false);
  DrawOwnerDrawn(*button, dc);
  EXPECT_EQ(dc.ops, (std::vector<std::string>{"frame " + box + " pressed",
                                              "text \"www.example.de\" " + box + " #0000FF centred",
                                              "frame " + box + " raised",
                                              "text \"www.example.de\" " + box + " #0000FF centred"}));
}

// A dialog that opens a nested dialog from a timer while its own loop runs;
// the nested dialog posts a quit message from its initialisation.
class QuitInner : public Dialog {
 public:
  QuitInner() : Dialog(kInnerTemplate) {}
  bool OnInitDialog() override {
    MessageLoop::Current().PostQuit(7);
    return true;
  }
};

class NestingOuter : public Dialog {
 public:
  NestingOuter() : Dialog(kTestTemplate) {}
  bool OnInitDialog() override {
    timer = MessageLoop::Current().SetTimer(1, [this](platform::loop::TimerId id) {
      MessageLoop::Current().KillTimer(id);
      depthInside = MessageLoop::Current().Depth();
      QuitInner inner;
      innerResult = inner.DoModal();
      frontAfterInner = FrontWindow();
    });
    return true;
  }
  platform::loop::TimerId timer = 0;
  int innerResult = 0;
  int depthInside = 0;
  Window* frontAfterInner = nullptr;
};

TEST(ModalRun, QuitEndsTheInnermostRunAndTheEnclosingOnes) {
  MessageLoop::Current().Reset();
  Watchdog watchdog;
  NestingOuter outer;
  EXPECT_EQ(outer.DoModal(), kModalQuit);
  EXPECT_FALSE(watchdog.fired);
  EXPECT_EQ(outer.depthInside, 1);
  EXPECT_EQ(outer.innerResult, kModalQuit);
  EXPECT_EQ(outer.frontAfterInner, &outer);
  EXPECT_EQ(FrontWindow(), nullptr);
  EXPECT_FALSE(outer.IsCreated());  // the controls are gone with the run
  // The quit goes on to the program's own loop.
  platform::loop::Message message;
  EXPECT_FALSE(MessageLoop::Current().GetMessage(message));
  EXPECT_EQ(message.wParam, 7u);
  MessageLoop::Current().Reset();
}

class EndsAtOnce : public Dialog {
 public:
  EndsAtOnce() : Dialog(kInnerTemplate) {}
  bool OnInitDialog() override {
    EndDialog(42);
    return true;
  }
};

TEST(ModalRun, EndDialogDuringInitialisationEndsWithoutWaiting) {
  MessageLoop::Current().Reset();
  EndsAtOnce dialog;
  EXPECT_EQ(dialog.DoModal(), 42);
  EXPECT_EQ(MessageLoop::Current().Depth(), 0);
}

class EndsByTimer : public Dialog {
 public:
  EndsByTimer() : Dialog(kInnerTemplate) {}
  bool OnInitDialog() override {
    MessageLoop::Current().SetTimer(1, [this](platform::loop::TimerId id) {
      MessageLoop::Current().KillTimer(id);
      focusInside = GetFocus() ? GetFocus()->GetDlgCtrlID() : 0;
      EndDialog(kIdOk);
    });
    return true;
  }
  int focusInside = 0;
};

TEST(ModalRun, FocusMovesIntoTheDialogAndBackAfterTheRun) {
  MessageLoop::Current().Reset();
  Watchdog watchdog;
  TestDialog owner;
  owner.Create(nullptr, 0, 0);
  owner.OnInitDialog();
  owner.GotoDlgCtrl(kName);
  EndsByTimer inner;
  EXPECT_EQ(inner.DoModal(), kIdOk);
  EXPECT_EQ(inner.focusInside, 200);  // the first control that takes the focus
  EXPECT_EQ(owner.events, (std::vector<std::string>{"100 focus lost to 200"}));
  EXPECT_EQ(GetFocus(), owner.GetDlgItem(kName));
  MessageLoop::Current().Reset();
}

}  // namespace
