// psdriver printer add|list|remove and reg import, run as the real program
// against a registry file in a temporary folder; the results are read back
// through the registry layer.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/registry/Registry.h"
#include "psdriver/PrinterLookup.h"
#include "psdriver/PrinterPpd.h"
#include "support/ShellCommand.h"

using namespace platform::registry;
namespace fs = std::filesystem;

namespace {

// No trailing space here; Psdriver inserts one between the program and its arguments.
const std::string kPsdriver = std::string(PSDLG_BINARY_DIR) + "/psdriver/psdriver";
const std::string kExamples = std::string(PSDLG_SOURCE_DIR) + "/examples";
// The trailing backslash lets a printer name be appended directly to form its key.
const std::string kPrinters = "System\\CurrentControlSet\\Control\\Print\\Printers\\";

// Reads the whole file as bytes; a file that cannot be opened gives an empty string.
std::string ReadFile(const std::string& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

class PrinterCommandTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp replaces the XXXXXX in tmpl in place and creates the folder, so each test gets its
    // own registry and printers folder.
    char tmpl[] = "/tmp/prtestXXXXXX";
    dir_ = mkdtemp(tmpl);
    UseRegistry(dir_ + "/registry.sqlite");
  }
  // Undoes SetUp in order: this process's registry setting, the variable the children read, then
  // the folder with everything psdriver wrote.
  void TearDown() override {
    SetRegistryDatabase("");
    unsetenv("PSDLG_REGISTRY");
    fs::remove_all(dir_);
  }
  // Both sides must use the same file: the variable is for psdriver children, SetRegistryDatabase
  // for this process's RegKey reads, and registry_ is passed to the demo setup script.
  void UseRegistry(const std::string& path) {
    registry_ = path;
    setenv("PSDLG_REGISTRY", path.c_str(), 1);
    SetRegistryDatabase(path);
  }
  // Runs a command line; returns its exit status, output in output_.
  int Run(const std::string& command) {
    CloseRegistryDatabase();  // the child opens its own connection
    test_support::Outcome r = test_support::RunShell(command + " 2>&1");
    output_ = r.out;
    return r.status;
  }
  int Psdriver(const std::string& args) { return Run(kPsdriver + " " + args); }

  // A failed query records a non-fatal failure naming the value; v starts with all bits set so a
  // result left unwritten does not look like a small expected value.
  static uint32_t Dword(const RegKey& key, const char* name) {
    uint32_t v = 0xFFFFFFFF;
    EXPECT_EQ(kRegOk, key.QueryDword(name, v)) << name;
    return v;
  }
  // Like Dword; a failed query is reported by name and normally leaves the returned text empty.
  static std::string Text(const RegKey& key, const char* name) {
    std::string v;
    EXPECT_EQ(kRegOk, key.QueryString(name, v)) << name;
    return v;
  }

  std::string dir_, registry_, output_;
};

TEST_F(PrinterCommandTest, AddRegistersWhatTheSystemReads) {
  // The printer is added as DEMO but opened below as "demo", so the key lookup must ignore case.
  ASSERT_EQ(0, Psdriver("printer add DEMO --ppd " + kExamples + "/KVXCL24.ppd --address 192.168.7.20")) << output_;

  RegKey printer;
  ASSERT_EQ(kRegOk, printer.Open(kPrinters + "demo", RegAccess::Read));
  // The port name is the KVX_ prefix followed by the address, because no --monitor or --port was
  // given.
  EXPECT_EQ("KVX_192.168.7.20", Text(printer, "Port"));
  EXPECT_EQ("HALVOR-KVX CL2400", Text(printer, "Printer Driver"));
  EXPECT_EQ(600u, Dword(printer, "Resolution"));
  EXPECT_EQ(1u, Dword(printer, "Color Device"));
  EXPECT_EQ(9u, Dword(printer, "Default Paper"));  // A4
  EXPECT_EQ(1u, Dword(printer, "Orientation"));

  // The driver data file, with the PPD beside it under the same name but "ppd".
  std::string driverFile = Text(printer, "Driver File");
  // The record has room for at most 99 characters of path; at least 3 are needed to cut off the
  // extension below.
  EXPECT_LE(driverFile.size(), 99u);
  ASSERT_GE(driverFile.size(), 3u);
  EXPECT_TRUE(fs::exists(driverFile)) << driverFile;
  // Swaps the last three characters, so ".../driver.spd" becomes ".../driver.ppd".
  std::string ppdPath = driverFile.substr(0, driverFile.size() - 3) + "ppd";
  EXPECT_EQ(ReadFile(kExamples + "/KVXCL24.ppd"), ReadFile(ppdPath));

  // The paper list: id, width, height (tenths of a millimetre), one value
  // per PPD page size, listed in the registry's order (by name).
  RegKey papers;
  ASSERT_EQ(kRegOk, papers.Open(printer, "Papers", RegAccess::Read));
  std::vector<RegValue> values;
  ASSERT_EQ(kRegOk, papers.ListValues(values));
  // One value per page size in this PPD.
  ASSERT_EQ(14u, values.size());
  struct Expect {
    size_t index;
    const char* keyword;
    int32_t id, width, height;
  };
  // The indexes are positions in the name-sorted list, for example A4 first at 0 and Postcard last
  // at 13.
  for (Expect e : {Expect{0, "A4", 9, 2099, 2970}, Expect{10, "Letter", 1, 2159, 2794}, Expect{3, "B5", 13, 1820, 2572},
                   Expect{12, "Oficio", 300, 2159, 3401}, Expect{5, "Com10", 20, 1048, 2413},
                   Expect{11, "Monarch", 37, 984, 1905}, Expect{13, "Postcard", 511, 998, 1482}}) {
    const RegValue& v = values[e.index];
    EXPECT_EQ(e.keyword, v.name);
    EXPECT_EQ(kRegBinary, v.type);
    // Three 32-bit integers: id, width, height.
    ASSERT_EQ(12u, v.data.size()) << e.keyword;
    int32_t got[3];
    std::memcpy(got, v.data.data(), 12);  // little-endian host
    // A4 traced through: 595 x 842 points times 254/72 gives 2099 x 2970 tenths of a millimetre.
    EXPECT_EQ(e.id, got[0]) << e.keyword;
    EXPECT_EQ(e.width, got[1]) << e.keyword;
    EXPECT_EQ(e.height, got[2]) << e.keyword;
  }

  // The port monitor holds the address, where the address lookup finds it.
  RegKey port;
  // With no --monitor option the address goes under the KVX Port monitor, in a key named after the
  // port.
  ASSERT_EQ(kRegOk, port.Open("System\\CurrentControlSet\\Control\\Print\\Monitors\\KVX Port\\Ports\\KVX_192.168.7.20",
                              RegAccess::Read));
  EXPECT_EQ("192.168.7.20", Text(port, "IPAddress"));

  // The identity psdriver properties --printer puts into the record.
  std::string model, name, file, error;
  // The lookup uses a third spelling, "Demo", yet returns the name in the case it was registered
  // with.
  ASSERT_TRUE(LookupPrinterIdentity("Demo", model, name, file, error)) << error;
  EXPECT_EQ("HALVOR-KVX CL2400", model);
  EXPECT_EQ("DEMO", name);  // as registered
  EXPECT_EQ(driverFile, file);
  // An unknown printer gives false and an explanation in error.
  EXPECT_FALSE(LookupPrinterIdentity("Other", model, name, file, error));
  EXPECT_NE(std::string::npos, error.find("not registered")) << error;
}

TEST_F(PrinterCommandTest, OptionsChooseMonitorPortAndResolution) {
  // The name is passed as UTF-8; the key is opened below with the same name in Windows-1252 bytes.
  ASSERT_EQ(0, Psdriver("printer add 'B\xC3\xBCro 2' --ppd " + kExamples +
                        "/KVXML16.ppd --address 10.0.0.9 --monitor dnp --port P9 --resolution 300 --model 'Mein Modell'"))
      << output_;
  RegKey printer;
  ASSERT_EQ(kRegOk, printer.Open(kPrinters + "B\xFCro 2", RegAccess::Read));  // stored as Windows-1252
  EXPECT_EQ("P9", Text(printer, "Port"));
  EXPECT_EQ("Mein Modell", Text(printer, "Printer Driver"));
  EXPECT_EQ(300u, Dword(printer, "Resolution"));
  // The monochrome PPD sets Color Device to 0, and --resolution overrides its 600 dpi.
  EXPECT_EQ(0u, Dword(printer, "Color Device"));
  RegKey port;
  // The dnp monitor uses its own monitor key and stores the address under "TCP/IP Address" rather
  // than "IPAddress".
  ASSERT_EQ(kRegOk, port.Open("System\\CurrentControlSet\\Control\\Print\\Monitors\\Digital Network Port\\Ports\\P9",
                              RegAccess::Read));
  EXPECT_EQ("10.0.0.9", Text(port, "TCP/IP Address"));

  ASSERT_EQ(0, Psdriver("printer list")) << output_;
  // The list prints the name back in UTF-8, with tab-separated fields and the model in quotes.
  EXPECT_NE(std::string::npos, output_.find("B\xC3\xBCro 2\tmodel=\"Mein Modell\"\tport=P9\taddress=10.0.0.9")) << output_;
}

TEST_F(PrinterCommandTest, BadRequestsAreRefusedAndRegisterNothing) {
  // Readable but lacking a PPD header, unlike the missing.ppd case, which cannot be read at all.
  std::ofstream(dir_ + "/not.ppd") << "hello\n";
  std::string ppd = kExamples + "/KVXCL24.ppd";
  struct Case {
    std::string args;
    int status;
    const char* message;
  };
  // Each case needs only its status and a message fragment; the same kind of limit can give
  // different statuses, for example a 32-character name gives 2 but a 32-character model gives 1.
  const Case cases[] = {
      {"printer add X", 2, "--ppd"},
      {"printer add X --ppd " + ppd + " --monitor lpd --address 1.2.3.4", 2, "kvx or dnp"},
      {"printer add X --ppd " + ppd + " --monitor dnp", 2, "--address"},
      {"printer add X --ppd " + ppd + " --address '1.2.3.4;rm'", 2, "--address"},
      {"printer add X --ppd " + ppd + " --resolution fine", 2, "dpi"},
      {"printer add 'A\\B' --ppd " + ppd, 2, "backslash"},
      {"printer add " + std::string(32, 'n') + " --ppd " + ppd, 2, "31"},
      {"printer add X --ppd " + ppd + " --model " + std::string(32, 'm'), 1, "31"},
      {"printer add X --ppd " + ppd + " --port " + std::string(31, 'p'), 2, "30"},
      {"printer add X --ppd " + dir_ + "/missing.ppd", 1, "cannot read"},
      {"printer add X --ppd " + dir_ + "/not.ppd", 1, "not a PPD"},
      {"printer remove X", 1, "not registered"},
      {"printer frobnicate", 2, "unknown"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.status, Psdriver(c.args)) << c.args << "\n" << output_;
    EXPECT_NE(std::string::npos, output_.find(c.message)) << c.args << "\n" << output_;
  }
  RegKey printers;
  // The Printers key may not exist at all; if it does, enumerating index 0 must report no more
  // items, so no case left a printer behind.
  RegResult r = printers.Open(kPrinters, RegAccess::Read);
  std::string name;
  if (r == kRegOk) {
    EXPECT_EQ(kRegNoMoreItems, printers.EnumKey(0, name)) << name;
  }
  EXPECT_FALSE(fs::exists(dir_ + "/printers/X"));
}

TEST_F(PrinterCommandTest, DriverFilePathThatDoesNotFitTheRecordIsRefused) {
  // A folder deep enough that .../printers/LONG/driver.spd passes 99 characters.
  std::string deep = dir_ + "/" + std::string(40, 'd') + "/" + std::string(40, 'e');
  fs::create_directories(deep);
  // Moves the registry file into the deep folder; the printers folder is checked beside it.
  UseRegistry(deep + "/registry.sqlite");
  // The request is refused with status 1 for the path length, and neither its folder nor its key
  // is left behind.
  EXPECT_EQ(1, Psdriver("printer add LONG --ppd " + kExamples + "/KVXCL24.ppd")) << output_;
  EXPECT_NE(std::string::npos, output_.find("at most 99")) << output_;
  EXPECT_FALSE(fs::exists(deep + "/printers/LONG"));
  RegKey printer;
  EXPECT_EQ(kRegNotFound, printer.Open(kPrinters + "LONG", RegAccess::Read));
}

TEST_F(PrinterCommandTest, AddAgainKeepsStoredDataAndRemoveCleansUp) {
  std::string add = "printer add DEMO --ppd " + kExamples + "/KVXCL24.ppd --address 10.0.0.1";
  ASSERT_EQ(0, Psdriver(add)) << output_;
  {
    RegKey data;
    ASSERT_EQ(kRegOk, data.Create(kPrinters + "DEMO\\PrinterDriverData"));
    // A one-byte value that psdriver does not write itself, to check that adding the printer again
    // keeps it.
    ASSERT_EQ(kRegOk, data.SetBinary("FontSub", std::string("\0", 1)));
  }
  // Same name, but a different PPD and address.
  ASSERT_EQ(0, Psdriver("printer add DEMO --ppd " + kExamples + "/KVXML16.ppd --address 10.0.0.2")) << output_;
  RegKey printer, papers, data;
  ASSERT_EQ(kRegOk, printer.Open(kPrinters + "DEMO", RegAccess::Read));
  EXPECT_EQ("HALVOR-KVX ML1600", Text(printer, "Printer Driver"));
  ASSERT_EQ(kRegOk, papers.Open(printer, "Papers", RegAccess::Read));
  std::vector<RegValue> values;
  ASSERT_EQ(kRegOk, papers.ListValues(values));
  EXPECT_EQ(10u, values.size());  // the monochrome PPD's list, not a mix
  // The PrinterDriverData key survives the second add.
  ASSERT_EQ(kRegOk, data.Open(printer, "PrinterDriverData", RegAccess::Read));
  std::string driverFile = Text(printer, "Driver File");
  // printer is reused below to check that its key has gone after removal.
  printer.Close();
  RegKey oldPort;
  // The port from the first add is removed when the printer is added again.
  EXPECT_EQ(kRegNotFound,
            oldPort.Open("System\\CurrentControlSet\\Control\\Print\\Monitors\\KVX Port\\Ports\\KVX_10.0.0.1",
                         RegAccess::Read));

  // Removal in lower case applies to the key stored as DEMO.
  ASSERT_EQ(0, Psdriver("printer remove demo")) << output_;
  EXPECT_EQ(kRegNotFound, printer.Open(kPrinters + "DEMO", RegAccess::Read));
  // oldPort is reused here for the second add's port, which removal must also delete.
  EXPECT_EQ(kRegNotFound,
            oldPort.Open("System\\CurrentControlSet\\Control\\Print\\Monitors\\KVX Port\\Ports\\KVX_10.0.0.2",
                         RegAccess::Read));
  EXPECT_FALSE(fs::exists(driverFile));
  // Removal deletes both the driver file and the folder that held it.
  EXPECT_FALSE(fs::exists(fs::path(driverFile).parent_path()));
}

TEST_F(PrinterCommandTest, DemoSetupRegistersTheDemoPrinterAndItsData) {
  // The script takes the psdriver program and the registry file as its two arguments.
  ASSERT_EQ(0, Run("sh " + kExamples + "/demo-setup.sh " + kPsdriver + " " + registry_)) << output_;
  std::string model, name, file, error;
  ASSERT_TRUE(LookupPrinterIdentity("DEMO", model, name, file, error)) << error;
  RegKey data;
  ASSERT_EQ(kRegOk, data.Open(kPrinters + "DEMO\\PrinterDriverData", RegAccess::Read));
  uint32_t type = 0;
  std::string table;
  ASSERT_EQ(kRegOk, data.QueryValue("DfltFontSub", type, table));
  // The explicit length 16 keeps the embedded NUL bytes, which a plain string literal would stop
  // at; the table must start with that pair.
  EXPECT_EQ(0u, table.find(std::string("Arial\0Helvetica\0", 16)));
  ASSERT_EQ(kRegOk, data.QueryValue("RESFONT", type, table));
  EXPECT_EQ(kRegMultiSz, type);
  RegKey html;
  ASSERT_EQ(kRegOk, html.Open("SOFTWARE\\CLASSES\\htmlfile\\shell\\open\\command", RegAccess::Read));
  // The empty name reads the key's default value.
  EXPECT_FALSE(Text(html, "").empty());
  RegKey appPaths;  // left out on purpose
  EXPECT_EQ(kRegNotFound, appPaths.Open("SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Paths\\HKProfDl.exe",
                                        RegAccess::Read));
  // The example file is in export form: exporting its key gives it back.
  ASSERT_EQ(0, Psdriver("reg export 'HKEY_LOCAL_MACHINE\\System\\CurrentControlSet\\Control\\Print\\Printers\\DEMO\\"
                        "PrinterDriverData'"));
  std::string file0 = ReadFile(kExamples + "/DEMO.reg");
  EXPECT_EQ(0u, file0.find(output_)) << output_;
}

TEST(PpdSummary, ReadsTheStatementsRegistrationNeeds) {
  // Covers a comment line mentioning PageSize, a PaperDimension before its PageSize, a quoted
  // value spanning lines up to *End, a repeated A4 and a dimension that cannot be read.
  const std::string ppd =
      "*PPD-Adobe: \"4.3\"\n"
      "*% comment *PageSize X: \"\"\n"
      "*PaperDimension Early/Early: \"100.5 200\"\n"  // before its PageSize
      "*ModelName: \"Model X\"\n"
      "*NickName: \"Nick\"\n"
      "*ColorDevice: True\n"
      "*DefaultPageSize: A4\n"
      "*DefaultResolution: 1200x600dpi\n"
      "*OpenUI *PageSize/Papier: PickOne\n"
      "*PageSize A4/A4: \"<</PageSize [595 842]\n"
      "/ImagingBBox null>> setpagedevice\"\n"
      "*End\n"
      "*PageSize Early/Early: \"x\"\n"
      "*PageSize NoDim: \"x\"\n"
      "*PageSize A4: \"again\"\n"
      "*CloseUI: *PageSize\n"
      "*PaperDimension A4/A4: \"595 842\"\n"
      "*PaperDimension NoDim: \"bad\"\n";
  psdriver::PpdSummary s;
  std::string error;
  ASSERT_TRUE(psdriver::ReadPpdSummary(ppd, s, error)) << error;
  EXPECT_EQ("Model X", s.modelName);
  EXPECT_EQ("Nick", s.nickName);
  EXPECT_TRUE(s.colorDevice);
  EXPECT_EQ("A4", s.defaultPageSize);
  // Of "1200x600dpi" only the first number counts.
  EXPECT_EQ(1200, psdriver::ResolutionDpi(s.defaultResolution));
  // A4, Early and NoDim in PageSize order; the repeated A4 and the one in the comment are not
  // counted.
  ASSERT_EQ(3u, s.papers.size());
  EXPECT_EQ("A4", s.papers[0].keyword);
  EXPECT_DOUBLE_EQ(842, s.papers[0].heightPoints);
  EXPECT_EQ("Early", s.papers[1].keyword);
  EXPECT_DOUBLE_EQ(100.5, s.papers[1].widthPoints);
  EXPECT_FALSE(s.papers[2].hasDimension);
  EXPECT_EQ(2970, psdriver::PointsToTenthMm(842));
  // A resolution without a dpi figure gives 0.
  EXPECT_EQ(0, psdriver::ResolutionDpi("Standard"));
  // Text without the *PPD-Adobe header is refused.
  EXPECT_FALSE(psdriver::ReadPpdSummary("*% no header\n", s, error));
}

}  // namespace
