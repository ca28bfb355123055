// A small dialog for the window-layer tests: one control of each kind the
// tests act on, and a record of every notification it receives.
#pragma once

#include <string>
#include <vector>

#include "platform/loop/MessageLoop.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/DialogTemplate.h"

namespace uitest {

using namespace platform::ui;

enum : int {
  kName = 100,      // edit, 8 characters
  kNumber = 101,    // edit, digits only
  kCombo = 102,     // editable combo box, sorted
  kCheck = 103,     // check box
  kRadioA = 104,    // radio buttons 104-106, one group
  kRadioB = 105,
  kRadioC = 106,
  kOpen = 107,      // push button that opens a nested dialog
  kList = 108,      // list box, sorted, notifies
  kSpin = 109,      // up-down control, buddy 101
  kDrop = 110,      // drop-down list
  kHidden = 111,    // hidden push button
  kDisabled = 112,  // disabled check box
  kMessage = 113,   // push button that shows a message box
  kRadioD = 114,    // radio buttons 114-115, a second group
  kRadioE = 115,
};

inline constexpr ControlTemplate kTestControls[] = {
    {kName, ControlKind::Edit, nullptr, 5, 5, 80, 12, 0, 8},
    {kNumber, ControlKind::Edit, nullptr, 5, 20, 40, 12, style::kDigitsOnly},
    {kSpin, ControlKind::UpDown, nullptr, 45, 20, 10, 12, 0, 0, kNumber},
    {kCombo, ControlKind::DropDownCombo, nullptr, 5, 35, 80, 60, style::kSorted, 10},
    {kCheck, ControlKind::CheckBox, "Pr\xFC" "fen", 5, 50, 80, 10, 0},
    {kRadioA, ControlKind::RadioButton, "A", 5, 62, 30, 10, style::kGroup},
    {kRadioB, ControlKind::RadioButton, "B", 40, 62, 30, 10, 0},
    {kRadioC, ControlKind::RadioButton, "C", 75, 62, 30, 10, 0},
    {kRadioD, ControlKind::RadioButton, "D", 5, 74, 30, 10, style::kGroup},
    {kRadioE, ControlKind::RadioButton, "E", 40, 74, 30, 10, 0},
    {kList, ControlKind::ListBox, nullptr, 100, 5, 60, 50, style::kSorted | style::kNotify},
    {kDrop, ControlKind::DropDownList, nullptr, 100, 60, 60, 50, 0},
    {kOpen, ControlKind::PushButton, "Mehr", 5, 90, 40, 14, 0},
    {kMessage, ControlKind::PushButton, "Frage", 50, 90, 40, 14, 0},
    {kHidden, ControlKind::PushButton, "Versteckt", 95, 90, 40, 14, style::kHidden},
    {kDisabled, ControlKind::CheckBox, "Aus", 140, 90, 30, 10, style::kDisabled},
    {kIdOk, ControlKind::PushButton, "OK", 5, 110, 40, 14, style::kDefaultButton},
    {kIdCancel, ControlKind::PushButton, "Abbrechen", 50, 110, 40, 14, 0},
};
inline constexpr DialogTemplate kTestTemplate = {900, "Test", 180, 130, kTestControls};

inline constexpr ControlTemplate kInnerControls[] = {
    {200, ControlKind::Edit, nullptr, 5, 5, 80, 12, 0},
    {kIdOk, ControlKind::PushButton, "OK", 5, 30, 40, 14, style::kDefaultButton},
    {kIdCancel, ControlKind::PushButton, "Abbrechen", 50, 30, 40, 14, 0},
};
inline constexpr DialogTemplate kInnerTemplate = {901, "Innen", 100, 50, kInnerControls};

// The nested dialog opened by kOpen.
class InnerDialog : public Dialog {
 public:
  InnerDialog() : Dialog(kInnerTemplate) {}
  bool OnInitDialog() override {
    SetDlgItemText(200, "innen");
    return true;
  }
  void OnOK() override {
    text = GetDlgItemText(200);
    EndDialog(kIdOk);
  }
  std::string text;
};

class TestDialog : public Dialog {
 public:
  TestDialog() : Dialog(kTestTemplate) {}

  bool OnInitDialog() override {
    initialised = true;
    Control* combo = GetDlgItem(kCombo);
    for (const char* s : {"Gamma", "alpha", "Beta"}) combo->AddString(s);
    Control* drop = GetDlgItem(kDrop);
    for (const char* s : {"Eins", "Zwei", "Drei"}) drop->AddString(s);
    for (const char* s : {"Zeta", "beta"}) GetDlgItem(kList)->AddString(s);
    GetDlgItem(kSpin)->SetRange(1, 5);
    GetDlgItem(kSpin)->SetPos(3);
    events.clear();  // setting texts above is not what the tests look at
    return true;
  }

  const MessageMap* GetMessageMap() const override {
    static const MessageMap map = MakeMessageMap<TestDialog>({
        {kOpen, Notify::Clicked, &TestDialog::OnOpen},
        {kMessage, Notify::Clicked, &TestDialog::OnMessage},
        MessageMapRow<TestDialog>::Range(kName, kDrop, Notify::Clicked, &TestDialog::Record),
        MessageMapRow<TestDialog>::Range(kName, kDrop, Notify::CloseUp, &TestDialog::Record),
        MessageMapRow<TestDialog>::Range(kName, kDrop, Notify::SelChange, &TestDialog::Record),
        MessageMapRow<TestDialog>::Range(kName, kDrop, Notify::TextChanged, &TestDialog::Record),
        MessageMapRow<TestDialog>::Range(kName, kDrop, Notify::KillFocus, &TestDialog::Record),
        MessageMapRow<TestDialog>::Range(kRadioD, kRadioE, Notify::Clicked, &TestDialog::Record),
    });
    return &map;
  }

  void Record(const Notification& n) {
    std::string e = std::to_string(n.id) + " " + NotifyName(n.code);
    if (n.code == Notify::KillFocus) e += " to " + std::to_string(n.otherId);
    events.push_back(e);
  }
  void OnOpen() {
    InnerDialog inner;
    innerResult = inner.DoModal();
    innerText = inner.text;
  }
  void OnMessage() {
    answer = MessageBox(this, "Weiter?", "Test", mb::kYesNo | mb::kIconQuestion | mb::kDefButton2);
  }

  bool initialised = false;
  std::vector<std::string> events;
  int innerResult = 0;
  std::string innerText;
  int answer = 0;
};

// Ends a hanging loop: after `ms` the watchdog posts a quit and marks it.
class Watchdog {
 public:
  explicit Watchdog(unsigned ms = 5000) {
    id_ = platform::loop::MessageLoop::Current().SetTimer(ms, [this](platform::loop::TimerId) {
      fired = true;
      platform::loop::MessageLoop::Current().PostQuit(99);
    });
  }
  ~Watchdog() { platform::loop::MessageLoop::Current().KillTimer(id_); }
  bool fired = false;

 private:
  platform::loop::TimerId id_;
};

}  // namespace uitest
