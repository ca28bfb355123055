// Starting programs and finding our own: what the pages need of the shell.
//
// A command line is one Windows-1252 text as the registry holds it (an App
// Paths value with arguments appended). It is split into arguments the way
// Windows splits a command line, and the program is started directly, never
// through a shell, so no character of the line has a meaning beyond those
// splitting rules. The started program runs on its own; nobody waits for it.
// Portable interface: no system types appear here.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace platform::shell {

// Splits a command line into arguments as Windows does:
//  - the program name runs to the first blank or tab, or, when it starts
//    with a double quote, to the next double quote (backslashes are plain
//    characters in it);
//  - the other arguments are separated by blanks and tabs; double quotes
//    group text with blanks and are dropped; 2n backslashes before a quote
//    give n backslashes and the quote groups, 2n+1 give n backslashes and a
//    literal quote; backslashes before anything else stay as they are;
//  - inside quotes, two quotes in a row give one literal quote.
// An empty or blank line gives no arguments.
std::vector<std::string> SplitCommandLine(std::string_view commandLine);

// Starts `args[0]` with the arguments `args` (Windows-1252; converted to
// UTF-8 for the system). A program name without a slash is looked up in the
// PATH. True when the program was started; false with `error` (UTF-8, for
// people) when it could not be: no arguments, no such program, not
// executable, or the system refused.
bool StartProgram(const std::vector<std::string>& args, std::string& error);

// SplitCommandLine, then StartProgram.
bool StartCommandLine(std::string_view commandLine, std::string& error);

// The file name of the program called `name` on this system: the name
// itself on POSIX, "NAME.exe" on Windows.
std::string ProgramFile(std::string_view name);

// The absolute path of the running program (UTF-8), or "" when unknown.
std::string OwnExecutablePath();

// Our stand-in for the platform's system directory, a folder of ours under
// the user's data directory: ${XDG_DATA_HOME:-$HOME/.local/share}/psdlg, as
// Windows-1252 text with "/" separators. "" when neither variable is set (or
// the path is not Windows-1252 text). The folder need not exist.
std::string SystemDirectory();

// True when `path` (Windows-1252) names an existing folder.
bool FolderExists(std::string_view path);

}  // namespace platform::shell
