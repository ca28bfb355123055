// Opening a web address in the user's browser: the command that the
// registry names for opening HTML files, with the address appended, started
// directly (never through a shell).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace pages {

// The browser command and the appended address share one buffer of this
// many bytes, the terminating NUL included.
inline constexpr std::size_t kBrowserLineBytes = 256;

// The command line that opens `address`: `command`, one space, `address`.
// False (and `line` untouched) when the command is empty or the line and its
// NUL would not fit in kBrowserLineBytes: a cut line would open something
// else than the address, so none is run.
bool BrowserCommandLine(std::string_view command, std::string_view address, std::string& line);

// Reads the default value of HKEY_LOCAL_MACHINE
// "SOFTWARE\CLASSES\htmlfile\shell\open\command" (at most kBrowserLineBytes
// bytes) and starts it with `address` appended. True when the browser was
// started; false, silently, when the key or value is missing or unreadable,
// the line does not fit, or the program could not be started.
bool OpenWebAddress(std::string_view address);

}  // namespace pages
