// Choosing an existing file with the platform's open-file dialog, optionally
// starting in the printer family's colour folder.
#pragma once

#include <string>
#include <string_view>

#include "platform/ui/Window.h"

namespace app {

// The folder where the printer family's colour files live: the system
// directory + "/color/HALVOR-KVX" (our system directory stands in for the
// platform's, see platform::shell::SystemDirectory). "" when the system
// directory is unknown.
std::string ColorFolder();

// Shows the open-file dialog for one existing file. `filter` is written as
// "description|pattern|...||". With `startInColorFolder` it starts in
// ColorFolder() when that folder exists, else in the system directory +
// "/color", and in its own default folder when the system directory is
// unknown. Returns the full path of the chosen file, or "" when the user
// cancels.
std::string BrowseForFile(std::string_view defaultExt, std::string_view filter, bool startInColorFolder,
                          platform::ui::Window* owner);

}  // namespace app
