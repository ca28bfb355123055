/*
 * Builds an open-file request from the caller's extension, a bar-separated filter turned into
 * NUL-separated pairs and an optional start folder, then returns the chosen path, or an empty
 * string when the dialog reports no choice.
 */
#include "app/BrowseForFile.h"

#include "platform/shell/Shell.h"
#include "platform/ui/Ui.h"

namespace app {

std::string ColorFolder() {
  std::string system = platform::shell::SystemDirectory();
  return system.empty() ? std::string() : system + "/color/HALVOR-KVX";
}

std::string BrowseForFile(std::string_view defaultExt, std::string_view filter, bool startInColorFolder,
                          platform::ui::Window* owner) {
  platform::ui::OpenFileRequest request;
  request.owner = owner;
  request.defaultExt = defaultExt;
  // "a|b||" -> "a\0b\0": the pairs end at the first empty part.
  std::string_view rest = filter;
  // Example: "Text|*.txt||" yields "Text\0*.txt\0" and stops at the empty part after the third
  // bar; a filter without trailing bars ends when find returns npos.
  while (!rest.empty()) {
    std::size_t bar = rest.find('|');
    std::string_view part = rest.substr(0, bar);
    if (part.empty()) break;
    request.filter.append(part).push_back('\0');
    if (bar == std::string_view::npos) break;
    rest.remove_prefix(bar + 1);
  }
  if (startInColorFolder) {
    std::string system = platform::shell::SystemDirectory();
    if (!system.empty()) {
      std::string folder = ColorFolder();
      request.initialDir = platform::shell::FolderExists(folder) ? folder : system + "/color";
    }
  }
  std::string path;
  if (!platform::ui::GetOpenFileName(request, path)) return {};
  return path;
}

}  // namespace app
