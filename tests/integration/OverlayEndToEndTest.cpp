// The watermark end to end: psdriver plays the driver for the demo printer
// in a private registry, psdlg adds a watermark on the Overlay page with a UI
// script, the stored profile is read back with `psdriver reg export`, and
// the returned record is rendered by wmrender through `psdriver watermark`.
// Real processes, the real link, the real registry file.
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "support/DemoPrinter.h"

namespace {

const std::string kProfilesKey = "System\\CurrentControlSet\\Control\\Print\\Printers\\DEMO\\Watermark Profiles";

using test_support::kPsdriver;
using test_support::Outcome;
using test_support::ReadFile;
using ::testing::HasSubstr;


// The bytes of a hex:... value named `name` in a REGEDIT4 export; empty when
// the export has no such value.
std::string ExportedBinary(const std::string& exported, const std::string& name) {
  const std::string head = "\"" + name + "\"=hex:";
  size_t at = exported.find(head);
  if (at == std::string::npos) return {};
  std::string bytes;
  for (size_t i = at + head.size(); i + 1 < exported.size();) {
    char c = exported[i];
    if (c == ',' || c == ' ' || c == '\\' || c == '\r') {
      ++i;
    } else if (c == '\n') {
      size_t before = i - 1;
      if (exported[before] == '\r') --before;
      if (exported[before] != '\\') break;  // a line without continuation ends the value
      ++i;
    } else {
      bytes += static_cast<char>(std::strtoul(exported.substr(i, 2).c_str(), nullptr, 16));
      i += 2;
    }
  }
  return bytes;
}

class OverlayEndToEndTest : public test_support::DemoPrinterTest {
 protected:
  OverlayEndToEndTest() : DemoPrinterTest("psdlg-overlay-e2e") {}

  Outcome ExportProfiles() { return Shell(kPsdriver + " reg export '" + kProfilesKey + "'"); }
};

TEST_F(OverlayEndToEndTest, AWatermarkAddedOnThePageIsStoredAndRenderedWithItsTextAndAngle) {
  const std::string record = dir_.File("record.bin");
  Outcome r = Properties(
      "page \"Überlagerung\"\n"
      "expect 1079 selected \"Kein\"\n"
      "click 1082\n"
      "type 1360 \"Entwurf Intern\"\n"
      "type 1361 \"NUR INTERN\"\n"
      "type 1364 \"96\"\n"
      "type 1366 \"30\"\n"
      "ok\n"
      "expect 1079 selected \"Entwurf Intern\"\n"
      "click 1080\n"
      "ok\n",
      "--out " + record + " --dump");
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_EQ(r.out.rfind("OK\npsdlg exit status 0\n", 0), 0u) << r.out << r.err;
  for (const char* line : {"\nwatermarkCode=8\n", "\nwatermarkName=\"Entwurf Intern\"\n",
                           "\nwatermarkText=\"NUR INTERN\"\n", "\nwatermarkAngle=30\n", "\nwatermarkSize=96\n",
                           "\nwatermarkFirstPageOnly=1\n"})
    EXPECT_THAT(r.out, HasSubstr(line)) << line;

  // The stored profile holds the record's watermark block, byte for byte.
  const std::string bytes = ReadFile(record);
  ASSERT_EQ(bytes.size(), 1246u);
  Outcome exported = ExportProfiles();
  ASSERT_EQ(exported.status, 0) << exported.err;
  EXPECT_EQ(ExportedBinary(exported.out, "Entwurf Intern"), bytes.substr(818, 148)) << exported.out;

  // The driver's rendering of the returned record is that of the text and
  // angle chosen (black at intensity 50 is grey 808080) and not that of the
  // default angle.
  Outcome fromRecord = Shell(kPsdriver + " watermark --printer DEMO --record " + record + " --out " +
                             dir_.File("record.ps"));
  ASSERT_EQ(fromRecord.status, 0) << fromRecord.out << fromRecord.err;
  Outcome chosen = Shell(kPsdriver + " watermark --printer DEMO --text 'NUR INTERN' --size 96 --angle 300 " +
                         "--color 808080 --out " + dir_.File("chosen.ps"));
  ASSERT_EQ(chosen.status, 0) << chosen.out << chosen.err;
  Outcome otherAngle = Shell(kPsdriver + " watermark --printer DEMO --text 'NUR INTERN' --size 96 --angle 450 " +
                             "--color 808080 --out " + dir_.File("other.ps"));
  ASSERT_EQ(otherAngle.status, 0) << otherAngle.out << otherAngle.err;
  const std::string rendered = ReadFile(dir_.File("record.ps"));
  ASSERT_FALSE(rendered.empty());
  EXPECT_EQ(rendered, ReadFile(dir_.File("chosen.ps")));
  EXPECT_NE(rendered, ReadFile(dir_.File("other.ps")));
  // The box sizes wmrender reports agree too.
  auto box = [](const std::string& out) {
    size_t from = out.find("boxWidth=");
    return from == std::string::npos ? std::string() : out.substr(from, out.find("\noutput ") - from);
  };
  EXPECT_EQ(box(fromRecord.out), box(chosen.out));
}

TEST_F(OverlayEndToEndTest, AStoredProfileIsOfferedInTheNextRunAndDeletedFromTheRegistry) {
  // Adding it: F1 and the editor's help button open their topics on the way.
  Outcome first = Properties(
      "page \"Überlagerung\"\n"
      "focus 1079\nhelp\nexpect help 1079\n"
      "click 1082\n"
      "focus 1366\nhelp\nexpect help 1366\n"
      "click 1379\nexpect help 115\n"
      "type 1360 \"Hausmarke\"\nok\nok\n",
      "");
  ASSERT_EQ(first.status, 0) << first.out << first.err;
  EXPECT_EQ(ExportedBinary(ExportProfiles().out, "Hausmarke").size(), 148u);

  Outcome second = Properties(
      "page \"Überlagerung\"\n"
      "expect 1079 items \"Kein\" \"VERTRAULICH\" \"KOPIEREN\" \"ENTWURF\" \"ENDE\" \"ORIGINAL\" \"TEST\" "
      "\"Hausmarke\"\n"
      "select 1079 \"Hausmarke\"\n"
      "expect 1083 enabled\n"
      "click 1083\n"
      "expect 1079 selected \"Kein\"\n"
      "ok\n",
      "--dump");
  ASSERT_EQ(second.status, 0) << second.out << second.err;
  EXPECT_THAT(second.out, HasSubstr("\nwatermarkCode=1\n"));
  EXPECT_THAT(second.out, HasSubstr("\nwatermarkName=\"Kein\"\n"));
  EXPECT_EQ(ExportedBinary(ExportProfiles().out, "Hausmarke"), "");
}

}  // namespace
