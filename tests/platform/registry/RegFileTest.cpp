// REGEDIT4 import and export against a real registry file.
#include "platform/registry/RegFile.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "platform/registry/Registry.h"

using namespace platform::registry;

namespace {

class RegFileTest : public ::testing::Test {
 protected:
  // Each test gets its own mkdtemp directory with a registry database inside, so imports never see
  // another test's keys.
  void SetUp() override {
    char tmpl[] = "/tmp/regfiletestXXXXXX";
    dir_ = mkdtemp(tmpl);
    SetRegistryDatabase(dir_ + "/registry.sqlite");
  }
  void TearDown() override {
    // The registry is pointed away with an empty path before the directory holding its file is
    // deleted.
    SetRegistryDatabase("");
    std::filesystem::remove_all(dir_);
  }
  std::string dir_;
};

// A file in the form export writes: CRLF, Windows-1252 ("\xFC" is u-umlaut),
// values and sub-keys sorted by name (sub-keys after their parent), hex
// wrapped.
const std::string kCanonical =
    "REGEDIT4\r\n"
    "\r\n"
    "[HKEY_LOCAL_MACHINE\\System\\Printers\\Demo]\r\n"
    "@=\"Standard\"\r\n"
    "\"Empty\"=hex:\r\n"
    "\"Fonts\"=hex(7):43,6f,75,72,69,65,72,00,00\r\n"
    "\"Gr\xF6\xDF" "e\"=dword:0000a1b2\r\n"
    "\"Long\"=hex:00,01,02,03,04,05,06,07,08,09,0a,0b,0c,0d,0e,0f,10,11,12,13,14,15,\\\r\n"
    "  16,17,18,19,1a,1b,1c,1d,1e,1f,20,21,22,23,24,25,26,27,28\r\n"
    "\"Odd\"=hex(1):61,00,62,00\r\n"
    "\"Port\"=\"KVX_10.1.2.3\"\r\n"
    "\"Quote \\\"and\\\\ back\"=\"C:\\\\Pfad\\\\\\\"x\\\"\"\r\n"
    "\r\n"
    "[HKEY_LOCAL_MACHINE\\System\\Printers\\Demo\\alpha]\r\n"
    "\r\n"
    "[HKEY_LOCAL_MACHINE\\System\\Printers\\Demo\\Zeta]\r\n"
    "\r\n"
    "[HKEY_LOCAL_MACHINE\\System\\Printers\\Demo\\Zeta\\B\xFCro]\r\n"
    "\"x\"=\"\"\r\n"
    "\r\n";

TEST_F(RegFileTest, ImportThenExportGivesTheSameFile) {
  std::string error;
  // Importing the canonical text and exporting the same key must give it back byte for byte, which
  // pins sorting, CRLF endings, escaping and the wrapping of long hex lines.
  ASSERT_EQ(kRegOk, ImportRegFile(kCanonical, error)) << error;
  std::string out;
  ASSERT_EQ(kRegOk, ExportRegFile("HKEY_LOCAL_MACHINE\\System\\Printers\\Demo", out, error)) << error;
  EXPECT_EQ(kCanonical, out);
  // hklm is accepted in place of HKEY_LOCAL_MACHINE, and the trailing backslash is ignored.
  ASSERT_EQ(kRegOk, ExportRegFile("hklm\\SYSTEM\\printers\\DEMO\\", out, error)) << error;
  EXPECT_EQ(kCanonical, out);  // names as created, whatever case was asked for

  // What the values hold, not only how they print.
  RegKey key;
  // RegKey paths leave out the HKEY_LOCAL_MACHINE root and match in any case.
  ASSERT_EQ(kRegOk, key.Open("system\\printers\\demo", RegAccess::Read));
  std::string text;
  // The query name differs in case from the imported one; the escaped quote and backslashes in the
  // file come back as single characters.
  ASSERT_EQ(kRegOk, key.QueryString("quote \"AND\\ back", text));
  EXPECT_EQ("C:\\Pfad\\\"x\"", text);
  uint32_t dw = 0;
  // Case-insensitive matching covers the high Windows-1252 letters too: the upper-case forms of
  // the imported name still find the dword.
  ASSERT_EQ(kRegOk, key.QueryDword("GR\xD6\xDF" "E", dw));
  EXPECT_EQ(0xa1b2u, dw);
  uint32_t type = 0;
  std::string data;
  ASSERT_EQ(kRegOk, key.QueryValue("Fonts", type, data));
  EXPECT_EQ(kRegMultiSz, type);
  // A hex(7) value is kept as a multi-string, and its data is exactly the listed bytes, both
  // trailing nulls included.
  EXPECT_EQ(std::string("Courier\0\0", 9), data);
  ASSERT_EQ(kRegOk, key.QueryValue("Long", type, data));
  // Bytes from both physical lines of the wrapped value are joined, 41 in all.
  EXPECT_EQ(41u, data.size());
}

TEST_F(RegFileTest, EveryByteAndTypeSurvivesExportAndImport) {
  std::string all;
  // Every byte value 0..255 is stored under several types, exported, then imported into a fresh
  // database; exporting again must give the same text.
  for (int b = 0; b < 256; ++b) all.push_back(static_cast<char>(b));
  {
    RegKey key;
    ASSERT_EQ(kRegOk, key.Create("Bytes\\Sub"));
    ASSERT_EQ(kRegOk, key.SetBinary("all", all));
    ASSERT_EQ(kRegOk, key.SetValue("sz", kRegSz, all.data() + 1, 255));  // high bytes, quotes, backslashes
    // 0x2A is no named type here; it must survive the round trip as its number.
    ASSERT_EQ(kRegOk, key.SetValue("odd type", 0x2A, "xy", 2));
    // The unnamed default value, an expand-string whose terminating null is counted among its 7
    // bytes.
    ASSERT_EQ(kRegOk, key.SetValue("", kRegExpandSz, "%TEMP%\0", 7));
  }
  std::string out, error;
  ASSERT_EQ(kRegOk, ExportRegFile("Bytes", out, error)) << error;
  // Switching to second.sqlite starts the import on an empty registry, so everything read back
  // came from the exported text alone.
  SetRegistryDatabase(dir_ + "/second.sqlite");
  ASSERT_EQ(kRegOk, ImportRegFile(out, error)) << error;
  RegKey key;
  ASSERT_EQ(kRegOk, key.Open("Bytes\\Sub", RegAccess::Read));
  std::vector<RegValue> values;
  ASSERT_EQ(kRegOk, key.ListValues(values));
  ASSERT_EQ(4u, values.size());  // by name: "", "all", "odd type", "sz"
  EXPECT_EQ(std::string("%TEMP%\0", 7), values[0].data);
  EXPECT_EQ(all, values[1].data);
  EXPECT_EQ(0x2Au, values[2].type);
  EXPECT_EQ("odd type", values[2].name);
  EXPECT_EQ(kRegSz, values[3].type);
  EXPECT_EQ(all.substr(1), values[3].data);
  std::string again;
  ASSERT_EQ(kRegOk, ExportRegFile("Bytes", again, error));
  // Exporting the imported copy gives the same text, so for these values export and import undo
  // each other.
  EXPECT_EQ(out, again);
}

TEST_F(RegFileTest, Utf8WithByteOrderMarkReadsAsWindows1252) {
  // A UTF-8 file with a byte order mark and LF endings is converted to Windows-1252 on import, in
  // key names as well as in string data.
  std::string utf8 =
      "\xEF\xBB\xBFREGEDIT4\n\n[HKEY_LOCAL_MACHINE\\K\\B\xC3\xBCro]\n\"Name\"=\"Gr\xC3\xB6\xC3\x9F" "e \xE2\x82\xAC\"\n";
  std::string error;
  ASSERT_EQ(kRegOk, ImportRegFile(utf8, error)) << error;
  RegKey key;
  // The key is found by its Windows-1252 name, which shows that the UTF-8 bytes in the section
  // header were converted.
  ASSERT_EQ(kRegOk, key.Open("K\\B\xFCro", RegAccess::Read));
  std::string text;
  ASSERT_EQ(kRegOk, key.QueryString("Name", text));
  EXPECT_EQ("Gr\xF6\xDF" "e \x80", text);  // the euro sign is 0x80 in Windows-1252
}

TEST_F(RegFileTest, BadFilesAreRefusedWithTheirLineAndImportNothing) {
  struct Case {
    const char* file;
    const char* lineText;  // the error must name this line
  };
  // Cases: no header, a value before any key, a root other than HKEY_LOCAL_MACHINE, an
  // unterminated string, a dword longer than eight hex digits, a bad byte on a continuation, a
  // file ending in a continuation, trailing text, an unknown value form, a missing '=', an unknown
  // escape, an empty path segment, values under a deleted key and a stray line.
  const Case cases[] = {
      {"[HKEY_LOCAL_MACHINE\\A]\n", "line 1:"},
      {"REGEDIT4\n\"v\"=\"x\"\n", "line 2:"},
      {"REGEDIT4\n\n[HKEY_CURRENT_USER\\A]\n", "line 3:"},
      {"REGEDIT4\n[HKEY_LOCAL_MACHINE\\A]\n\"v\"=\"open\n", "line 3:"},
      {"REGEDIT4\n[HKEY_LOCAL_MACHINE\\A]\n\"v\"=dword:123456789\n", "line 3:"},
      {"REGEDIT4\n[HKEY_LOCAL_MACHINE\\A]\n\"v\"=hex:01,\\\n  0g\n", "line 4:"},  // the line the byte stands on
      {"REGEDIT4\n[HKEY_LOCAL_MACHINE\\A]\n\"v\"=hex:01,\\\n", "line 3:"},
      {"REGEDIT4\n[HKEY_LOCAL_MACHINE\\A]\n\"v\"=\"x\" trailing\n", "line 3:"},
      {"REGEDIT4\n[HKEY_LOCAL_MACHINE\\A]\n\"v\"=wrong\n", "line 3:"},
      {"REGEDIT4\n[HKEY_LOCAL_MACHINE\\A]\n\"v\"\"x\"\n", "line 3:"},
      {"REGEDIT4\n[HKEY_LOCAL_MACHINE\\A]\n\"v\"=\"x\\n\"\n", "line 3:"},
      {"REGEDIT4\n[HKEY_LOCAL_MACHINE\\A\\\\B]\n", "line 2:"},
      {"REGEDIT4\n[-HKEY_LOCAL_MACHINE\\A]\n\"v\"=\"x\"\n", "line 3:"},
      {"REGEDIT4\n[HKEY_LOCAL_MACHINE\\A]\n\"v\"=\"x\"\nrandom words\n", "line 4:"},
      // Errors found while applying: a name over the key-name limit, a
      // malformed dword. The earlier lines must not stay behind either.
      {"REGEDIT4\n[HKEY_LOCAL_MACHINE\\A]\n\"v\"=\"x\"\n[HKEY_LOCAL_MACHINE\\"
       "kkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkk"
       "kkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkk"
       "kkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkk]\n",
       "line 4:"},
      {"REGEDIT4\n[HKEY_LOCAL_MACHINE\\A]\n\"v\"=\"x\"\n\"d\"=hex(4):01,02,03\n", "line 4:"},
  };
  // Each bad file must fail, its error must start with the line, and key A must not exist
  // afterwards, so an import applies all of its lines or none.
  for (const Case& c : cases) {
    std::string error;
    EXPECT_NE(kRegOk, ImportRegFile(c.file, error)) << c.file;
    // find returning 0 means the message begins with the line text, not just contains it.
    EXPECT_EQ(0u, error.find(c.lineText)) << c.file << " -> " << error;
    RegKey key;
    // kRegNotFound for A proves that nothing from the earlier good lines was kept.
    EXPECT_EQ(kRegNotFound, key.Open("A", RegAccess::Read)) << c.file;
  }
}

// A comment never continues, whatever its last character: the line after it
// is read on its own. A bad hex byte is reported on the physical line it
// stands on, however many continuations come before it.
TEST_F(RegFileTest, CommentsEndOnTheirLineAndContinuationsKeepTheirLineNumbers) {
  std::string error;
  // The first comment ends in a backslash and the second is only ";\"; neither swallows the next
  // line, so both kept and bin are imported.
  ASSERT_EQ(kRegOk, ImportRegFile("REGEDIT4\n[HKEY_LOCAL_MACHINE\\A]\n; a path C:\\dir\\\n\"kept\"=\"1\"\n"
                                  ";\\\n\"bin\"=hex:01,\\\n  02\n",
                                  error))
      << error;
  RegKey key;
  ASSERT_EQ(kRegOk, key.Open("A", RegAccess::Read));
  std::string text, bytes;
  uint32_t type = 0;
  EXPECT_EQ(kRegOk, key.QueryString("kept", text));
  EXPECT_EQ("1", text);
  EXPECT_EQ(kRegOk, key.QueryValue("bin", type, bytes));
  EXPECT_EQ(std::string("\x01\x02", 2), bytes);

  struct Case {
    const char* file;
    const char* lineText;
  } cases[] = {
      {"REGEDIT4\n[HKEY_LOCAL_MACHINE\\B]\n\"v\"=hex:zz,\\\n  01\n", "line 3:"},
      {"REGEDIT4\n[HKEY_LOCAL_MACHINE\\B]\n\"v\"=hex:01,\\\n  02,\\\n  03,\\\n  0x\n", "line 6:"},
      {"REGEDIT4\n[HKEY_LOCAL_MACHINE\\B]\n\"v\"=hex(7):41,00,\\\n  02 03\n", "line 4:"},
  };
  for (const Case& c : cases) {
    EXPECT_NE(kRegOk, ImportRegFile(c.file, error)) << c.file;
    EXPECT_EQ(0u, error.find(c.lineText)) << c.file << " -> " << error;
  }
}

TEST_F(RegFileTest, DeletionsInAFile) {
  std::string error;
  ASSERT_EQ(kRegOk, ImportRegFile("REGEDIT4\n[HKEY_LOCAL_MACHINE\\A\\B]\n\"keep\"=\"1\"\n\"drop\"=\"2\"\n"
                                  "[HKEY_LOCAL_MACHINE\\A\\C\\D]\n",
                                  error))
      << error;
  // The second import deletes the C subtree, ignores a deletion of a key that never existed and of
  // a missing value, and removes drop from B.
  ASSERT_EQ(kRegOk, ImportRegFile("REGEDIT4\n[-HKEY_LOCAL_MACHINE\\A\\C]\n[-HKEY_LOCAL_MACHINE\\A\\Never]\n"
                                  "[HKEY_LOCAL_MACHINE\\A\\B]\n\"drop\"=-\n\"missing\"=-\n",
                                  error))
      << error;
  std::string out;
  ASSERT_EQ(kRegOk, ExportRegFile("A", out, error));
  // A is exported with no values even though it only came into being as the parent of B.
  EXPECT_EQ("REGEDIT4\r\n\r\n[HKEY_LOCAL_MACHINE\\A]\r\n\r\n[HKEY_LOCAL_MACHINE\\A\\B]\r\n\"keep\"=\"1\"\r\n\r\n", out);
  // The root of the deleted subtree no longer exists, so exporting it fails with kRegNotFound.
  EXPECT_EQ(kRegNotFound, ExportRegFile("A\\C", out, error));
}

}  // namespace
