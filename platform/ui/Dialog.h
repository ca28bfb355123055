// Dialogs built from a template. A dialog class derives from Dialog, gives
// its template to the constructor, overrides the events it needs
// (OnInitDialog, OnOK, OnCancel, OnHelpInfo) and maps control notifications
// to member functions with GetMessageMap (MessageMap.h).
//
// DoModal creates the controls, runs OnInitDialog, then runs a nested loop of
// platform/loop until EndDialog; a quit message ends the run too (result
// kModalQuit, and the quit goes on to the enclosing loops). The controls are
// destroyed when the run ends; the focus returns to where it was.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/DialogTemplate.h"
#include "platform/ui/MessageMap.h"
#include "platform/ui/Window.h"

namespace platform::ui {

struct HelpInfo {
  Window* window = nullptr;       // the window with the focus (or the dialog)
  int ctrlId = 0;                 // its control id
  std::uint32_t contextId = 0;    // its context-help id
};

class Dialog : public Window {
 public:
  explicit Dialog(const DialogTemplate& dialogTemplate, Window* owner = nullptr);
  ~Dialog() override;

  const DialogTemplate& Template() const { return *template_; }
  int ResourceId() const { return template_->id; }
  Window* Owner() const { return owner_; }

  // Runs the dialog modally; returns the EndDialog result, or kModalQuit.
  int DoModal();
  // Ends the modal run with `result` (when the current message is done).
  void EndDialog(int result);
  bool IsRunning() const { return running_; }
  bool HasEnded() const { return ended_; }

  // Controls (after creation; nullptr when there is no such control).
  Control* GetDlgItem(int id) const;
  const std::vector<std::unique_ptr<Control>>& Controls() const { return controls_; }
  bool IsCreated() const { return created_; }

  void SetDlgItemText(int id, std::string_view text);
  std::string GetDlgItemText(int id) const;
  void CheckDlgButton(int id, int check);
  int IsDlgButtonChecked(int id) const;
  // Checks `id` and clears every other radio button first..last.
  void CheckRadioButton(int first, int last, int id);
  // Writes the number in decimal.
  void SetDlgItemInt(int id, int value, bool isSigned = true);
  // Reads a decimal number (leading blanks, a '-' when signed); *ok tells
  // whether the text was a number.
  int GetDlgItemInt(int id, bool* ok, bool isSigned = true) const;
  // Moves the focus to the control.
  void GotoDlgCtrl(int id);

  // The radio buttons of `control`'s group: adjacent radio buttons in
  // template order; a radio button with the group style starts a new group.
  std::vector<Control*> RadioGroup(const Control& control) const;

  // Events.
  // After the controls exist; true: the focus goes to the first control that
  // takes it.
  virtual bool OnInitDialog() { return true; }
  virtual void OnOK() { EndDialog(kIdOk); }
  virtual void OnCancel() { EndDialog(kIdCancel); }
  // F1 in the dialog. The default raises the application's help command.
  virtual bool OnHelpInfo(const HelpInfo& info);
  virtual const MessageMap* GetMessageMap() const { return nullptr; }

  void OnControlNotify(const Notification& notification) override;

  // Creates the controls from the template, as a child of `parent` at
  // `origin` (pixels) or as a top-level window (parent nullptr). Used by
  // DoModal and by the property sheet for its pages.
  void Create(Window* parent, int originX, int originY);
  // Destroys the controls.
  void DestroyControls();
  // The first enabled, visible control that takes the focus, or nullptr.
  Control* FirstFocusControl() const;

 private:
  const DialogTemplate* template_;
  Window* owner_;
  std::vector<std::unique_ptr<Control>> controls_;
  bool created_ = false;
  bool running_ = false;
  bool ended_ = false;
  int result_ = 0;
};

}  // namespace platform::ui
