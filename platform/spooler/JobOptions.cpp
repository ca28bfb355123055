/*
 * Splits a print filter's option text into name/value pairs in one left-to-right pass, skipping
 * whitespace between words. A word without '=' becomes a boolean option. A word with '=' takes its
 * value up to the next whitespace that is outside quotes and braces, dropping backslashes and
 * quotes but keeping brace groups as written.
 */
#include "platform/spooler/JobOptions.h"

namespace platform::spooler {
namespace {

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

}  // namespace

std::vector<std::pair<std::string, std::string>> ParseJobOptions(std::string_view text) {
  std::vector<std::pair<std::string, std::string>> options;
  std::size_t i = 0;
  const std::size_t n = text.size();
  while (i < n) {
    while (i < n && IsSpace(text[i])) ++i;
    if (i >= n) break;
    std::string name;
    while (i < n && text[i] != '=' && !IsSpace(text[i])) name += text[i++];
    // A word ended by whitespace or the end of text has no value: "nocopies" gives ("copies",
    // "false"), while "no" alone is too short for the prefix and gives ("no", "true").
    if (i >= n || text[i] != '=') {
      // A lone name: "noNAME" is NAME=false, anything else NAME=true.
      if (name.size() > 2 && (name[0] == 'n' || name[0] == 'N') && (name[1] == 'o' || name[1] == 'O'))
        options.emplace_back(name.substr(2), "false");
      else if (!name.empty())
        options.emplace_back(name, "true");
      continue;
    }
    ++i;  // '='
    std::string value;
    while (i < n && !IsSpace(text[i])) {
      char c = text[i];
      if (c == '\\' && i + 1 < n) {
        value += text[i + 1];
        i += 2;
      } else if (c == '\'' || c == '"') {
        const char quote = c;
        ++i;
        while (i < n && text[i] != quote) {
          // Inside quotes a backslash makes the next character literal, so 'a\'b' gives a'b.
          if (text[i] == '\\' && i + 1 < n) ++i;
          value += text[i++];
        }
        if (i < n) ++i;  // the closing quote
      } else if (c == '{') {
        // Depth counts nesting, so "{a {b} c}" is copied whole with its spaces, quotes and
        // backslashes; an unmatched '{' takes the rest of the text.
        int depth = 0;
        do {
          if (text[i] == '{') ++depth;
          else if (text[i] == '}') --depth;
          value += text[i++];
        } while (i < n && depth > 0);
      } else {
        value += c;
        ++i;
      }
    }
    // A word such as "=x" has an empty name; its value is read and then dropped.
    if (!name.empty()) options.emplace_back(std::move(name), std::move(value));
  }
  return options;
}

}  // namespace platform::spooler
