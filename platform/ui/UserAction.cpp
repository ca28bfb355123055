/*
 * Simulates user input on controls: each action checks the control's kind and state first and
 * returns a failure naming what was expected and what was found. Actions that focus a control hold
 * a WindowRef to it and stop quietly if the focus change destroyed it; otherwise they change the
 * control's state and send the notification a real click, selection or typing would. The front
 * window is a property sheet or a dialog, and lookups, Help and OK or Cancel presses dispatch on
 * which one it is.
 */
#include "platform/ui/UserAction.h"

#include <algorithm>
#include <cstdlib>

#include "platform/ui/Ui.h"

namespace platform::ui {
namespace {

ActionResult Usable(const Control& control) {
  // Visibility is checked before the enabled state, so a hidden, disabled control reports as
  // hidden.
  if (!control.IsWindowVisible()) return ActionResult::Fail("a visible " + Describe(control), "it is hidden");
  if (!control.IsWindowEnabled()) return ActionResult::Fail("an enabled " + Describe(control), "it is disabled");
  return {};
}

ActionResult WrongKind(const Control& control, const char* wanted) {
  // Asking for a list box where id 5 is an edit gives expected "a list box at 5", found "an edit".
  return ActionResult::Fail(std::string(wanted) + " at " + std::to_string(control.GetDlgCtrlID()),
                            std::string(KindWithArticle(control.Kind())));
}

Dialog* OwningDialog(Window* window) {
  for (Window* w = window; w; w = w->GetParent())
    if (auto* dialog = dynamic_cast<Dialog*>(w)) return dialog;
  return nullptr;
}

}  // namespace

std::string Describe(const Control& control) {
  return std::string(KindName(control.Kind())) + " " + std::to_string(control.GetDlgCtrlID());
}

Control* FindFrontControl(Window& front, int id) {
  // A sheet searches its current page first, then its own buttons and tabs.
  if (auto* sheet = dynamic_cast<PropertySheet*>(&front)) return sheet->FindControl(id);
  if (auto* dialog = dynamic_cast<Dialog*>(&front)) return dialog->GetDlgItem(id);
  return nullptr;
}

int FrontResourceId(Window& front) {
  if (auto* sheet = dynamic_cast<PropertySheet*>(&front)) {
    PropertyPage* page = sheet->GetActivePage();
    // For a sheet the id is that of its current page, or 0 when no page is current.
    return page ? page->ResourceId() : 0;
  }
  if (auto* dialog = dynamic_cast<Dialog*>(&front)) return dialog->ResourceId();
  return 0;
}

ActionResult Click(Control& control) {
  if (!control.IsButton()) return WrongKind(control, "a button, check box or radio button");
  if (auto r = Usable(control); !r.ok) return r;
  WindowRef ref(&control);
  // The focus moves before the click takes effect; the KillFocus sent to the old control may close
  // this control's window.
  control.SetFocus();
  if (!ref.Get()) return {};  // the focus change closed its window
  switch (control.Kind()) {
    case ControlKind::CheckBox:
      // Checked (1) becomes 0 and every other state becomes 1.
      control.SetCheck(control.GetCheck() == 1 ? 0 : 1);
      break;
    case ControlKind::RadioButton:
      if (auto* dialog = dynamic_cast<Dialog*>(control.GetParent())) {
        // Radio buttons clear the rest of their dialog's group before checking themselves.
        for (Control* other : dialog->RadioGroup(control))
          if (other != &control) other->SetCheck(0);
      }
      control.SetCheck(1);
      break;
    default:
      break;
  }
  control.SendNotify(Notify::Clicked);
  return {};
}

ActionResult SelectItem(Control& control, int index) {
  if (!control.IsComboBox()) return WrongKind(control, "a drop-down list");
  if (auto r = Usable(control); !r.ok) return r;
  // Index 3 of a three-item list fails with found "3 items".
  if (index < 0 || index >= control.GetCount())
    return ActionResult::Fail("item #" + std::to_string(index) + " in " + Describe(control),
                              std::to_string(control.GetCount()) + " items");
  WindowRef ref(&control);
  control.SetFocus();
  if (!ref.Get()) return {};
  control.SetCurSel(index);
  control.SendNotify(Notify::SelChange);
  // CloseUp is sent only if the SelChange handler left the control alive.
  if (ref.Get()) control.SendNotify(Notify::CloseUp);
  return {};
}

ActionResult ChooseItem(Control& control, int index) {
  if (control.Kind() != ControlKind::ListBox) return WrongKind(control, "a list box");
  if (auto r = Usable(control); !r.ok) return r;
  if (index < 0 || index >= control.GetCount())
    return ActionResult::Fail("item #" + std::to_string(index) + " in " + Describe(control),
                              std::to_string(control.GetCount()) + " items");
  WindowRef ref(&control);
  control.SetFocus();
  if (!ref.Get()) return {};
  control.SetCurSel(index);
  control.SendNotify(Notify::SelChange);
  return {};
}

ActionResult TypeText(Control& control, std::string_view text) {
  if (control.Kind() != ControlKind::Edit && control.Kind() != ControlKind::DropDownCombo)
    return WrongKind(control, "an edit field");
  if (auto r = Usable(control); !r.ok) return r;
  if (control.HasStyle(style::kReadOnly)) return ActionResult::Fail("an editable " + Describe(control), "it is read-only");
  WindowRef ref(&control);
  control.SetFocus();
  if (!ref.Get()) return {};
  // Text longer than a positive limit is cut: a limit of 4 turns "abcdef" into "abcd"; a limit of
  // 0 or less cuts nothing.
  if (control.GetLimitText() > 0 && static_cast<int>(text.size()) > control.GetLimitText())
    text = text.substr(0, control.GetLimitText());
  if (control.Kind() == ControlKind::Edit) {
    control.SetWindowText(text);  // sends the one text-changed notification
  } else {
    // Typing into the edit part drops the list's selection, as in a real
    // combo box: pages read "the typed text when nothing is selected".
    control.SetCurSel(-1);
    control.SetWindowText(text);
    control.SendNotify(Notify::TextChanged);
  }
  return {};
}

ActionResult FocusControl(Control& control) {
  if (!control.TakesFocus()) return WrongKind(control, "a control that takes the focus");
  if (auto r = Usable(control); !r.ok) return r;
  control.SetFocus();
  return {};
}

ActionResult Spin(Control& control, bool up) {
  if (control.Kind() != ControlKind::UpDown) return WrongKind(control, "an up-down control");
  if (auto r = Usable(control); !r.ok) return r;
  const int pos = control.GetPos();  // the buddy's number when it shows one
  const int target = up ? control.GetRangeHigh() : control.GetRangeLow();
  // A step of 0 or less counts as 1.
  const int step = control.GetStep() > 0 ? control.GetStep() : 1;
  // Moves one step toward the chosen end of the range without passing it: pos 8, range 0 to 10,
  // step 5 and up give 10.
  const int next = pos < target ? std::min(pos + step, target) : pos > target ? std::max(pos - step, target) : pos;
  if (next == pos) return {};  // at the end of the range: nothing moves
  control.SetPos(next);
  return {};
}

ActionResult ClickTab(PropertySheet& sheet, int index) {
  if (index < 0 || index >= sheet.GetPageCount())
    return ActionResult::Fail("tab #" + std::to_string(index), std::to_string(sheet.GetPageCount()) + " tabs");
  // The tab takes the focus before the page change, as a mouse click on it would.
  if (Control* tab = sheet.GetButton(kSheetTabId)) tab->SetFocus();
  sheet.SetActivePage(index);  // a refusal keeps the page; that is not a failure
  return {};
}

ActionResult PressHelp(Window& front) {
  Window* focus = GetFocus();
  // The dialog holding the focus answers first; with no focus inside a dialog, the sheet's current
  // page or the front dialog answers.
  Dialog* dialog = OwningDialog(focus);
  if (!dialog) {
    if (auto* sheet = dynamic_cast<PropertySheet*>(&front))
      dialog = sheet->GetActivePage();
    else
      dialog = dynamic_cast<Dialog*>(&front);
  }
  if (!dialog) return ActionResult::Fail("a dialog in front", "none");
  HelpInfo info;
  info.window = focus ? focus : dialog;
  info.ctrlId = focus ? focus->GetDlgCtrlID() : 0;
  // With a focus, its window, id and context id are reported; without one, the dialog itself with
  // id 0 and its own context id.
  info.contextId = focus ? focus->GetContextHelpId() : dialog->GetContextHelpId();
  dialog->OnHelpInfo(info);
  return {};
}

namespace {
ActionResult PressButton(Window& front, int id) {
  // A sheet's OK and Cancel are its own buttons, and a missing one is a failure rather than a
  // command.
  if (auto* sheet = dynamic_cast<PropertySheet*>(&front)) {
    Control* button = sheet->GetButton(id);
    if (!button) return ActionResult::Fail("button " + std::to_string(id), "none");
    return Click(*button);
  }
  auto* dialog = dynamic_cast<Dialog*>(&front);
  if (!dialog) return ActionResult::Fail("a dialog in front", "none");
  if (Control* button = dialog->GetDlgItem(id)) return Click(*button);
  // No such button: Enter and Escape still send the command.
  if (id == kIdOk)
    dialog->OnOK();
  else
    dialog->OnCancel();
  return {};
}
}  // namespace

ActionResult PressOk(Window& front) { return PressButton(front, kIdOk); }
ActionResult PressCancel(Window& front) { return PressButton(front, kIdCancel); }

}  // namespace platform::ui
