// The FLTK back end in real windows on a private Xvfb server: every page and
// dialog template drawn at its template's size, real X input (xdotool)
// becoming the model's operations and notifications, message boxes, and the
// loop's descriptors served while a window is open.
#include <sys/socket.h>
#include <unistd.h>

#include <FL/Fl.H>
#include <FL/Fl_Browser.H>
#include <FL/Fl_Choice.H>
#include <FL/Fl_Window.H>

#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/loop/MessageLoop.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/PropertySheet.h"
#include "platform/ui/Ui.h"
#include "platform/ui/fltk/FltkBackend.h"
#include "resources/Dialogs.h"
#include "support/TempDir.h"
#include "support/Watchdog.h"
#include "x11/X11Support.h"

namespace {

using x11_test::PxX;
using x11_test::PxY;

using namespace platform::ui;
namespace loop = platform::loop;
using test_support::Watchdog;

using x11_test::FrontXid;

// Skips without an X server, then gives each test a fresh message loop and FLTK back end; TearDown
// drops the back end before resetting the loop.
class FltkTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string why;
    if (x11_test::SharedDisplay(&why).empty()) GTEST_SKIP() << "no X server for real-window tests: " << why;
    loop::MessageLoop::Current().Reset();
    std::string error;
    backend_ = platform::ui::fltk::CreateBackend(error);
    ASSERT_TRUE(backend_) << error;
  }
  void TearDown() override {
    backend_.reset();
    loop::MessageLoop::Current().Reset();
  }

  // Runs `step(n)` for n = 0, 1, ... every `ms` milliseconds while the loop
  // runs, until it returns false.
  loop::TimerId Every(unsigned ms, std::function<bool(int)> step) {
    auto& l = loop::MessageLoop::Current();
    // The counter lives in a shared_ptr so the timer's copy of the lambda keeps it after Every
    // returns.
    auto count = std::make_shared<int>(0);
    // The id is returned so a caller can stop the timer early; step sees 0, 1, 2, ... across
    // ticks.
    return l.SetTimer(ms, [step, count, &l](loop::TimerId id) {
      if (!step((*count)++)) l.KillTimer(id);
    });
  }

  std::unique_ptr<Backend> backend_;
};

// Ids 103 to 109 and the About page go on a property sheet; every other template is shown as a
// dialog.
bool IsPage(int id) { return (id >= 103 && id <= 109) || id == resources::kAboutPage; }

TEST_F(FltkTest, DialogFontGivesWindowsBaseUnits) {
  // Liberation Sans at 11 pixels measures as the Windows dialog font does.
  EXPECT_EQ(DialogUnitsToPixels(4, 8, 0, 0), (Rect{6, 13, 6, 13}));
}

// Even ticks photograph the current page and odd ticks switch to the next; with three pages: shot
// 0, switch, shot 1, switch, shot 2, end, so shots and pages match in number.
TEST_F(FltkTest, EveryPageOfTheSheetIsDrawnAtItsTemplateSize) {
  Watchdog watchdog(std::chrono::seconds(60));
  PropertySheet sheet("Demo Drucker");
  sheet.SetButtonCaptions(resources::SheetButtons());
  std::vector<std::unique_ptr<PropertyPage>> pages;
  for (const DialogTemplate* t : resources::AllDialogs())
    if (IsPage(t->id)) pages.push_back(std::make_unique<PropertyPage>(*t));
  ASSERT_FALSE(pages.empty());
  for (auto& page : pages) sheet.AddPage(page.get());

  std::vector<x11_test::Shot> shots;
  Every(150, [&](int n) {
    int page = n / 2;
    if (n % 2 == 0) {  // the page drawn after the last switch
      shots.push_back(x11_test::Screenshot(FrontXid(), "sheet-page-" + std::to_string(pages[page]->ResourceId())));
      return true;
    }
    if (page + 1 < static_cast<int>(pages.size())) {
      sheet.SetActivePage(page + 1);
      return true;
    }
    sheet.EndDialog(kIdCancel);
    return false;
  });
  EXPECT_EQ(sheet.DoModal(), kIdCancel);

  ASSERT_EQ(shots.size(), pages.size());
  // The largest width and height over all pages, since the sheet sizes its page area to them.
  int cx = 0, cy = 0;
  for (auto& page : pages) {
    cx = std::max(cx, page->Template().cx);
    cy = std::max(cy, page->Template().cy);
  }
  for (size_t i = 0; i < shots.size(); ++i) {
    const auto& shot = shots[i];
    SCOPED_TRACE(shot.png);
    ASSERT_TRUE(shot.ok) << shot.error;
    // The page area holds the largest page; the margins and the button row
    // are the sheet's own.
    EXPECT_EQ(shot.width, PxX(7) + PxX(cx) + PxX(7));
    // Rows in dialog units: 21 above the page, the page, 7 below it, a 14-high button row and a 7
    // bottom margin.
    EXPECT_EQ(shot.height, PxY(21) + PxY(cy) + PxY(7) + PxY(14) + PxY(7));
    EXPECT_GE(shot.colours, 3) << "the page looks blank";
    EXPECT_GT(shot.dark, 0.003) << "no text or frames drawn";
  }
}

// One modal run per dialog template; each iteration arms a new timer, since the previous one
// killed itself after its screenshot.
TEST_F(FltkTest, EveryDialogIsDrawnAtItsTemplateSize) {
  Watchdog watchdog(std::chrono::seconds(60));
  int dialogs = 0;
  for (const DialogTemplate* t : resources::AllDialogs()) {
    if (IsPage(t->id)) continue;
    SCOPED_TRACE("dialog " + std::to_string(t->id));
    Dialog dialog(*t);
    x11_test::Shot shot;
    Every(150, [&](int) {
      shot = x11_test::Screenshot(FrontXid(), "dialog-" + std::to_string(t->id));
      dialog.EndDialog(kIdCancel);
      return false;
    });
    EXPECT_EQ(dialog.DoModal(), kIdCancel);
    ASSERT_TRUE(shot.ok) << shot.error;
    EXPECT_EQ(shot.width, PxX(t->cx));
    EXPECT_EQ(shot.height, PxY(t->cy));
    EXPECT_GE(shot.colours, 3);
    EXPECT_GT(shot.dark, 0.003);
    ++dialogs;
  }
  // Guards against a template list with no dialogs, where the loop would pass without checking
  // anything.
  EXPECT_GT(dialogs, 0);
}

// A dialog with one control of each kind the user drives, logging what the
// controls report.
constexpr ControlTemplate kInputControls[] = {
    {1100, ControlKind::CheckBox, "Versetzt", 7, 7, 80, 10, 0},
    {1101, ControlKind::RadioButton, "Hochformat", 7, 21, 80, 10, style::kGroup},
    {1102, ControlKind::RadioButton, "Querformat", 7, 35, 80, 10, 0},
    {1103, ControlKind::DropDownList, nullptr, 7, 49, 80, 60, 0},
    {1104, ControlKind::Edit, nullptr, 7, 69, 80, 12, style::kDigitsOnly, 5},
    {1105, ControlKind::ListBox, nullptr, 100, 7, 80, 40, style::kNotify},
    {1106, ControlKind::Edit, nullptr, 120, 50, 30, 12, 0},
    {1107, ControlKind::UpDown, nullptr, 150, 50, 10, 12, 0, 0, 1106},
    {1108, ControlKind::DropDownCombo, nullptr, 100, 69, 80, 50, 0, 8},
    {1, ControlKind::PushButton, "OK", 7, 90, 50, 14, style::kDefaultButton},
    {2, ControlKind::PushButton, "Abbrechen", 60, 90, 50, 14, 0},
};
constexpr DialogTemplate kInputDialog{900, "Eingaben", 190, 112, kInputControls};

// The defaulted == lets std::find look up whole notifications in the log.
struct Event {
  int id;
  Notify code;
  int otherId;
  bool operator==(const Event&) const = default;
};

class InputDialog final : public Dialog {
 public:
  InputDialog() : Dialog(kInputDialog) {}
  // Starting state: drop-down on index 0, the first radio button checked, the up-down at 5 of 0 to
  // 10 (its buddy 1106 then shows 5) and the combo box holding "A4" and "Letter".
  bool OnInitDialog() override {
    for (const char* text : {"1", "2", "4"}) GetDlgItem(1103)->AddString(text);
    GetDlgItem(1103)->SetCurSel(0);
    for (const char* text : {"Gro\xDF", "Klein"}) GetDlgItem(1105)->AddString(text);
    CheckDlgButton(1101, 1);
    GetDlgItem(1107)->SetRange(0, 10);
    GetDlgItem(1107)->SetPos(5);
    for (const char* text : {"A4", "Letter"}) GetDlgItem(1108)->AddString(text);
    return true;
  }
  void OnControlNotify(const Notification& n) override {
    // Every notification is logged before the base class sees it; the base call keeps the default
    // handling of OK and Cancel.
    events.push_back(Event{n.id, n.code, n.otherId});
    if (std::getenv("X11_TEST_VERBOSE")) std::fprintf(stderr, "%d %s %d\n", n.id, NotifyName(n.code), n.otherId);
    Dialog::OnControlNotify(n);
  }
  void OnOK() override {
    // Values are read before Dialog::OnOK, which ends the dialog.
    checked1100 = IsDlgButtonChecked(1100);
    checked1101 = IsDlgButtonChecked(1101);
    checked1102 = IsDlgButtonChecked(1102);
    selection1103 = GetDlgItem(1103)->GetCurSel();
    selection1105 = GetDlgItem(1105)->GetCurSel();
    text1104 = GetDlgItemText(1104);
    text1106 = GetDlgItemText(1106);
    text1108 = GetDlgItemText(1108);
    Dialog::OnOK();
  }
  std::vector<Event> events;
  int checked1100 = -1, checked1101 = -1, checked1102 = -1, selection1103 = -1, selection1105 = -1;
  std::string text1104, text1106, text1108;
};

// xdotool arguments that click the middle of a control's left part.
std::vector<std::string> ClickAt(int x, int y) {
  // --sync waits until the pointer has arrived; the sleep gives FLTK time to handle the click
  // before the next command.
  return {"mousemove", "--sync", std::to_string(x), std::to_string(y), "click", "1", "sleep", "0.15"};
}

TEST_F(FltkTest, RealInputBecomesTheModelsOperations) {
  Watchdog watchdog(std::chrono::seconds(60));
  InputDialog dialog;
  int xdotool = -1;
  // Only the first tick builds and starts the script; returning false stops the timer at once.
  Every(300, [&](int n) {
    if (n != 0) return false;
    Fl_Window* w = Fl::first_window();
    int ox = w->x_root(), oy = w->y_root();
    // Dialog units to screen pixels, 6 right and 8 down into the control, so the click hits its
    // left part.
    auto at = [&](int xdu, int ydu) { return std::make_pair(ox + PxX(xdu) + 6, oy + PxY(ydu) + 8); };
    std::vector<std::string> args = {"xdotool"};
    auto add = [&](std::vector<std::string> more) { args.insert(args.end(), more.begin(), more.end()); };
    auto [cx, cy] = at(7, 7);  // check box
    add(ClickAt(cx, cy));
    auto [rx, ry] = at(7, 35);  // second radio button
    add(ClickAt(rx, ry));
    // From index 0, two Downs reach index 2, the 2 that selection1103 is expected to be.
    auto [dx, dy] = at(7 + 40, 49);  // drop-down list: open, two down, Enter
    add(ClickAt(dx, dy));
    add({"key", "--delay", "100", "Down", "Down", "Return", "sleep", "0.2"});
    // 15 pixels down from the list box's first line reaches the second, the expected selection 1.
    auto [lx, ly] = std::make_pair(ox + PxX(100) + 10, oy + PxY(7) + 6 + 15);  // list box, second line
    add(ClickAt(lx, ly));
    // Two clicks on the upper half take the buddy from 5 to 7.
    add(ClickAt(ox + PxX(150) + 7, oy + PxY(50) + 4));  // the up-down's upper half, twice
    add({"click", "1", "sleep", "0.15"});  // (a synced move to where the pointer is already would wait)
    // The combo box gets the focus here, so the "Briefpapier" typed next goes into it and its
    // limit of 8 leaves "Briefpap".
    add(ClickAt(ox + PxX(100) + 20, oy + PxY(69) + 8));  // the combo box's edit part
    // "type" takes every argument after it as text: typing and Enter run as
    // their own xdotool calls after the clicks.
    std::string clicks;
    for (const auto& a : args) clicks += a + " ";
    // The digits-only edit refuses the a in "12a34567", leaving "1234567", and its limit of 5
    // keeps "12345".
    auto [ex, ey] = at(7 + 20, 69);  // edit: letters are refused, the limit cuts
    std::string toEdit = "xdotool mousemove --sync " + std::to_string(ex) + " " + std::to_string(ey) + " click 1 sleep 0.15";
    args = {"sh", "-c",
            clicks + "&& xdotool type --delay 40 Briefpapier && " + toEdit +
                " && xdotool type --delay 40 12a34567 && xdotool sleep 0.2 key Return"};
    // One shell runs all clicks as a single xdotool call, then the typing and Enter; Start returns
    // the process id.
    xdotool = x11_test::Start(args);
    return false;
  });
  EXPECT_EQ(dialog.DoModal(), kIdOk);
  if (xdotool > 0) EXPECT_EQ(x11_test::Reap(xdotool), 0);

  EXPECT_EQ(dialog.checked1100, 1);
  EXPECT_EQ(dialog.checked1101, 0);
  EXPECT_EQ(dialog.checked1102, 1);
  EXPECT_EQ(dialog.selection1103, 2);
  EXPECT_EQ(dialog.selection1105, 1);
  EXPECT_EQ(dialog.text1104, "12345");
  EXPECT_EQ(dialog.text1106, "7") << "two clicks up from 5";
  EXPECT_EQ(dialog.text1108, "Briefpap") << "cut to the combo box's limit";

  // Order and count do not matter here: each expected notification must occur somewhere in the
  // log.
  auto has = [&](Event e) { return std::find(dialog.events.begin(), dialog.events.end(), e) != dialog.events.end(); };
  EXPECT_TRUE(has({1100, Notify::Clicked, 0}));
  EXPECT_TRUE(has({1102, Notify::Clicked, 0}));
  EXPECT_TRUE(has({1100, Notify::KillFocus, 1102})) << "focus moves with the id of the control that gets it";
  EXPECT_TRUE(has({1103, Notify::SelChange, 0}));
  EXPECT_TRUE(has({1103, Notify::CloseUp, 0}));
  EXPECT_TRUE(has({1105, Notify::SelChange, 0}));
  EXPECT_TRUE(has({1105, Notify::KillFocus, kComboEditId})) << "a combo box takes the focus in its edit field";
  EXPECT_TRUE(has({1104, Notify::TextChanged, 0}));
  EXPECT_TRUE(has({1108, Notify::TextChanged, 0}));
  EXPECT_TRUE(has({1108, Notify::KillFocus, 1104}));
  // The drop-down's selection change comes before its close-up.
  auto at = [&](Event e) { return std::find(dialog.events.begin(), dialog.events.end(), e) - dialog.events.begin(); };
  EXPECT_LT(at({1103, Notify::SelChange, 0}), at({1103, Notify::CloseUp, 0}));
}

// The first widget of type W in a window, depth first.
template <class W>
W* FindWidget(Fl_Group* group) {
  // Depth first: a direct child of type W wins, otherwise each child group is searched in turn.
  for (int i = 0; i < group->children(); ++i) {
    Fl_Widget* child = group->child(i);
    if (auto* w = dynamic_cast<W*>(child)) return w;
    if (Fl_Group* inner = child->as_group())
      if (W* w = FindWidget<W>(inner)) return w;
  }
  return nullptr;
}

// 1200 is sorted, so the widget must show items in model order, not insertion order.
constexpr ControlTemplate kListControls[] = {
    {1200, ControlKind::ListBox, nullptr, 7, 7, 80, 60, style::kSorted},
    {1201, ControlKind::DropDownList, nullptr, 100, 7, 80, 60, 0},
};
constexpr DialogTemplate kListDialog{901, "Listen", 190, 80, kListControls};

// Lists that change while shown: single items in and out (one line each) and
// a list emptied and filled anew; after each sync the widgets hold exactly
// the model's items.
TEST_F(FltkTest, ListWidgetsFollowSingleItemsAndWholeFills) {
  Watchdog watchdog(std::chrono::seconds(60));
  Dialog dialog(kListDialog);
  auto lines = [] {
    std::vector<std::string> out;
    // Fl_Browser lines count from 1.
    auto* browser = FindWidget<Fl_Browser>(Fl::first_window());
    for (int i = 1; browser && i <= browser->size(); ++i) out.push_back(browser->text(i));
    return out;
  };
  auto menu = [] {
    std::vector<std::string> out;
    auto* choice = FindWidget<Fl_Choice>(Fl::first_window());
    // Fl_Choice's size() includes the menu's terminating entry, hence size() - 1; an item without
    // text counts as "".
    for (int i = 0; choice && i < choice->size() - 1; ++i) out.push_back(choice->text(i) ? choice->text(i) : "");
    return out;
  };
  auto texts = [&](int id) {
    std::vector<std::string> out;
    for (const auto& item : dialog.GetDlgItem(id)->Items()) out.push_back(item.text);
    return out;
  };
  std::vector<std::string> failures;
  auto check = [&](const char* when) {
    // Differences are collected rather than asserted, so the timer chain still reaches EndDialog.
    if (lines() != texts(1200)) failures.push_back(std::string("list box ") + when);
    if (menu() != texts(1201)) failures.push_back(std::string("drop-down list ") + when);
  };
  Every(150, [&](int n) {
    Control& list = *dialog.GetDlgItem(1200);
    Control& drop = *dialog.GetDlgItem(1201);
    switch (n) {
      case 0:
        // The sorted list holds alpha, mitte, zulu; the drop-down keeps mitte, zulu, alpha.
        for (const char* t : {"mitte", "zulu", "alpha"}) list.AddString(t), drop.AddString(t);
        return true;
      case 1:
        check("after the first items");
        // List: beta goes between alpha and mitte, then alpha is deleted. Drop-down: zulu goes,
        // null comes first, giving null, mitte, alpha.
        list.AddString("beta");    // into the middle of a sorted list
        list.DeleteString(0);      // the first line
        list.InsertString(-1, "zz");
        drop.DeleteString(1);
        drop.InsertString(0, "null");
        return true;
      case 2:
        check("after single changes");
        list.ResetContent();
        drop.ResetContent();
        for (int i = 0; i < 300; ++i) {
          // 7919 shares no factor with 300, so i * 7919 % 300 hits each of 0 to 299 once in a
          // scrambled order (i = 1 gives 119), exercising sorted insertion across a whole fill.
          list.AddString("eintrag " + std::to_string((i * 7919) % 300));
          drop.AddString("wahl " + std::to_string(i));
        }
        // One deletion after the fill checks that a single change still applies once the list was
        // rebuilt.
        list.DeleteString(150);
        return true;
      case 3:
        check("after a whole fill");
        dialog.EndDialog(kIdOk);
        return false;
    }
    return false;
  });
  EXPECT_EQ(dialog.DoModal(), kIdOk);
  // gtest evaluates the message only on failure, when failures holds at least one entry.
  EXPECT_TRUE(failures.empty()) << failures.front();
}

// Starts a scripted user who waits for the window titled `title`, gives it
// the keyboard (without a window manager nobody else does) and presses
// `keys` one after the other.
int KeysTo(const std::string& title, const std::vector<std::string>& keys) {
  // search --sync waits for the window, '^title$' matches the whole title and head keeps the first
  // id.
  std::string script = "id=$(xdotool search --sync --onlyvisible --name '^" + title +
                       "$' | head -n 1) && xdotool windowfocus --sync $id && xdotool sleep 0.2";
  for (const auto& key : keys) script += " && xdotool key " + key + " sleep 0.15";
  // The script runs in the background, since the message box blocks the test until it is answered.
  return x11_test::Start({"sh", "-c", script});
}

TEST_F(FltkTest, MessageBoxesAnswerWithTheButtonsOfTheirType) {
  Watchdog watchdog(std::chrono::seconds(60));
  struct Case {
    unsigned type;
    std::vector<std::string> keys;
    int answer;
  };
  // Return takes the default button (Yes, or No with kDefButton2); Escape gives Cancel, or OK for
  // an OK-only box; Tab moves to the second button before Return or space.
  const Case cases[] = {
      {mb::kYesNo | mb::kIconQuestion, {"Return"}, kIdYes},
      {mb::kYesNo | mb::kDefButton2, {"Return"}, kIdNo},
      {mb::kYesNoCancel | mb::kIconExclamation, {"Escape"}, kIdCancel},
      {mb::kOk | mb::kIconStop, {"Escape"}, kIdOk},
      {mb::kYesNo, {"Escape", "Tab", "Return"}, kIdNo},  // no Cancel: Escape does nothing
      {mb::kOkCancel | mb::kIconInformation, {"Tab", "space"}, kIdCancel},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE("case " + std::to_string(n));
    // Started before MessageBox because that call returns only once a key has answered it.
    int pid = KeysTo("Fehler", c.keys);
    int answer = MessageBox(nullptr, "Der Wert muss zwischen 1 und 999 liegen.\nBitte \xFC" "berpr\xFC" "fen Sie die Eingabe.",
                            "Fehler", c.type);
    x11_test::Reap(pid);
    EXPECT_EQ(answer, c.answer);
    ++n;
  }
}

TEST_F(FltkTest, MessageBoxShowsItsTitleTextAndButtons) {
  Watchdog watchdog(std::chrono::seconds(30));
  x11_test::Shot shot;
  std::string found;
  auto& l = loop::MessageLoop::Current();
  // This timer fires inside the message box's own modal run.
  l.SetTimer(300, [&](loop::TimerId id) {
    l.KillTimer(id);
    x11_test::Run({"xdotool", "search", "--name", "^Fehler$"}, &found);
    shot = x11_test::Screenshot(FrontXid(), "message-box");
    // Return answers with the default button, Yes.
    KeysTo("Fehler", {"Return"});
  });
  int answer = MessageBox(nullptr, "Ung\xFCltige Eingabe.", "Fehler", mb::kYesNoCancel | mb::kIconExclamation);
  EXPECT_EQ(answer, kIdYes);
  EXPECT_FALSE(found.empty()) << "no window titled \"Fehler\"";
  ASSERT_TRUE(shot.ok) << shot.error;
  // Lower bound only: at least 225 pixels wide.
  EXPECT_GE(shot.width, 3 * 75);
  EXPECT_GT(shot.dark, 0.01);
}

// A dialog whose owner-drawn button paints itself red with a caption, and
// counts its clicks.
constexpr ControlTemplate kOwnerDrawnControls[] = {
    {1200, ControlKind::PushButton, nullptr, 10, 10, 60, 30, style::kOwnerDraw},
    {2, ControlKind::PushButton, "Abbrechen", 10, 50, 60, 14, 0},
};
constexpr DialogTemplate kOwnerDrawnDialog{901, "Farbe", 80, 70, kOwnerDrawnControls};

class ColourDialog final : public Dialog {
 public:
  ColourDialog() : Dialog(kOwnerDrawnDialog) {}
  void OnControlNotify(const Notification& n) override {
    // DrawItem is handled completely here; the base class never sees it.
    if (n.id == 1200 && n.code == Notify::DrawItem) {
      n.draw->dc->FillRect(n.draw->rect, 0xFF0000);
      n.draw->dc->DrawText("Rot", n.draw->rect, 0x000000, TextAlign::Center);
      ++draws;
      return;
    }
    // Clicks are counted, then passed on like any button's.
    if (n.id == 1200 && n.code == Notify::Clicked) ++clicks;
    Dialog::OnControlNotify(n);
  }
  int draws = 0, clicks = 0;
};

TEST_F(FltkTest, OwnerDrawnButtonsAreDrawnByTheirDialogAndClickLikeButtons) {
  Watchdog watchdog(std::chrono::seconds(30));
  ColourDialog dialog;
  x11_test::Shot shot;
  // Tick 0 photographs and clicks 10 pixels into the button; later ticks wait for the click,
  // giving up after 20 ticks (4 s).
  Every(200, [&](int n) {
    if (n == 0) {
      shot = x11_test::Screenshot(FrontXid(), "owner-drawn");
      Fl_Window* w = Fl::first_window();
      std::string x = std::to_string(w->x_root() + PxX(10) + 10), y = std::to_string(w->y_root() + PxY(10) + 10);
      x11_test::Start({"xdotool", "mousemove", "--sync", x, y, "click", "1"});
      return true;
    }
    if (dialog.clicks == 0 && n < 20) return true;
    dialog.EndDialog(kIdCancel);
    return false;
  });
  EXPECT_EQ(dialog.DoModal(), kIdCancel);
  EXPECT_GT(dialog.draws, 0);
  EXPECT_EQ(dialog.clicks, 1);
  ASSERT_TRUE(shot.ok) << shot.error;
  // The button's area, less the caption's pixels, is the dialog's red.
  double red = x11_test::ColourShare(shot.png, "#FF0000");
  // Button area over dialog area, both converted to pixels; red must cover between 80% and all of
  // that share, as the black caption takes some pixels.
  double area = double(PxX(60) * PxY(30)) / (PxX(80) * PxY(70));
  EXPECT_GT(red, area * 0.8);
  EXPECT_LE(red, area);
}

TEST_F(FltkTest, DescriptorsAreServedWhileAWindowIsOpenAndAQuitEndsIt) {
  // As the driver link: data arriving while the dialog is open is handled,
  // and the quit that a disconnect posts ends the modal run without a result.
  Watchdog watchdog(std::chrono::seconds(30));
  // fds[0] is served by the loop, fds[1] is written by the timer.
  int fds[2];
  ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, fds), 0);
  auto& l = loop::MessageLoop::Current();
  std::string received;
  // Reads up to 64 bytes per wake-up; end of file, an error or "bye" in the text so far removes
  // the source and posts the quit.
  l.AddSource(loop::WaitHandle::FromNative(fds[0]), [&](loop::SourceId id) {
    char buffer[64];
    ssize_t n = read(fds[0], buffer, sizeof buffer);
    if (n > 0) received.append(buffer, n);
    if (n <= 0 || received.find("bye") != std::string::npos) {
      l.RemoveSource(id);
      l.PostQuit(0);
    }
  });
  // "hello " at tick 0 and "bye" at tick 3; n < 3 stops the timer after the fourth tick.
  Every(100, [&](int n) {
    if (n == 0) EXPECT_EQ(write(fds[1], "hello ", 6), 6);
    if (n == 3) EXPECT_EQ(write(fds[1], "bye", 3), 3);
    return n < 3;
  });
  Dialog dialog(resources::Dialog(resources::kCustomPaperDialog));
  // The quit ends the modal run with kModalQuit instead of a button id.
  EXPECT_EQ(dialog.DoModal(), kModalQuit);
  EXPECT_EQ(received, "hello bye");
  close(fds[0]);
  close(fds[1]);
  Fl_Window* left = Fl::first_window();
  EXPECT_EQ(left, nullptr) << "the dialog's window stays on the screen";
}

// The application's help command asks for a context topic.
class HelpApp final : public WinApp {
 public:
  // Topic 1506 with a context request; the test expects it as the URL's fragment.
  void OnHelp() override { WinHelp(1506, HelpCommand::Context); }
};

TEST_F(FltkTest, F1OpensTheHtmlHelpAtTheTopicInTheBrowser) {
  // The browser is a stand-in xdg-open first in PATH that notes its argument.
  Watchdog watchdog(std::chrono::seconds(30));
  test_support::TempDir dir("psdlg-help");
  // The space in the help file's name checks the URL's escaping as %20.
  const std::string opener = dir.File("xdg-open"), noted = dir.File("url"), help = dir.File("psdlg hilfe.html");
  // The script writes its first argument, the URL, into the url file.
  std::ofstream(opener) << "#!/bin/sh\nprintf '%s' \"$1\" > \"" << noted << "\"\n";
  chmod(opener.c_str(), 0755);
  std::ofstream(help) << "<html></html>\n";
  std::string path = std::getenv("PATH") ? std::getenv("PATH") : "";
  // The test folder comes first in PATH, so the xdg-open written above is found before any other.
  setenv("PATH", (dir.path() + ":" + path).c_str(), 1);
  HelpApp app;
  app.SetHelpFile(help);

  Dialog dialog(resources::Dialog(resources::kCustomPaperDialog));
  // Tick 0 clicks near the lower-left corner and presses F1; later ticks poll for the url file for
  // up to 40 ticks (8 s).
  Every(200, [&](int n) {
    if (n == 0) {
      Fl_Window* w = Fl::first_window();
      // A click into the dialog gives it the keyboard; then F1.
      std::string x = std::to_string(w->x_root() + 5), y = std::to_string(w->y_root() + w->h() - 5);
      x11_test::Start({"xdotool", "mousemove", "--sync", x, y, "click", "1", "sleep", "0.2", "key", "F1"});
      return true;
    }
    std::ifstream in(noted);
    if (!in && n < 40) return true;
    dialog.EndDialog(kIdCancel);
    return false;
  });
  dialog.DoModal();
  // PATH is restored before the checks so a failure does not leave it changed.
  setenv("PATH", path.c_str(), 1);
  std::ifstream in(noted);
  std::stringstream url;
  url << in.rdbuf();
  EXPECT_EQ(url.str(), "file://" + dir.path() + "/psdlg%20hilfe.html#1506");
}

TEST_F(FltkTest, OpenFileDialogReturnsTheChosenExistingFile) {
  Watchdog watchdog(std::chrono::seconds(30));
  test_support::TempDir dir("psdlg-open");
  // A minimal PPD header, so the chooser sees an existing .ppd file.
  std::ofstream(dir.File("Overlay.ppd")) << "*PPD-Adobe: \"4.3\"\n";
  OpenFileRequest request;
  request.title = "Datei \xF6" "ffnen";
  // The length keeps the embedded NULs: 11 + 1 + 11 + 1 = 24 characters plus the literal's own
  // terminator give 25, ending the list with two NULs.
  request.filter = std::string("PPD-Dateien\0*.ppd;*.PPD\0", 25);
  request.initialDir = dir.path();
  // The chooser opens in the folder with its path in the name field; the
  // user adds the file's name and presses Enter.
  std::string path;
  int typing = -1;
  auto& l = loop::MessageLoop::Current();
  l.SetTimer(100, [&](loop::TimerId id) {
    l.KillTimer(id);
    // '^Datei ' matches the chooser by the start of its title; End moves after the folder path
    // already in the name field.
    typing = x11_test::Start({"sh", "-c",
                              "id=$(xdotool search --sync --onlyvisible --name '^Datei ' | head -n 1) && "
                              "xdotool windowfocus --sync $id sleep 0.3 key End && xdotool type --delay 30 /Overlay.ppd && "
                              "xdotool sleep 0.3 key Return"});
  });
  // Blocks in the chooser's run until Enter picks the file.
  EXPECT_TRUE(GetOpenFileName(request, path));
  if (typing > 0) x11_test::Reap(typing);
  EXPECT_EQ(path, dir.File("Overlay.ppd"));
}

TEST(FltkNoDisplay, CreatingTheBackEndWithoutADisplayGivesAClearMessage) {
  std::string saved = std::getenv("DISPLAY") ? std::getenv("DISPLAY") : "";
  // An empty DISPLAY and one the test expects to have no server must both be refused.
  for (const char* display : {"", ":4711"}) {
    setenv("DISPLAY", display, 1);
    std::string error;
    EXPECT_FALSE(platform::ui::fltk::DisplayAvailable());
    if (!x11_test::FltkHoldsDisplay()) {  // once FLTK holds a display, it keeps it
      auto backend = platform::ui::fltk::CreateBackend(error);
      EXPECT_EQ(backend, nullptr);
      EXPECT_NE(error.find("display"), std::string::npos) << error;
    }
  }
  // DISPLAY is restored, or removed when it was unset, so later tests see the original value.
  if (saved.empty())
    unsetenv("DISPLAY");
  else
    setenv("DISPLAY", saved.c_str(), 1);
}

}  // namespace
