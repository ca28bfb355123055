// Parses arbitrary bytes as a UI script. A parsed script must name a verb on
// every command, keep its lines in order, and its texts must quote back to
// UTF-8 that parses to the same bytes. Any crash or sanitizer report is a
// finding.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/ui/headless/Script.h"

namespace headless = platform::ui::headless;

namespace {

void Check(bool ok) {
  if (!ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  headless::Script script;
  headless::ScriptError error;
  if (!headless::ParseScript(text, script, error)) {
    Check(error.line >= 1);
    Check(!headless::FormatScriptError(error).empty());
    return 0;
  }
  int previous = 0;
  for (const headless::ScriptCommand& c : script.commands) {
    Check(!c.args.empty() && c.args[0].kind == headless::ScriptArg::Kind::Word && !c.Verb().empty());
    Check(c.line > previous && c.line <= script.lineCount);
    previous = c.line;
    for (const headless::ScriptArg& a : c.args) {
      if (a.kind != headless::ScriptArg::Kind::Text) continue;
      // A text quoted for a message reads back as the same text.
      headless::Script again;
      headless::ScriptError againError;
      Check(headless::ParseScript("expect message " + headless::Quote(a.text) + "\n", again, againError));
      Check(again.commands.size() == 1 && again.commands[0].args.size() == 3 &&
            again.commands[0].args[2].text == a.text);
    }
  }
  return 0;
}
