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
#include "platform/ui/PropertySheet.h"

class COverlay : public platform::ui::PropertyPage {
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
  // The 8.3 message under the program's title, then the focus on `edit`.
  void ShowFileNameMessage(int edit);
  // Moves the focus back to a field that failed its check.
  void FocusBack(int id);
  bool& MessageShown(int numberEdit);
  bool Disk() const;
  void Enable(int id, bool enable);

  app::DriverContext& context_;
  SettingsRecord& record_;
  bool filling_ = true;              // number checks on typing are off while the page fills its controls
  bool fileMessageShown_ = false;    // the leave check showed the 8.3 message
  bool firstMessageShown_ = false;   // the leave check showed the range message of 1075
  bool cycleMessageShown_ = false;   // the same for 1077
  bool inRangeMessage_ = false;      // a typing range message is on screen
  bool refocusing_ = false;          // the focus is being moved back to a failing field
};
