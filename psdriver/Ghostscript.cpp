/*
 * Runs Ghostscript as a child program to turn a PostScript file into an image. Failure to start,
 * or a nonzero exit code, makes the call return false, with the optional error string filled.
 */
#include "psdriver/Ghostscript.h"

#include <vector>

#include "platform/shell/ChildProcess.h"

namespace psdriver {

bool RenderPostScript(const std::string& psFile, const std::string& imageFile, const std::string& device, int dpi,
                      std::string* error) {
  // Ghostscript reads '%' in the output name as a page-number format.
  std::string output;
  // Each '%' is doubled so the name is taken literally: "page%d.png" becomes "page%%d.png".
  for (char c : imageFile) {
    output += c;
    if (c == '%') output += '%';
  }
  int code = 0;
  std::vector<std::string> args = {"-q", "-dSAFER", "-dBATCH", "-dNOPAUSE", "-dNOPROMPT",
                                   "-sDEVICE=" + device, "-r" + std::to_string(dpi),
                                   "-dTextAlphaBits=4", "-dGraphicsAlphaBits=4",
                                   "-sOutputFile=" + output, "--", psFile};
  if (!platform::shell::RunProgram("gs", args, &code, error)) return false;
  // Only a nonzero exit sets the message here. When RunProgram itself fails, its own error text
  // stays.
  if (code != 0) {
    if (error) *error = "Ghostscript failed on '" + psFile + "' (exit " + std::to_string(code) + ")";
    return false;
  }
  return true;
}

}  // namespace psdriver
