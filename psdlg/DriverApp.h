// The application object of psdlg: receives the settings record from the
// driver, loads the printer's PPD, lets the user edit the record in the
// property sheet, and hands the result back. It also answers the help
// command (F1 on a page, the sheet's Help button) and holds the F1 handling
// the sub-dialogs share.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "app/DriverContext.h"
#include "link/SettingsRecord.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/Ui.h"

class CDriverApp : public platform::ui::WinApp {
 public:
  // The help file is the program's own path with the extension ".html".
  CDriverApp();
  // Releases the PPD database.
  ~CDriverApp() override;

  // The whole run: receive the record, load the PPD, show the sheet, reply
  // by its result. Nothing is shown and nothing is sent when no record
  // arrives; without a PPD database nothing is shown and no reply is sent.
  // Always returns false, so that no message loop runs afterwards.
  bool InitInstance();

  // The part of the run after the record arrived: the PPD path from
  // driverFilePath, the PPD database, colorDevice, the sheet run modally.
  // Returns the sheet's result (kIdOk, kIdCancel, kModalQuit), or 0 when the
  // PPD database could not be had (no sheet then).
  int RunSheet();

  // The help file of the program at `ownPath` (UTF-8): the program's path
  // with the extension ".html" when that file exists (the build tree), else
  // the file of that name in the installed data folder, which lies at
  // PSDLG_DATA_FROM_BIN relative to the program's folder. With neither
  // present, the path beside the program. Windows-1252 when it converts.
  static std::string HelpFilePathFor(const std::string& ownPath);

  // The help command: the topic of the control with the focus (the sheet's
  // Help button: the current page; OK: the contents; Cancel: the contents;
  // a control without context id: its parent's id).
  void OnHelp() override;
  // F1 in a sub-dialog: opens the topic of the control with the focus (OK
  // and Cancel: the contents), then runs the dialog's standard F1 handling
  // and returns its result.
  static bool OnHelpInfo(platform::ui::Dialog& dialog, const platform::ui::HelpInfo& info);

  // The record as received (never changed) and the program-wide state the
  // pages work on (working record and PPD database).
  const SettingsRecord& ReceivedRecord() const { return received_; }
  SettingsRecord& WorkingRecord() { return context_.record; }
  app::DriverContext& Context() { return context_; }
  // The driver's window, owner of the property sheet.
  std::uint32_t OwnerWindow() const { return ownerWindow_; }

 private:
  // Opens the contents for a topic of 2 or less, else the context topic.
  void OpenTopic(std::uint32_t topic);

  SettingsRecord received_;
  app::DriverContext context_;
  std::uint32_t ownerWindow_ = 0;
};
