/*
 * Runs psdlg once: the settings record comes in over the driver link, a copy is kept, the PPD
 * named by driverFilePath is loaded into the shared context, the sheet runs modally, and its
 * result picks the reply. The database stays in context_ from RunSheet until the destructor, so
 * the pages can use it for the whole sheet. The help handlers turn the focused control into a
 * topic before OpenTopic.
 */
#include "psdlg/DriverApp.h"

#include <filesystem>

#include "psdlg/DriverSheet.h"
#include "app/HelpIds.h"
#include "model/PpdPath.h"
#include "link/DriverLink.h"
#include "platform/shell/Shell.h"
#include "platform/shell/StartupTrace.h"
#include "platform/text/Cp1252.h"
#include "platform/ui/PropertySheet.h"
#include "ppd/PpdImage.h"

namespace ui = platform::ui;

#ifndef PSDLG_DATA_FROM_BIN
#define PSDLG_DATA_FROM_BIN "../share/psdlg"
#endif

std::string CDriverApp::HelpFilePathFor(const std::string& ownPath) {
  if (ownPath.empty()) return "psdlg.html";
  std::filesystem::path path(ownPath);
  path.replace_extension(".html");
  std::error_code ec;
  // The error_code overloads make a path that cannot be checked count as missing instead of
  // throwing.
  if (!std::filesystem::exists(path, ec)) {
    std::filesystem::path installed =
        (path.parent_path() / PSDLG_DATA_FROM_BIN / path.filename()).lexically_normal();
    if (std::filesystem::exists(installed, ec)) path = installed;
  }
  std::string cp1252;
  // A path Windows-1252 cannot hold is returned as UTF-8.
  if (!platform::text::Utf8ToCp1252(path.string(), cp1252)) return path.string();
  return cp1252;
}

CDriverApp::CDriverApp() { SetHelpFile(HelpFilePathFor(platform::shell::OwnExecutablePath())); }

CDriverApp::~CDriverApp() {
  // The context holds the database as const, so it is cast back for Free; the null afterwards
  // leaves no dangling pointer.
  if (context_.database) ppd::PpdImage::Free(const_cast<ppd::PpdDatabase*>(context_.database));
  context_.database = nullptr;
}

bool CDriverApp::InitInstance() {
  // (The 3-D controls and the control container need no switching on here.)
  if (!DriverLink::ReceiveSettings(ownerWindow_, context_.record)) return false;  // nothing shown, nothing sent
  // Copied before the sheet edits context_.record, so received_ keeps the values as they arrived.
  received_ = context_.record;
  platform::shell::TraceMark("record received");
  const int result = RunSheet();
  platform::shell::TraceMark("sheet closed");
  switch (result) {
    case ui::kIdOk:
      DriverLink::ReplyOk(context_.record);
      break;
    case ui::kIdCancel:
      DriverLink::ReplyCancel();
      break;
    default:
      // No PPD database, or the sheet was ended by the quit message of a
      // driver disconnect: no reply.
      break;
  }
  return false;
}

int CDriverApp::RunSheet() {
  std::string path = model::PpdPathFor(context_.record.GetText("driverFilePath"));
  // Returning 0 falls into InitInstance's default case, so no reply is sent.
  if (path.empty()) return 0;
  const ppd::PpdDatabase* database = ppd::PpdCache::Load(platform::text::Cp1252ToUtf8(path).c_str());
  if (!database) return 0;
  context_.database = database;
  platform::shell::TraceMark("PPD loaded");

  CDriverSheet sheet(context_, nullptr);  // the driver's window belongs to another process
  // Taken from the PPD, replacing whatever value the driver sent, before DoModal shows any page.
  context_.record.SetInt("colorDevice", database->colorDevice != 0 ? 1 : 0);
  platform::shell::TraceMark("sheet built");
  return sheet.DoModal();
}

void CDriverApp::OpenTopic(std::uint32_t topic) { app::OpenHelpTopic(topic); }

void CDriverApp::OnHelp() {
  ui::Window* focus = ui::GetFocus();
  if (!focus) return;
  const int id = focus->GetDlgCtrlID();
  // A window without a control id gets no help at all.
  if (id == 0) return;
  std::uint32_t topic = 0;
  if (id == ui::kIdHelp) {
    // The sheet's Help button: the topic of the current page.
    auto* sheet = dynamic_cast<ui::PropertySheet*>(focus->GetParent());
    ui::PropertyPage* page = sheet ? sheet->GetActivePage() : nullptr;
    topic = page ? page->GetContextHelpId() : 0;
  } else if (id == ui::kIdOk) {
    topic = 1;
  } else if (id == ui::kIdCancel) {
    WinHelp(0, ui::HelpCommand::Contents);
    return;
  } else {
    topic = focus->GetContextHelpId();
    if (topic == 0) {
      // A window without its own topic (the edit inside a combo box) takes
      // its parent's.
      ui::Window* parent = focus->GetParent();
      if (!parent) {
        WinHelp(0, ui::HelpCommand::Contents);
        return;
      }
      // The parent's control id serves as the topic, so the edit inside a combo box opens the
      // combo box's topic.
      topic = static_cast<std::uint32_t>(parent->GetDlgCtrlID());
    }
  }
  OpenTopic(topic);
}

bool CDriverApp::OnHelpInfo(ui::Dialog& dialog, const ui::HelpInfo& info) {
  return app::DialogHelpInfo(dialog, info);
}
