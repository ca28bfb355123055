// The Info page (dialog 120): the driver's product text, the maker's
// picture, two buttons that open the maker's web site and web shop in the
// user's browser, and the button that resets the settings to their defaults.
#pragma once

#include <string>

#include "app/DriverContext.h"
#include "pages/DriverWindow.h"

class CAbout : public pages::DriverPage {
 public:
  explicit CAbout(app::DriverContext& context);

  bool OnInitDialog() override;
  const platform::ui::MessageMap* GetMessageMap() const override;

  // The product text shown in the edit (lines separated by CR LF).
  static std::string ProductText();

 private:
  void OnWebSite();
  void OnWebShop();
  // Resets the settings record to its defaults and restores the default
  // font substitution table.
  void OnReset();
  // Draws an address button: a push-button frame, pressed while the button
  // is held, and its caption in blue, centred on one line.
  void OnDrawAddress(const platform::ui::Notification& notification);
  // Centres the picture above the product text.
  void PlacePicture();

};
