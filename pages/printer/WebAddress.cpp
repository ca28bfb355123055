/*
 * Reads the command the registry names for opening HTML files and starts it with the address
 * appended. BrowserCommandLine builds and bounds-checks the line that OpenWebAddress runs.
 */
#include "pages/printer/WebAddress.h"

#include "platform/registry/Registry.h"
#include "platform/shell/Shell.h"

namespace pages {
namespace {

namespace reg = platform::registry;

constexpr const char* kHtmlOpenCommandKey = "SOFTWARE\\CLASSES\\htmlfile\\shell\\open\\command";

}  // namespace

bool BrowserCommandLine(std::string_view command, std::string_view address, std::string& line) {
  if (command.empty()) return false;
  // A 200-byte command and a 54-byte address need 200 + 1 + 54 + 1 = 256 bytes and fit; one byte
  // more is refused rather than cut.
  if (command.size() + 1 + address.size() + 1 > kBrowserLineBytes) return false;
  line.assign(command).append(" ").append(address);
  return true;
}

bool OpenWebAddress(std::string_view address) {
  reg::RegKey key;
  if (key.Open(kHtmlOpenCommandKey, reg::RegAccess::Read) != reg::kRegOk) return false;
  std::string command;
  // The empty name reads the key's default value.
  if (key.QueryString("", command, kBrowserLineBytes) != reg::kRegOk) return false;
  key.Close();
  std::string line;
  if (!BrowserCommandLine(command, address, line)) return false;
  std::string error;
  return platform::shell::StartCommandLine(line, error);
}

}  // namespace pages
