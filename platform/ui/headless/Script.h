// The UI script language: parsing. One command per line; blank lines and
// lines starting with '#' are ignored. Words, decimal numbers, "texts" (UTF-8
// in the file, with \" and \\ escapes, held here as Windows-1252) and #N
// positions. The shape of every command is checked before anything runs.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace platform::ui::headless {

struct ScriptArg {
  enum class Kind { Word, Number, Text, Index };
  Kind kind = Kind::Word;
  std::string text;  // Word: the word; Text: Windows-1252 bytes
  long number = 0;   // Number, Index
};

struct ScriptCommand {
  int line = 0;                // 1-based line in the file
  std::vector<ScriptArg> args; // args[0] is the command word
  const std::string& Verb() const { return args[0].text; }
};

struct Script {
  std::vector<ScriptCommand> commands;
  int lineCount = 0;  // lines in the file
};

struct ScriptError {
  int line = 0;
  std::string expected;
  std::string seen;
};

// Parses the whole text. False and the first error when a line is not a
// command of the language.
bool ParseScript(std::string_view text, Script& script, ScriptError& error);

// "script:LINE: expected ...; saw ..."
std::string FormatScriptError(const ScriptError& error);

// A Windows-1252 text quoted for messages (UTF-8, with \" and \\ escapes).
std::string Quote(std::string_view cp1252);

}  // namespace platform::ui::headless
