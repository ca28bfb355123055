// UTF-16 texts of the Windows API: paths and command lines come in as UTF-8,
// record texts as Windows-1252; the wide calls take UTF-16. Only the Windows
// build has this file's implementation (WideWin32.cpp).
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace platform::text {

std::wstring Utf8ToWide(std::string_view utf8);
std::string WideToUtf8(std::wstring_view wide);
std::wstring Cp1252ToWide(std::string_view cp1252);
// False when a character has no Windows-1252 code.
bool WideToCp1252(std::wstring_view wide, std::string& cp1252);
// One command line from arguments, quoted so that the program's start-up
// code splits it back into exactly these arguments.
std::wstring QuoteCommandLine(const std::vector<std::wstring>& args);
// The text of a Windows error number (GetLastError, WSAGetLastError), one line.
std::string SystemErrorText(unsigned long error);

}  // namespace platform::text
