// The Fonts page (dialog 107): how the driver treats TrueType fonts. Either
// they are sent in one of three download formats, or the printer's font
// substitution table replaces each system TrueType family by a font the
// printer holds (or by a download as a loadable font). The page edits the
// record's fontDownloadFormat and useFontSubstitution and the printer's
// "FontSub" table, which it keeps in memory while it is shown and writes on
// every leave. A button starts the maker's download program.
#pragma once

#include <functional>
#include <vector>

#include "app/DriverContext.h"
#include "model/FontSubstitutionTable.h"
#include "platform/gdi/Font.h"
#include "platform/ui/PropertySheet.h"

class CFonts : public platform::ui::PropertyPage {
 public:
  // The font families of the screen; the page lists the TrueType ones.
  using FontFamilySource = std::function<std::vector<platform::gdi::FontFamily>()>;

  // Lists the families that font enumeration finds.
  explicit CFonts(app::DriverContext& context);
  // Lists the families `fonts` gives (a fixed set for tests).
  CFonts(app::DriverContext& context, FontFamilySource fonts);

  // Show: lists, radio buttons, the table read from "FontSub" (copied from
  // "DfltFontSub" first when missing).
  bool OnSetActive() override;
  // Save: "FontSub" written, the two record fields taken from the controls.
  bool OnKillActive() override;
  const platform::ui::MessageMap* GetMessageMap() const override;

 private:
  void OnFormatClosed();
  void OnDownloadTrueType();
  void OnUseTable();
  void OnSystemFontChanged();
  void OnReplacementChanged();
  void OnRestoreDefault();
  void OnDownloadManager();

  // Enables or disables the table's controls (1123, 1124, 1125).
  void EnableTable(bool enable);
  // Selects in 1124 the replacement of the system font selected in 1123.
  void SelectReplacement();
  // Reads "FontSub" as the page's table; empty when it cannot be read.
  void ReadTable();
  std::string PrinterName() const;

  app::DriverContext& context_;
  FontFamilySource fonts_;
  model::FontSubstitutionTable table_;  // the table while the page is shown
};
