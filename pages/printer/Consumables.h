// The Consumables page (dialog 109): asks the printer over SNMP for its
// supply table each time the page is shown and on "Aktualisieren", and shows
// up to 20 rows in two columns of slots, grouped as input trays, output
// bins, toner and maintenance elements, each with its name, level (number
// and bar) and capacity. It changes nothing in the record but the printer's
// address once that has been found.
#pragma once

#include "app/DriverContext.h"
#include "pages/DriverWindow.h"
#include "pages/printer/PrinterProbe.h"

class CConsumables : public pages::DriverPage {
 public:
  explicit CConsumables(app::DriverContext& context);

  bool OnInitDialog() override;
  // Asks the printer again and fills the page.
  bool OnSetActive() override;
  const platform::ui::MessageMap* GetMessageMap() const override;

 private:
  enum : int {
    kSlots = 20,
  };

  void OnRefreshClicked();
  // Queries the printer (when community and address are known) and fills the page.
  void Refresh();
  // Shows the status list's and the table's contents.
  void FillPage(const std::string& address);

  pages::PrinterProbe probe_;
};
