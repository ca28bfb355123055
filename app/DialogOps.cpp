#include "app/DialogOps.h"

#include <string>
#include <vector>

#include "platform/registry/Registry.h"
#include "platform/shell/Shell.h"
#include "platform/ui/Ui.h"

namespace app {
namespace {

namespace reg = platform::registry;
namespace ui = platform::ui;

constexpr const char* kDigitsMessage = "Ung\xFCltiger Eintrag, Zeichen sind keine Ziffern";
constexpr const char* kLaunchFailedMessage = "HALVOR-KVX Download Manager kann nicht gestartet werden.";
constexpr const char* kAppPaths = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Paths\\";
constexpr std::uint32_t kMaxCommandBytes = 256;  // the command as read, NUL included

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The default value of an App Paths key; false when it cannot be read.
bool ReadAppPath(const char* program, std::string& command) {
  reg::RegKey key;
  if (key.Open(std::string(kAppPaths) + program, reg::RegAccess::Read) != reg::kRegOk) return false;
  return key.QueryString("", command, kMaxCommandBytes) == reg::kRegOk;
}

}  // namespace

const char* ProgramTitle() { return "psdlg"; }

bool ValidateDigits(std::string_view text, int mode) {
  if (text.empty()) return false;
  bool pointSeen = false;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (IsDigit(c)) continue;
    const bool first = i == 0;
    const bool more = i + 1 < text.size();
    bool accepted;
    if (mode == 1) {
      accepted = first && more && (c == '+' || c == '-');
    } else if (mode == 2) {
      if (first && more && c == '+') {
        accepted = true;
      } else {
        accepted = c == '.' && !pointSeen;
        if (accepted) pointSeen = true;
      }
    } else {
      accepted = true;
    }
    if (!accepted) {
      ui::MessageBox(nullptr, kDigitsMessage, ProgramTitle(), ui::mb::kOk);
      return false;
    }
  }
  return true;
}

bool IsDosFileName(std::string_view text) {
  size_t slash = text.rfind('\\');
  std::string_view base = slash == std::string_view::npos ? text : text.substr(slash + 1);
  size_t dot = text.rfind('.');
  std::string_view extension = dot == std::string_view::npos ? std::string_view() : text.substr(dot + 1);
  return extension.size() <= 3 && base.size() <= extension.size() + 9;
}

bool LaunchDownloadManager(std::string_view argument) {
  std::string command;
  std::string error;
  // A registered program that cannot be started counts as not started: the
  // next one is tried, and in the end the user is told.
  if (ReadAppPath("HKProfDl.exe", command) && platform::shell::StartCommandLine(command + std::string(argument), error))
    return true;
  if (ReadAppPath("KVXProDw.exe", command)) {
    // A path, run without arguments: blanks in it belong to the path unless
    // it is quoted.
    std::vector<std::string> args = platform::shell::SplitCommandLine(command);
    if (!command.empty() && command.front() != '"') args = {command};
    if (!args.empty()) args.resize(1);
    if (platform::shell::StartProgram(args, error)) return true;
  }
  ui::MessageBox(nullptr, kLaunchFailedMessage, "Fehler", ui::mb::kOk | ui::mb::kTaskModal);
  return false;
}

void ShowRangeMessage(int low, int high, ui::Window* owner) {
  const std::string text = "Der Wert ist au\xDF" "erhalb des Bereichs zwischen " + std::to_string(low) + " und " +
                           std::to_string(high);
  ui::MessageBox(owner, text, ProgramTitle(), ui::mb::kOk | ui::mb::kTaskModal);
}

}  // namespace app
