// The Layout page (dialog 103): orientation, duplex mode, pages per sheet
// (with booklet printing), page borders, stapling and offset stacking, and a
// preview picture of the combination. Every change goes straight into the
// working record; the page has no leave step of its own. Which choices it
// offers depends on the PPD (AdvStaple, Duplex, Optionalduplexer and the
// constraints against Duplex) and on the record's stacker and duplexer flags.
#pragma once

#include <string>

#include "model/CodeTables.h"
#include "app/DriverContext.h"
#include "pages/DriverWindow.h"

class CLayout : public pages::DriverPage {
 public:
  explicit CLayout(app::DriverContext& context);

  bool OnInitDialog() override;
  // Rebuilds the whole page from the record and the PPD.
  bool OnSetActive() override;
  const platform::ui::MessageMap* GetMessageMap() const override;

 private:
  void OnPortrait();
  void OnLandscape();
  void OnRotatedLandscape();
  void OnSimplex();
  void OnLongEdge();
  void OnShortEdge();
  void OnPagesPerSheetClosed();
  void OnBordersClicked();
  void OnStapleClosed();
  void OnOffsetStackingClicked();

  // The text shown for the option of `feature` whose code is `code`
  // (model/OptionCodes.h): its translation, else its keyword. No match
  // leaves `text` empty. Always true.
  bool CurrentOptionText(const char* feature, const model::CodeTable& table, int code, std::string& text) const;
  // One-sided printing forced: simplex, the two-sided buttons disabled, no booklet.
  void ForceSimplex();
  // Removes "Heft" from the pages-per-sheet list; pagesPerSheet follows the selection.
  void RemoveBooklet();
  // Shows the picture for the record's state, centred in the preview frame.
  void UpdatePreview();


};
