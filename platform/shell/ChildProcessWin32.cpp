// Child processes on Windows: CreateProcess with an environment block made
// from ours plus the extra entries, waited for with WaitForSingleObject. The
// process handle is kept in a table by process id, since the portable object
// holds only the id.
#include <windows.h>

#include <map>
#include <mutex>

#include "platform/shell/ChildProcess.h"
#include "platform/text/Wide.h"

namespace platform::shell {
namespace {

// The lock and the table are function-local statics, so they are built on first use; every read or
// change of the table takes this lock.
std::mutex& HandlesLock() {
  static std::mutex lock;
  return lock;
}
// Maps a child's process id to its open process handle: Start adds the entry, and Forget closes
// the handle and drops the entry.
std::map<int, HANDLE>& Handles() {
  static std::map<int, HANDLE> handles;
  return handles;
}
// Null for a pid with no entry. The lock is released before the caller uses the handle, so a
// Forget of the same pid in the meantime would close it underneath the caller.
HANDLE HandleOf(int pid) {
  std::lock_guard<std::mutex> lock(HandlesLock());
  auto it = Handles().find(pid);
  return it == Handles().end() ? nullptr : it->second;
}
// An unknown pid is a no-op, so forgetting the same pid twice closes its handle only once.
void Forget(int pid) {
  std::lock_guard<std::mutex> lock(HandlesLock());
  auto it = Handles().find(pid);
  if (it == Handles().end()) return;
  ::CloseHandle(it->second);
  Handles().erase(it);
}

// Environment names compare without regard to case on Windows.
bool SameName(std::wstring_view entry, const std::wstring& name) {
  // The entry must be longer than the name and have '=' right after it. So "PATH" matches
  // "Path=C:\x" but not "PATHEXT=.COM", and an entry shorter than the name is never read past its
  // end.
  return entry.size() > name.size() && entry[name.size()] == L'=' &&
         ::CompareStringOrdinal(entry.data(), static_cast<int>(name.size()), name.data(),
                                static_cast<int>(name.size()), TRUE) == CSTR_EQUAL;
}

// With neither file given, nothing is inherited. With either one, all three standard handles are
// set, and the one not redirected falls back to our own. Inheritance is turned on so the
// redirected file reaches the child. An empty application passes null, so the system takes the
// program from the command line's first token and searches for it.
bool Launch(const std::wstring& application, std::wstring line, wchar_t* environment, HANDLE stdoutFile,
            PROCESS_INFORMATION& process, std::string& error, HANDLE stderrFile = nullptr) {
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  BOOL inherit = FALSE;
  if (stdoutFile || stderrFile) {
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = ::GetStdHandle(STD_INPUT_HANDLE);
    startup.hStdOutput = stdoutFile ? stdoutFile : ::GetStdHandle(STD_OUTPUT_HANDLE);
    startup.hStdError = stderrFile ? stderrFile : ::GetStdHandle(STD_ERROR_HANDLE);
    inherit = TRUE;
  }
  // CREATE_UNICODE_ENVIRONMENT is needed because the block is made of wide characters.
  if (!::CreateProcessW(application.empty() ? nullptr : application.c_str(), line.data(), nullptr, nullptr, inherit,
                        environment ? CREATE_UNICODE_ENVIRONMENT : 0, environment, nullptr, &startup, &process)) {
    // The message names the application, or the whole command line when no application was given.
    error = "cannot start " + text::WideToUtf8(application.empty() ? line : application) + ": " +
            text::SystemErrorText(::GetLastError());
    return false;
  }
  ::CloseHandle(process.hThread);
  return true;
}

}  // namespace

// Kills the child and waits without limit, so its handle is closed and its table entry dropped
// before the object goes away.
ChildProcess::~ChildProcess() {
  if (pid_ > 0) {
    Kill();
    int status = 0;
    Wait(-1, status);
  }
}

bool ChildProcess::Start(const std::string& path, const std::vector<std::pair<std::string, std::string>>& environment,
                         std::string& error) {
  std::vector<std::pair<std::wstring, std::wstring>> extra;
  for (const auto& [name, value] : environment) extra.emplace_back(text::Utf8ToWide(name), text::Utf8ToWide(value));
  std::wstring block;
  if (wchar_t* inherited = ::GetEnvironmentStringsW()) {
    for (const wchar_t* e = inherited; *e; e += wcslen(e) + 1) {
      std::wstring_view entry(e);
      bool replaced = false;
      // An inherited entry is dropped when any extra name matches it, so the extra value replaces
      // it rather than appearing twice.
      for (const auto& [name, value] : extra) replaced = replaced || SameName(entry, name);
      if (!replaced) block.append(entry).push_back(L'\0');
    }
    ::FreeEnvironmentStringsW(inherited);
  }
  // Each entry ends in a NUL, and the extra NUL below ends the block. For example, an extra
  // ("FOO", "1") ends the block with "FOO=1\0\0".
  for (const auto& [name, value] : extra) block.append(name).append(L"=").append(value).push_back(L'\0');
  block.push_back(L'\0');
  const std::wstring application = text::Utf8ToWide(path);
  PROCESS_INFORMATION process{};
  // The command line holds only the quoted path, with no arguments.
  if (!Launch(application, text::QuoteCommandLine({application}), block.data(), nullptr, process, error))
    return false;
  pid_ = static_cast<int>(process.dwProcessId);
  std::lock_guard<std::mutex> lock(HandlesLock());
  Handles()[pid_] = process.hProcess;
  return true;
}

// Returns false when there is no child, or on a timeout or failed wait. In that case the child
// stays tracked, so Wait can be called again. A negative timeout waits forever, and 0 only polls.
bool ChildProcess::Wait(int timeoutMs, int& exitStatus) {
  if (pid_ <= 0) return false;
  HANDLE h = HandleOf(pid_);
  if (!h) return false;
  if (::WaitForSingleObject(h, timeoutMs < 0 ? INFINITE : static_cast<DWORD>(timeoutMs)) != WAIT_OBJECT_0)
    return false;
  DWORD code = 0;
  ::GetExitCodeProcess(h, &code);
  exitStatus = static_cast<int>(code);
  // After the exit code is read, the handle is closed and pid_ is cleared, so a later Kill or Wait
  // does nothing.
  Forget(pid_);
  pid_ = -1;
  return true;
}

// Terminates the child with exit code 1 but neither waits for it nor forgets it; a later Wait
// collects it.
void ChildProcess::Kill() {
  if (pid_ <= 0) return;
  if (HANDLE h = HandleOf(pid_)) ::TerminateProcess(h, 1);
}

bool IsExecutableFile(const std::string& path) {
  const DWORD attributes = ::GetFileAttributesW(text::Utf8ToWide(path).c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY)) return false;
  DWORD kind = 0;
  // Missing paths and folders are already false; GetBinaryTypeW succeeds only for files it
  // recognises as executables.
  return ::GetBinaryTypeW(text::Utf8ToWide(path).c_str(), &kind) != 0;
}

namespace {

// An inheritable handle of the file at `path`, created or truncated; null
// with `error` set when it cannot be opened.
HANDLE OpenOutputFile(const std::string& path, std::string* error) {
  // The handle is inheritable so that Launch, which turns inheritance on, passes it to the child.
  // CREATE_ALWAYS truncates an existing file, and FILE_SHARE_READ lets others read it while the
  // child writes.
  SECURITY_ATTRIBUTES inheritable{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
  HANDLE file = ::CreateFileW(text::Utf8ToWide(path).c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inheritable,
                              CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file != INVALID_HANDLE_VALUE) return file;
  if (error) *error = "open " + path + ": " + text::SystemErrorText(::GetLastError());
  return nullptr;
}

bool Run(const std::string& program, const std::vector<std::string>& args, const std::string* stdoutPath,
         int* exitCode, std::string* error, const std::string* stderrPath = nullptr) {
  std::string failure;
  std::vector<std::wstring> wide{text::Utf8ToWide(program)};
  for (const std::string& a : args) wide.push_back(text::Utf8ToWide(a));
  HANDLE out = nullptr;
  if (stdoutPath && !(out = OpenOutputFile(*stdoutPath, error))) return false;
  HANDLE err = nullptr;
  // When stderr cannot be opened, the stdout file already opened is closed before returning.
  if (stderrPath && !(err = OpenOutputFile(*stderrPath, error))) {
    if (out) ::CloseHandle(out);
    return false;
  }
  // A name without a folder is looked up the way the system does (the
  // program's folder, the system folders, PATH).
  const bool hasFolder = program.find_first_of("/\\:") != std::string::npos;
  PROCESS_INFORMATION process{};
  const bool started =
      Launch(hasFolder ? wide[0] : std::wstring(), text::QuoteCommandLine(wide), nullptr, out, process, failure, err);
  // The child holds its own inherited copies of these handles, so ours are closed whether or not
  // it started.
  if (out) ::CloseHandle(out);
  if (err) ::CloseHandle(err);
  if (!started) {
    if (error) *error = failure;
    return false;
  }
  ::WaitForSingleObject(process.hProcess, INFINITE);
  DWORD code = 0;
  ::GetExitCodeProcess(process.hProcess, &code);
  ::CloseHandle(process.hProcess);
  // Keeps the low byte as a signed value: code 3 gives 3, 255 gives -1, and 256 gives 0.
  if (exitCode) *exitCode = static_cast<signed char>(code & 0xFF);
  return true;
}

}  // namespace

bool RunProgram(const std::string& program, const std::vector<std::string>& args, int* exitCode, std::string* error) {
  return Run(program, args, nullptr, exitCode, error);
}

bool RunProgramToFile(const std::string& program, const std::vector<std::string>& args,
                      const std::string& stdoutPath, int* exitCode, std::string* error,
                      const std::string& stderrPath) {
  // An empty stderrPath leaves stderr where it is.
  return Run(program, args, &stdoutPath, exitCode, error, stderrPath.empty() ? nullptr : &stderrPath);
}

}  // namespace platform::shell
