/*
 * Runs the Fonts property page. Each activation refills the format list, the system TrueType
 * families and the printer's resident fonts, and loads the "FontSub" substitution table into
 * table_. Selection changes in the two font lists read and edit that table in memory only. Each
 * leave writes the table back, stores the radio choice and the format, and empties table_. The
 * radio buttons switch the table's controls on or off, and Restore default replaces the stored
 * table with the default and reads it again.
 */
#include "pages/fonts/Fonts.h"

#include <utility>

#include "model/CodeTables.h"
#include "app/DialogOps.h"
#include "app/HelpIds.h"
#include "app/OptionCombo.h"
#include "resources/Dialogs.h"

namespace {

namespace ui = platform::ui;

// Control ids of dialog 107.
constexpr int kFormat = 1120;
constexpr int kDownloadTrueType = 1121;
constexpr int kUseTable = 1122;
constexpr int kSystemFonts = 1123;
constexpr int kReplacements = 1124;
constexpr int kRestoreDefault = 1125;
constexpr int kDownloadManager = 1126;

// Help ids registered on each activation: the dialog number followed by its seven control ids.
constexpr app::HelpId kHelpIds[] = {107, 1120, 1121, 1122, 1123, 1124, 1125, 1126};

}  // namespace

// Delegates to the second constructor with the platform's font-family enumeration as the source.
CFonts::CFonts(app::DriverContext& context) : CFonts(context, platform::gdi::EnumerateFontFamilies) {}

CFonts::CFonts(app::DriverContext& context, FontFamilySource fonts)
    : PropertyPage(resources::Dialog(resources::kFontsPage)), context_(context), fonts_(std::move(fonts)) {}

const ui::MessageMap* CFonts::GetMessageMap() const {
  static const ui::MessageMap map = ui::MakeMessageMap<CFonts>({
      {kFormat, ui::Notify::CloseUp, &CFonts::OnFormatClosed},
      {kDownloadTrueType, ui::Notify::Clicked, &CFonts::OnDownloadTrueType},
      {kUseTable, ui::Notify::Clicked, &CFonts::OnUseTable},
      {kSystemFonts, ui::Notify::SelChange, &CFonts::OnSystemFontChanged},
      {kReplacements, ui::Notify::SelChange, &CFonts::OnReplacementChanged},
      {kRestoreDefault, ui::Notify::Clicked, &CFonts::OnRestoreDefault},
      {kDownloadManager, ui::Notify::Clicked, &CFonts::OnDownloadManager},
  });
  return &map;
}

std::string CFonts::PrinterName() const { return context_.record.GetText("printerName"); }

void CFonts::EnableTable(bool enable) {
  for (int id : {kSystemFonts, kReplacements, kRestoreDefault})
    if (ui::Control* c = GetDlgItem(id)) c->EnableWindow(enable);
}

bool CFonts::OnSetActive() {
  app::RegisterHelpIds(*this, kHelpIds);
  ui::Control& format = *GetDlgItem(kFormat);
  ui::Control& systemFonts = *GetDlgItem(kSystemFonts);
  ui::Control& replacements = *GetDlgItem(kReplacements);
  // OnSetActive runs on every activation, so all three lists are emptied first; otherwise their
  // items would pile up.
  format.ResetContent();
  replacements.ResetContent();
  systemFonts.ResetContent();
  // The format list is filled from the format table with the record's current code preselected.
  app::OptionCombo(format).FillFromTable(model::FontFormatTable,
                                         static_cast<std::int32_t>(context_.record.GetInt("fontDownloadFormat")));

  const bool useTable = context_.record.GetInt("useFontSubstitution") != 0;
  // Exactly one of the two radio buttons ends up checked, and the table controls follow that
  // choice.
  CheckRadioButton(kDownloadTrueType, kUseTable, useTable ? kUseTable : kDownloadTrueType);
  EnableTable(useTable);
  if (ui::Control* c = GetDlgItem(kDownloadManager)) c->EnableWindow(true);

  // A page built with an empty source lists no system fonts.
  if (fonts_) {
    // A family name can come back more than once from the enumeration; FindStringExact keeps one
    // item per name, and families that are not TrueType are skipped.
    for (const platform::gdi::FontFamily& family : fonts_())
      if (family.trueType && systemFonts.FindStringExact(-1, family.name) == ui::kListError)
        systemFonts.AddString(family.name);
  }

  // The loadable-font text is added before the printer's resident fonts, and resident names
  // already in the list are not added again.
  replacements.AddString(model::kLoadableFontText);
  std::vector<std::string> resident;
  model::ReadResidentFonts(PrinterName(), resident);
  for (const std::string& name : resident)
    if (replacements.FindStringExact(-1, name) == ui::kListError) replacements.AddString(name);

  // The table must be read before the selections are set, because SelectReplacement looks up the
  // selected system font in table_.
  ReadTable();
  systemFonts.SetCurSel(0);
  replacements.SetCurSel(0);
  SelectReplacement();
  return PropertyPage::OnSetActive();
}

void CFonts::ReadTable() {
  const std::string printer = PrinterName();
  table_.Clear();
  // A successful read ends here. Otherwise the default table is copied under the printer and read
  // again, and a second failure leaves table_ empty rather than partly filled.
  if (model::ReadFontSubstitution(printer, table_)) return;
  model::CopyDefaultFontSubstitution(printer);
  if (!model::ReadFontSubstitution(printer, table_)) table_.Clear();
}

bool CFonts::OnKillActive() {
  model::WriteFontSubstitution(PrinterName(), table_);
  // Only a return of 1 counts as checked; any other state stores 0.
  context_.record.SetInt("useFontSubstitution", IsDlgButtonChecked(kUseTable) == 1 ? 1 : 0);
  // The items of the format list are in table order, so a position is a code.
  int position = GetDlgItem(kFormat)->GetCurSel();
  // With no selection the position is -1, and the stored format stays as it was.
  if (position >= 0) context_.record.SetInt("fontDownloadFormat", position);
  // The table is cleared after writing, so the next activation starts again from storage.
  table_.Clear();
  return PropertyPage::OnKillActive();
}

void CFonts::SelectReplacement() {
  ui::Control& systemFonts = *GetDlgItem(kSystemFonts);
  ui::Control& replacements = *GetDlgItem(kReplacements);
  int selected = systemFonts.GetCurSel();
  // With no system font selected, the replacement list is left as it is.
  if (selected < 0) return;
  const std::string* replacement = table_.Find(systemFonts.GetItemText(selected));
  // A family with no entry in the table shows the first replacement item.
  if (!replacement) {
    replacements.SetCurSel(0);
    return;
  }
  // No entry is selected when the printer no longer holds the replacement.
  replacements.SetCurSel(replacements.FindStringExact(-1, *replacement));
}

void CFonts::OnFormatClosed() {
  std::int32_t code = app::OptionCombo(*GetDlgItem(kFormat)).SelectedCode();
  // A negative code means no choice and leaves the record unchanged.
  if (code >= 0) context_.record.SetInt("fontDownloadFormat", code);
}

void CFonts::OnDownloadTrueType() {
  EnableTable(false);
  context_.record.SetInt("useFontSubstitution", 0);
}

void CFonts::OnUseTable() {
  EnableTable(true);
  context_.record.SetInt("useFontSubstitution", 1);
}

void CFonts::OnSystemFontChanged() { SelectReplacement(); }

void CFonts::OnReplacementChanged() {
  ui::Control& systemFonts = *GetDlgItem(kSystemFonts);
  ui::Control& replacements = *GetDlgItem(kReplacements);
  int system = systemFonts.GetCurSel();
  int replacement = replacements.GetCurSel();
  // Both lists need a selection; only table_ changes here, and storage is written when the page is
  // left.
  if (system < 0 || replacement < 0) return;
  table_.Set(systemFonts.GetItemText(system), replacements.GetItemText(replacement));
}

void CFonts::OnRestoreDefault() {
  // The stored table is overwritten with the default before it is read back, so edits made on the
  // page so far are lost.
  model::CopyDefaultFontSubstitution(PrinterName());
  // Both lists go back to their first items before the lookup below.
  GetDlgItem(kSystemFonts)->SetCurSel(0);
  GetDlgItem(kReplacements)->SetCurSel(0);
  // A table that cannot be read back keeps the one in memory.
  model::ReadFontSubstitution(PrinterName(), table_);
  SelectReplacement();
}

void CFonts::OnDownloadManager() { app::LaunchDownloadManager(" 2"); }
