// Starting programs on Windows: CreateProcess with a command line quoted so
// that the program's start-up code splits it back into the same arguments;
// the started program is not waited for. Our own path, the system folder.
#include <windows.h>

#include "platform/shell/Shell.h"
#include "platform/text/Wide.h"

namespace platform::shell {

bool StartProgram(const std::vector<std::string>& args, std::string& error) {
  if (args.empty() || args[0].empty()) {
    error = "no program named";
    return false;
  }
  std::vector<std::wstring> wide;
  for (const std::string& a : args) wide.push_back(text::Cp1252ToWide(a));
  std::wstring line = text::QuoteCommandLine(wide);
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  // No handles are inherited: the program gets none of ours.
  if (!::CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process)) {
    error = "cannot start " + text::WideToUtf8(wide[0]) + ": " + text::SystemErrorText(::GetLastError());
    return false;
  }
  ::CloseHandle(process.hThread);
  ::CloseHandle(process.hProcess);
  return true;
}

std::string ProgramFile(std::string_view name) { return std::string(name) + ".exe"; }

std::string OwnExecutablePath() {
  std::wstring buffer(32768, L'\0');
  const DWORD n = ::GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
  if (n == 0 || n >= buffer.size()) return {};
  buffer.resize(n);
  return text::WideToUtf8(buffer);
}

std::string SystemDirectory() {
  wchar_t buffer[MAX_PATH + 1];
  const UINT n = ::GetSystemDirectoryW(buffer, MAX_PATH);
  if (n == 0 || n > MAX_PATH) return {};
  std::string path;
  if (!text::WideToCp1252(std::wstring_view(buffer, n), path)) return {};
  return path;
}

bool FolderExists(std::string_view path) {
  if (path.empty()) return false;
  const DWORD attributes = ::GetFileAttributesW(text::Cp1252ToWide(path).c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

}  // namespace platform::shell
