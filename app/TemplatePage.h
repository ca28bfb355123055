// A property page shown from its dialog template, without behaviour of its
// own yet: its controls show what the template gives them, and F1 on any of
// them opens its topic (every control with an id gets it as context id).
#pragma once

#include "platform/ui/PropertySheet.h"

namespace app {

class CTemplatePage : public platform::ui::PropertyPage {
 public:
  // `resourceId` is one of the page ids of resources/Dialogs.h.
  explicit CTemplatePage(int resourceId);
  bool OnInitDialog() override;
};

}  // namespace app
