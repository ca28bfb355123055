// The property sheet: pages in order, tabs captioned from the pages'
// templates, the buttons OK (1), Cancel (2) and Help (9), no Apply button.
//
// A page's controls are created the first time it is shown (OnInitDialog
// runs then), and every time it is shown it gets OnSetActive. Leaving it (a
// tab click, or OK) asks OnKillActive, which may refuse: the page stays.
// OK ends the run with kIdOk once the current page lets go; Cancel ends it
// with kIdCancel; a quit message ends it with kModalQuit.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/Dialog.h"

namespace platform::ui {

class PropertySheet;

// The captions of the sheet's own buttons: texts of the application, which
// hands them to the sheet before it runs.
struct SheetButtonCaptions {
  std::string ok;
  std::string cancel;
  std::string help;
};

class PropertyPage : public Dialog {
 public:
  explicit PropertyPage(const DialogTemplate& dialogTemplate) : Dialog(dialogTemplate) {}

  // The tab caption (from the template).
  std::string Caption() const { return Template().caption ? Template().caption : ""; }
  PropertySheet* Sheet() const { return sheet_; }

  // The page becomes the current one; return value ignored (kept for the
  // pages' habit of returning the base result).
  virtual bool OnSetActive() { return true; }
  // The page is about to be left; false keeps it.
  virtual bool OnKillActive() { return true; }

 private:
  friend class PropertySheet;
  PropertySheet* sheet_ = nullptr;
};

class PropertySheet : public Window {
 public:
  explicit PropertySheet(std::string_view caption, Window* owner = nullptr, int startPage = 0);
  ~PropertySheet() override;

  // Adds a page (not owned) at the end; before DoModal. Pages may be members
  // of a derived sheet (destroyed before this base).
  void AddPage(PropertyPage* page);
  int GetPageCount() const { return static_cast<int>(pages_.size()); }
  PropertyPage* GetPage(int index) const;
  int GetActiveIndex() const { return active_; }
  PropertyPage* GetActivePage() const { return GetPage(active_); }
  // Index of the page with this tab caption, or -1.
  int FindPage(std::string_view caption) const;

  // Makes `index` the current page: the current page must let go
  // (OnKillActive); then the new page is created if needed, shown and told
  // OnSetActive. False when the current page refused or the index is bad.
  bool SetActivePage(int index);

  // Runs the sheet modally: kIdOk, kIdCancel or kModalQuit.
  int DoModal();
  void EndDialog(int result);
  bool IsRunning() const { return running_; }
  bool HasEnded() const { return ended_; }

  // Captions of OK, Cancel and Help; before DoModal (empty until set).
  void SetButtonCaptions(const SheetButtonCaptions& captions) { buttonCaptions_ = captions; }

  // The sheet's own buttons and its tab control.
  Control* GetButton(int id) const;

  // A control of the current page, else one of the sheet's own.
  Control* FindControl(int id) const;

  // Button presses (the same as clicking them): OK asks the current page to
  // be left and ends with kIdOk; Cancel ends with kIdCancel; Help raises the
  // application's help command with the focus on the Help button.
  void OnControlNotify(const Notification& notification) override;

  // The sheet's size follows its largest page.
  Rect PageArea() const { return pageArea_; }

 private:
  void Layout();
  void ShowPage(int index);

  Window* owner_;
  int startPage_;
  std::vector<PropertyPage*> pages_;
  std::vector<std::unique_ptr<Control>> buttons_;  // OK, Cancel, Help, tab control
  SheetButtonCaptions buttonCaptions_;
  Rect pageArea_;
  int active_ = -1;
  bool running_ = false;
  bool ended_ = false;
  int result_ = 0;
};

}  // namespace platform::ui
