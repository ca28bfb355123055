// The Overlay page (dialog 106): five form-overlay rows (all pages, first
// page, even pages, odd pages, and a complex overlay with its first page and
// cycle length), each an 8.3 file name on a printer storage device; and the
// watermark: a predefined text or a stored profile, optionally on the first
// page only, with buttons to add, edit and delete watermarks through the
// watermark editor. Overlays need the printer's hard disk (optionalDisk).
//
// Device, check box and watermark choices go into the record at once; the
// file names and the two numbers are checked and written when an edit loses
// the focus and again when the page is left, which it refuses while one of
// the fields the user can edit holds a wrong value.
#pragma once

#include "app/DriverContext.h"
#include "pages/DriverWindow.h"

class COverlay : public pages::DriverPage {
 public:
  explicit COverlay(app::DriverContext& context);

  bool OnInitDialog() override;
  // Refills every control from the record and reloads the chosen watermark.
  bool OnSetActive() override;
  // Checks and writes the overlay rows and numbers; false keeps the page.
  bool OnKillActive() override;
  const platform::ui::MessageMap* GetMessageMap() const override;

 private:
  void FillPage();
  void FillWatermarkGroup();
  void SyncWatermark();
  void SelectWatermarkByName();

  void OnRowClicked(const platform::ui::Notification& notification);
  void OnDeviceClosed(const platform::ui::Notification& notification);
  void OnFileKillFocus(const platform::ui::Notification& notification);
  void OnNumberChanged(const platform::ui::Notification& notification);
  void OnNumberKillFocus(const platform::ui::Notification& notification);
  void OnWatermarkChosen();
  void OnFirstPageOnly();
  void OnEdit();
  void OnAdd();
  void OnDelete();
  void OnDownloadManager();

  // Runs the watermark editor in `mode` (1 add, 2 edit); the block is put
  // back when it is not saved. True when it was saved.
  bool RunEditor(int mode);
  // Leave check of row `index` (page order); false (after the message) when
  // its name is not 8.3.
  bool LeaveRow(int index);
  // Leave check of 1075 or 1077; false (after the message) when out of range.
  bool LeaveNumber(int edit);
  // The number in 1075 or 1077 when it is one of 1 .. 99; then it is also
  // written to the record (overlayFirst or overlayCycle).
  bool TakeNumber(int edit);
  // The 8.3 message under the program's title, then the focus on `edit`.
  void ShowFileNameMessage(int edit);
  // Moves the focus back to a field that failed its check.
  void FocusBack(int id);
  bool Disk() const;

  SettingsRecord& record_;

  // When the page checks its fields. A field that loses the focus is checked
  // unless the focus goes to the sheet (its OK, Cancel or tabs, or a window
  // without an id: the page's leave check follows, one message and not two)
  // or the page itself is moving the focus back to a field that failed (two
  // wrong fields would otherwise pull the focus back and forth for ever). A
  // failed check shows its message and gives the field the focus back; when
  // the leave check has just shown that message, the field only gets the
  // focus back. Typed numbers are checked on every change, except while the
  // page fills its controls and while a typing message is on screen.
  struct FieldChecks {
    bool filling = true;             // the page writes its controls: nothing is typed
    bool refocusing = false;         // the focus is moving back to a failing field
    bool typingMessageOpen = false;  // the range message of a typed number is on screen
    bool fileShown = false;          // the leave check showed the 8.3 message
    bool firstShown = false;         // the leave check showed the range message of 1075
    bool cycleShown = false;         // the same for 1077

    // Whether a field that loses the focus to `otherId` is checked now.
    bool ChecksLeaving(int otherId) const;
    // The "leave check showed it" mark of 1075 or 1077.
    bool& Shown(int numberEdit);
  } checks_;
};
