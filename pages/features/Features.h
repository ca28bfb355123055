// The Features page (dialog 105, "Funktionen"): the printer resolution, the
// quick colour configuration (a named colour set), and the buttons that open
// the graphics, colour, PostScript and document options dialogs. Each list
// choice goes into the working record when the list closes; the page has no
// leave step. On a monochrome device the colour-set controls are hidden.
#pragma once

#include <string>

#include "app/DriverContext.h"
#include "pages/DriverWindow.h"

class CFeatures : public pages::DriverPage {
 public:
  explicit CFeatures(app::DriverContext& context);

  bool OnInitDialog() override;
  // Rebuilds both lists from the PPD and the record.
  bool OnSetActive() override;
  const platform::ui::MessageMap* GetMessageMap() const override;

  // The translation of the MiserMode option whose keyword is "True" (toner
  // saver on) or "False": constraints name options by their translations,
  // which a German PPD gives as "Ein"/"Aus". The keyword itself when the PPD
  // has no such option or no translation for it.
  static std::string TonerSaverOptionText(const ppd::PpdDatabase* database, bool on);

 private:
  void FillPage();
  void OnResolutionClosed();
  void OnColorSetClosed();
  void OnGraphicsOptions();
  void OnColorOptions();
  void OnPostScriptOptions();
  void OnDocumentOptions();


};
