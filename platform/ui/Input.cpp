/*
 * Turns back-end input calls into tasks posted on the current message loop, so each user action
 * runs later through the UserAction functions rather than inside the toolkit's event handler.
 * PostAction finds the control by serial when the task runs and drops the action if the control is
 * gone or its top-level window is not the enabled front window. PostFrontAction does the same for
 * the front window. Both tell the back end InputHandled after every task, whether or not the
 * action ran.
 */
#include "platform/ui/Input.h"

#include "platform/loop/MessageLoop.h"
#include "platform/ui/PropertySheet.h"
#include "platform/ui/Ui.h"
#include "platform/ui/UserAction.h"

namespace platform::ui {
namespace {

// Input reaches only the window in front, and only while it is enabled (a
// modal-style wait disables it).
bool BelongsToFront(Window& window) {
  // Climbs to the top-level window first, so a control on a sheet's page counts as part of the
  // sheet.
  Window* top = &window;
  while (top->GetParent()) top = top->GetParent();
  return top == FrontWindow() && top->IsWindowEnabled();
}

}  // namespace

void PostAction(std::uint64_t serial, std::function<void(Control&)> action) {
  loop::MessageLoop::Current().PostTask([serial, action = std::move(action)] {
    // Looked up by serial when the task runs rather than captured as a pointer, because the
    // control may be destroyed before then.
    auto* control = dynamic_cast<Control*>(detail::FindWindowBySerial(serial));
    if (control && BelongsToFront(*control)) action(*control);
    // Called even when the action was dropped, so the back end still brings its widgets back to
    // the model.
    CurrentBackend().InputHandled();
  });
}

void PostFrontAction(std::function<void(Window&)> action) {
  loop::MessageLoop::Current().PostTask([action = std::move(action)] {
    if (Window* front = FrontWindow(); front && front->IsWindowEnabled()) action(*front);
    CurrentBackend().InputHandled();
  });
}

Control* FocusedControl() {
  Window* focus = GetFocus();
  // A combo box's edit part stands for its combo, so serial comparisons with the focus use the
  // combo's serial.
  if (auto* edit = dynamic_cast<ComboEdit*>(focus)) return edit->Combo();
  return dynamic_cast<Control*>(focus);
}

bool PressKey(std::uint64_t topSerial, Key key, bool ctrl, bool shift) {
  switch (key) {
    case Key::Escape:
      PostFrontAction([](Window& front) { PressCancel(front); });
      return true;
    case Key::F1:
      PostFrontAction([](Window& front) { PressHelp(front); });
      return true;
    case Key::Enter:
      if (Control* focus = FocusedControl(); focus && focus->Kind() == ControlKind::PushButton)
        PostAction(focus->Serial(), [](Control& c) { Click(c); });
      else
        PostFrontAction([](Window& front) { PressOk(front); });
      return true;
    case Key::Tab: {
      // Ctrl+Tab is claimed only in a sheet; returning false lets the widgets have the key.
      if (!ctrl || !dynamic_cast<PropertySheet*>(detail::FindWindowBySerial(topSerial))) return false;
      PostFrontAction([topSerial, shift](Window& front) {
        auto* sheet = dynamic_cast<PropertySheet*>(&front);
        // Checked again when the task runs, because the front window may have changed since the
        // key was pressed.
        if (!sheet || sheet->Serial() != topSerial || sheet->GetPageCount() == 0) return;
        int n = sheet->GetPageCount();
        // Shift adds n-1, which steps back modulo n: with 3 pages, active page 0 goes to 2 and
        // active page 2 goes forward to 0.
        ClickTab(*sheet, (sheet->GetActiveIndex() + (shift ? n - 1 : 1)) % n);
      });
      return true;
    }
  }
  return false;
}

void PressCloseBox() {
  PostFrontAction([](Window& front) { PressCancel(front); });
}

void UserClicked(std::uint64_t serial) {
  PostAction(serial, [](Control& c) { Click(c); });
}

void UserPicked(std::uint64_t serial, int index) {
  // A negative index means no item was picked, so nothing is posted.
  if (index < 0) return;
  PostAction(serial, [index](Control& c) {
    if (c.Kind() == ControlKind::ListBox)
      ChooseItem(c, index);
    else
      SelectItem(c, index);
  });
}

void UserFocused(std::uint64_t serial) {
  Control* focus = FocusedControl();
  if (focus && focus->Serial() == serial) return;
  PostAction(serial, [](Control& c) {
    if (c.TakesFocus()) FocusControl(c);
  });
}

void UserTyped(std::uint64_t serial, std::string text) {
  PostAction(serial, [text = std::move(text)](Control& c) {
    std::string cut = text;
    if (c.GetLimitText() > 0 && static_cast<int>(cut.size()) > c.GetLimitText()) cut.resize(c.GetLimitText());
    // The text is cut to the limit only for this comparison. If the cut text equals the current
    // text while the control has the focus, the call is an echo or a refused keystroke; otherwise
    // TypeText gets the whole uncut text.
    if (cut == c.GetWindowText() && FocusedControl() == &c) return;
    TypeText(c, text);
  });
}

void UserSpun(std::uint64_t serial, bool up) {
  PostAction(serial, [up](Control& c) { Spin(c, up); });
}

void UserChoseTab(std::uint64_t sheetSerial, int index) {
  PostFrontAction([sheetSerial, index](Window& front) {
    if (front.Serial() != sheetSerial) return;
    ClickTab(static_cast<PropertySheet&>(front), index);
  });
}

}  // namespace platform::ui
