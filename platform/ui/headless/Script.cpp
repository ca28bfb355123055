/*
 * Parses a UI script into commands and checks the shape of each before anything runs. ParseScript
 * walks the text line by line, skipping blank and '#' lines; Tokenize splits each line into words,
 * numbers, #positions and quoted texts, converting texts from UTF-8 to Windows-1252. The command
 * word then picks a pattern, from Shapes() or from CheckExpect for "expect", and MatchShape tests
 * the remaining arguments against it with MatchPart. Parsing stops at the first fault, which is
 * left in ScriptError as line, expected and seen; DescribeArg, DescribePart and Quote supply the
 * wording.
 */
#include "platform/ui/headless/Script.h"

#include <cctype>
#include <map>

#include "platform/text/Cp1252.h"

namespace platform::ui::headless {
namespace {

using Kind = ScriptArg::Kind;

// Appends one argument per token to args and returns true at the end of the line. On false,
// expected and seen describe the first fault. Space, tab and CR all count as blanks, so a CRLF
// line ends cleanly.
bool Tokenize(std::string_view line, std::vector<ScriptArg>& args, std::string& expected, std::string& seen) {
  size_t i = 0;
  while (true) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
    if (i >= line.size()) return true;
    ScriptArg arg;
    if (line[i] == '"') {
      std::string utf8;
      ++i;
      bool closed = false;
      while (i < line.size()) {
        char c = line[i++];
        if (c == '"') {
          closed = true;
          break;
        }
        if (c == '\\') {
          if (i < line.size() && (line[i] == '"' || line[i] == '\\')) {
            utf8 += line[i++];
            continue;
          }
          // Message texts hold line breaks: \n and \r stand for them.
          if (i < line.size() && (line[i] == 'n' || line[i] == 'r')) {
            utf8 += line[i++] == 'n' ? '\n' : '\r';
            continue;
          }
          expected = "\\\", \\\\, \\n or \\r after a backslash";
          // When the backslash is the last character on the line, seen is just "\".
          seen = std::string("\\") + (i < line.size() ? std::string(1, line[i]) : std::string());
          return false;
        }
        utf8 += c;
      }
      if (!closed) {
        expected = "a closing \"";
        seen = "the end of the line";
        return false;
      }
      // The check runs after unescaping, so any character outside Windows-1252 fails here.
      if (!text::Utf8ToCp1252(utf8, arg.text)) {
        expected = "a text in characters of Windows-1252";
        seen = "\"" + utf8 + "\"";
        return false;
      }
      arg.kind = Kind::Text;
      // A closing quote must be followed by a blank or the end of the line, so "a"b is rejected
      // rather than read as two arguments.
      if (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') {
        expected = "a blank after a text";
        seen = std::string(1, line[i]);
        return false;
      }
    } else {
      size_t start = i;
      while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') ++i;
      std::string word(line.substr(start, i - start));
      // An optional leading '-' and then 1 to 9 digits. Nine digits keep std::stol in range of a
      // 32-bit long: "-12" is a number, but "-" and "1234567890" become words.
      auto isNumber = [](std::string_view w) {
        size_t k = (!w.empty() && w[0] == '-') ? 1 : 0;
        if (k >= w.size() || w.size() - k > 9) return false;
        for (; k < w.size(); ++k)
          if (!std::isdigit(static_cast<unsigned char>(w[k]))) return false;
        return true;
      };
      if (isNumber(word)) {
        arg.kind = Kind::Number;
        arg.number = std::stol(word);
      } else if (word[0] == '#' && isNumber(word.substr(1)) && word[1] != '-') {
        arg.kind = Kind::Index;
        arg.number = std::stol(word.substr(1));
      } else {
        arg.kind = Kind::Word;
      }
      // Every kind keeps its spelling in text, which DescribeArg and the W: matches use.
      arg.text = word;
    }
    args.push_back(std::move(arg));
  }
}

std::string DescribeArg(const ScriptArg& arg) {
  switch (arg.kind) {
    case Kind::Text: return Quote(arg.text);
    default: return arg.text;
  }
}

// Checks the words after the command word against a pattern:
// N number, T text, I index, T|I, W:a|b|c one of these words, N|W:contents,
// T|W:none, and a trailing * for "any number of the last".
struct Shape {
  std::vector<std::string> parts;
};

// Tries each '|' alternative in turn. A W: alternative matches a Word equal to any of its
// slash-separated words, so "T|W:none" accepts a text or the word none.
bool MatchPart(const std::string& part, const ScriptArg& arg) {
  size_t bar = 0;
  std::string rest = part;
  while (true) {
    bar = rest.find('|');
    std::string alt = rest.substr(0, bar);
    if (alt == "N" && arg.kind == Kind::Number) return true;
    if (alt == "T" && arg.kind == Kind::Text) return true;
    if (alt == "I" && arg.kind == Kind::Index) return true;
    if (alt.rfind("W:", 0) == 0 && arg.kind == Kind::Word) {
      // W:a/b/c
      std::string words = alt.substr(2);
      size_t p = 0;
      while (true) {
        size_t slash = words.find('/', p);
        if (words.substr(p, slash == std::string::npos ? std::string::npos : slash - p) == arg.text) return true;
        if (slash == std::string::npos) break;
        p = slash + 1;
      }
    }
    if (bar == std::string::npos) return false;
    rest = rest.substr(bar + 1);
  }
}

// Builds the wording for an error message. "T|W:none" gives `a "text" or none`, and "W:up/down"
// gives "one of: up down".
std::string DescribePart(const std::string& part) {
  std::string out;
  size_t p = 0;
  while (true) {
    size_t bar = part.find('|', p);
    std::string alt = part.substr(p, bar == std::string::npos ? std::string::npos : bar - p);
    std::string d;
    if (alt == "N") d = "a number";
    else if (alt == "T") d = "a \"text\"";
    else if (alt == "I") d = "a #position";
    else if (alt.rfind("W:", 0) == 0) {
      std::string words = alt.substr(2);
      for (char& c : words)
        if (c == '/') c = ' ';
      d = words.find(' ') == std::string::npos ? words : "one of: " + words;
    }
    out += out.empty() ? d : " or " + d;
    if (bar == std::string::npos) break;
    p = bar + 1;
  }
  return out;
}

// from is the index of the first argument after the command words: 1 for commands, 2 or 3 for
// expect. A starred part takes zero or more matching arguments and never fails. Any argument left
// over fails against "the end of the line".
bool MatchShape(const std::vector<std::string>& shape, const ScriptCommand& cmd, size_t from, std::string& expected,
                std::string& seen) {
  size_t a = from;
  for (size_t s = 0; s < shape.size(); ++s) {
    std::string part = shape[s];
    bool many = !part.empty() && part.back() == '*';
    if (many) part.pop_back();
    if (many) {
      while (a < cmd.args.size() && MatchPart(part, cmd.args[a])) ++a;
      continue;
    }
    if (a >= cmd.args.size()) {
      expected = DescribePart(part) + " after \"" + cmd.Verb() + "\"";
      seen = "the end of the line";
      return false;
    }
    if (!MatchPart(part, cmd.args[a])) {
      expected = DescribePart(part);
      seen = DescribeArg(cmd.args[a]);
      return false;
    }
    ++a;
  }
  if (a < cmd.args.size()) {
    expected = "the end of the line";
    seen = DescribeArg(cmd.args[a]);
    return false;
  }
  return true;
}

// Built once, on first use. An empty pattern means the command takes no arguments.
const std::map<std::string, std::vector<std::string>>& Shapes() {
  static const std::map<std::string, std::vector<std::string>> shapes = {
      {"page", {"T"}},
      {"click", {"N"}},
      {"select", {"N", "T|I"}},
      {"choose", {"N", "T|I"}},
      {"type", {"N", "T"}},
      {"focus", {"N"}},
      {"spin", {"N", "W:up/down"}},
      {"help", {}},
      {"ok", {}},
      {"cancel", {}},
      {"answer", {"W:yes/no/ok/cancel"}},
      {"file", {"T"}},
  };
  return shapes;
}

// The shapes of "expect": by the second word (a number: a control check).
bool CheckExpect(const ScriptCommand& cmd, std::string& expected, std::string& seen) {
  // Both kinds of expect need at least a second word.
  if (cmd.args.size() < 2) {
    expected = "what to expect after \"expect\"";
    seen = "the end of the line";
    return false;
  }
  const ScriptArg& what = cmd.args[1];
  // A number here is a control id, as in "expect 1000 checked"; the check word must follow it.
  if (what.kind == Kind::Number) {
    if (cmd.args.size() < 3 || cmd.args[2].kind != Kind::Word) {
      expected = "enabled, disabled, visible, hidden, checked, unchecked, text, items, selected, range or pos";
      seen = cmd.args.size() < 3 ? "the end of the line" : DescribeArg(cmd.args[2]);
      return false;
    }
    static const std::map<std::string, std::vector<std::string>> control = {
        {"enabled", {}}, {"disabled", {}}, {"visible", {}}, {"hidden", {}}, {"checked", {}}, {"unchecked", {}},
        {"text", {"T"}}, {"items", {"T*"}}, {"selected", {"T|W:none"}}, {"range", {"N", "N"}}, {"pos", {"N"}},
    };
    auto it = control.find(cmd.args[2].text);
    if (it == control.end()) {
      expected = "enabled, disabled, visible, hidden, checked, unchecked, text, items, selected, range or pos";
      seen = cmd.args[2].text;
      return false;
    }
    // The check word's own arguments start at args[3].
    return MatchShape(it->second, cmd, 3, expected, seen);
  }
  static const std::map<std::string, std::vector<std::string>> window = {
      {"message", {"T"}}, {"messages", {"N"}}, {"dialog", {"N"}}, {"page", {"T"}},
      {"pages", {"T*"}},  {"help", {"N|W:contents"}}, {"focus", {"N"}},
  };
  // A Text or Index second word is not looked up and falls through to the error.
  auto it = what.kind == Kind::Word ? window.find(what.text) : window.end();
  if (it == window.end()) {
    expected = "a control id, message, messages, dialog, page, pages, help or focus after \"expect\"";
    seen = DescribeArg(what);
    return false;
  }
  return MatchShape(it->second, cmd, 2, expected, seen);
}

}  // namespace

// Converts to UTF-8 first, then escapes quote, backslash, newline and CR the way Tokenize reads
// them back.
std::string Quote(std::string_view cp1252) {
  std::string utf8 = text::Cp1252ToUtf8(cp1252);
  std::string out = "\"";
  for (char c : utf8) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (c == '\n') {
      out += "\\n";
    } else if (c == '\r') {
      out += "\\r";
    } else {
      out += c;
    }
  }
  return out + "\"";
}

std::string FormatScriptError(const ScriptError& error) {
  return "script:" + std::to_string(error.line) + ": expected " + error.expected + "; saw " + error.seen;
}

bool ParseScript(std::string_view text, Script& script, ScriptError& error) {
  // The script is reset first. After a failure it holds the commands from the lines before the bad
  // one.
  script = Script{};
  int lineNo = 0;
  size_t pos = 0;
  // The `<=` lets a last line without a newline still be read.
  while (pos <= text.size()) {
    size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(pos, end - pos);
    ++lineNo;
    pos = end + 1;
    // For "ok\n", the second pass finds an empty line at the end, so lineNo drops back to 1. An
    // empty text gives lineCount 0.
    if (end == text.size() && line.empty()) {
      --lineNo;  // no line after a final newline
      break;
    }
    size_t first = line.find_first_not_of(" \t\r");
    // Only a '#' as the first non-blank character marks a comment; "#3" after the command word is
    // a position.
    if (first == std::string_view::npos || line[first] == '#') continue;
    ScriptCommand cmd;
    cmd.line = lineNo;
    // error.line is set before any check, so every failure on this line reports it.
    error.line = lineNo;
    if (!Tokenize(line, cmd.args, error.expected, error.seen)) return false;
    // args is never empty here, because blank lines were skipped above.
    if (cmd.args[0].kind != Kind::Word) {
      error.expected = "a command";
      error.seen = DescribeArg(cmd.args[0]);
      return false;
    }
    bool shaped;
    if (cmd.Verb() == "expect") {
      shaped = CheckExpect(cmd, error.expected, error.seen);
    } else {
      auto it = Shapes().find(cmd.Verb());
      if (it == Shapes().end()) {
        error.expected = "a command (page, click, select, choose, type, focus, spin, help, ok, cancel, answer, file, expect)";
        error.seen = cmd.Verb();
        return false;
      }
      shaped = MatchShape(it->second, cmd, 1, error.expected, error.seen);
    }
    if (!shaped) return false;
    script.commands.push_back(std::move(cmd));
  }
  // lineCount counts blank and comment lines as well as commands.
  script.lineCount = lineNo;
  return true;
}

}  // namespace platform::ui::headless
