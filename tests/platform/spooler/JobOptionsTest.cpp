// The job options as the server writes them for a filter: the quoting and
// escapes the server uses for values with spaces and quotes, and the short
// forms for booleans.
#include "platform/spooler/JobOptions.h"

#include <gtest/gtest.h>

namespace {

using Options = std::vector<std::pair<std::string, std::string>>;

TEST(JobOptionsTest, ReadsTheFormsTheServerWrites) {
  struct Case {
    const char* text;
    Options expected;
  } cases[] = {
      {"", {}},
      {"  copies=2   sides=one-sided ", {{"copies", "2"}, {"sides", "one-sided"}}},
      {"psdlg-watermark-text=Nur\\ f\\\"ur\\ Sie", {{"psdlg-watermark-text", "Nur f\"ur Sie"}}},
      {"a='two words' b=\"say \\\"hi\\\"\"", {{"a", "two words"}, {"b", "say \"hi\""}}},
      {"collate noduplex", {{"collate", "true"}, {"duplex", "false"}}},
      {"media-col={media-size={x-dimension=21000 y-dimension=29700}} n=1",
       {{"media-col", "{media-size={x-dimension=21000 y-dimension=29700}}"}, {"n", "1"}}},
      {"empty= next=1", {{"empty", ""}, {"next", "1"}}},
      {"text=VERTRAULICH text=ENTWURF", {{"text", "VERTRAULICH"}, {"text", "ENTWURF"}}},
      {"unclosed='abc", {{"unclosed", "abc"}}},
      {"trailing=\\", {{"trailing", "\\"}}},
  };
  for (const Case& c : cases) EXPECT_EQ(platform::spooler::ParseJobOptions(c.text), c.expected) << c.text;
}

}  // namespace
