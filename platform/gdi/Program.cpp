/*
 * Starts an external program without a shell, waits for it, and reports its exit code in the
 * manner of a shell (a signal gives 128 plus its number). RenderPostScript builds a Ghostscript
 * command line for this runner and turns a non-zero exit into a failure with its own text. Both
 * report through the shared SetLastGdiError; a program that starts and ends counts as run whatever
 * its code.
 */
#include "platform/gdi/Program.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/gdi/Printer.h"

extern char** environ;

namespace platform::gdi {

bool RunProgram(const std::string& program, const std::vector<std::string>& args, int* exitCode) {
  std::vector<std::string> words;
  words.push_back(program);
  words.insert(words.end(), args.begin(), args.end());
  std::vector<char*> argv;
  // argv points into `words`, which must stay alive until the spawn has copied them.
  for (std::string& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  // A name containing '/' is used as a path; a bare name is looked up in PATH.
  int rc = program.find('/') != std::string::npos
               ? posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ)
               : posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ);
  if (rc != 0) {
    SetLastGdiError("cannot start '" + program + "': " + std::strerror(rc));
    return false;
  }
  int status = 0;
  // Retried when a signal interrupts the wait; any other error gives up.
  while (waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) {
      SetLastGdiError("waiting for '" + program + "' failed: " + std::strerror(errno));
      return false;
    }
  }
  int code = 0;
  // The cast makes exit status 255 read as -1. A signal maps to 128 plus its number; for example,
  // SIGKILL (9) gives 137.
  if (WIFEXITED(status)) code = static_cast<signed char>(WEXITSTATUS(status));
  else if (WIFSIGNALED(status)) code = 128 + WTERMSIG(status);
  if (exitCode) *exitCode = code;
  return true;
}

bool RenderPostScript(const std::string& psFile, const std::string& imageFile, const std::string& device,
                      int dpi) {
  // Ghostscript reads '%' in the output name as a page-number format.
  std::string output;
  // For example, "page%1.png" becomes "page%%1.png".
  for (char c : imageFile) {
    output += c;
    if (c == '%') output += '%';
  }
  int code = 0;
  // "--" marks the end of the options, so psFile is taken as the input file even if it starts with
  // '-'.
  std::vector<std::string> args = {"-q", "-dSAFER", "-dBATCH", "-dNOPAUSE", "-dNOPROMPT",
                                   "-sDEVICE=" + device, "-r" + std::to_string(dpi),
                                   "-dTextAlphaBits=4", "-dGraphicsAlphaBits=4",
                                   "-sOutputFile=" + output, "--", psFile};
  if (!RunProgram("gs", args, &code)) return false;
  if (code != 0) {
    SetLastGdiError("Ghostscript failed on '" + psFile + "' (exit " + std::to_string(code) + ")");
    return false;
  }
  return true;
}

}  // namespace platform::gdi
