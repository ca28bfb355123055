// The CRD colour matching dialog as a user drives it (headless, in process):
// the CRD lists, colour-space files loaded from disk and recorded in the
// profile store (read back with `psdriver reg export`), the colour folder
// the file dialog starts in.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "ColorTestSupport.h"
#include "app/DriverContext.h"
#include "pages/features/CrdDlg.h"
#include "pages/features/ProfileStore.h"
#include "platform/loop/MessageLoop.h"
#include "platform/ui/Ui.h"
#include "platform/ui/headless/HeadlessBackend.h"
#include "support/TempDir.h"
#include "support/Watchdog.h"

using platform::ui::headless::HeadlessBackend;
namespace ui = platform::ui;
using namespace std::chrono_literals;
using color_test::Bytes;
using Fields = std::vector<std::pair<const char*, int>>;

namespace {

// The key where colour-space files loaded through the dialog are recorded. Its values are 360
// bytes long.
const std::string kCsaKey = color_test::kPrinterKey + "\\Printer Resident\\CSA Profiles";

// The model name decides whether the load button 1405 is enabled. It is enabled for "HALVOR-KVX
// CL2400" and disabled for "Farbtest C1".
SettingsRecord Record(const char* model, const Fields& fields) {
  SettingsRecord r;
  r.SetText("printerName", "Farbdrucker");
  r.SetText("modelName", model);
  for (auto [name, value] : fields) r.SetInt(name, value);
  return r;
}

class CrdDlgTest : public ::testing::Test {
 protected:
  // Points XDG_DATA_HOME at the temporary folder, so the colour folder the file dialog starts in
  // lies under data_. TearDown restores the earlier value, or unsets it if there was none.
  void SetUp() override {
    platform::loop::MessageLoop::Current().Reset();
    const char* old = std::getenv("XDG_DATA_HOME");
    oldDataHome_ = old ? old : "";
    hadDataHome_ = old != nullptr;
    setenv("XDG_DATA_HOME", data_.path().c_str(), 1);
  }
  void TearDown() override {
    if (hadDataHome_)
      setenv("XDG_DATA_HOME", oldDataHome_.c_str(), 1);
    else
      unsetenv("XDG_DATA_HOME");
  }

  // The PPD lives only for this run. The context's pointer to it is cleared before `database` is
  // destroyed. The file requests, message boxes and help requests are kept for the test to inspect
  // afterwards.
  int Run(const char* ppd, const SettingsRecord& record, const std::string& script) {
    color_test::Ppd database(ppd);
    EXPECT_NE(database.get(), nullptr);
    context_.record = record;
    context_.database = database.get();
    HeadlessBackend backend(script);
    EXPECT_TRUE(backend.Parsed()) << backend.FailureMessage();
    CCrdDlg dialog(context_);
    int result = dialog.DoModal();
    EXPECT_FALSE(backend.Failed()) << backend.FailureMessage();
    EXPECT_TRUE(backend.AtEnd());
    files_ = backend.OpenFileRequests();
    boxes_ = backend.MessageBoxes();
    helps_ = backend.HelpRequests();
    context_.database = nullptr;
    return result;
  }

  test_support::Watchdog watchdog_{20s};
  ui::WinApp app_;
  test_support::TempDir data_{"psdlg-data"};
  std::string oldDataHome_;
  bool hadDataHome_ = false;
  color_test::TempRegistry registry_;
  app::DriverContext context_;
  std::vector<ui::OpenFileRequest> files_;
  std::vector<ui::headless::MessageBoxRecord> boxes_;
  std::vector<ui::HelpRequest> helps_;
};

// Lists 1400 to 1403 follow crdDefault, crdImages, crdText and crdGraphics: Keine 0, Geschäftlich
// 1, Farbmetrisch 2, Druckerstandard 3, Fotografisch 4. In list 1404, sRGB is 125, Apple RGB 126
// and Druckvorstufe 128. The unknown graphics code 9 falls back to Geschäftlich, so OK writes 1.
TEST_F(CrdDlgTest, ListsInPpdOrderAndOkWritesTheFiveCodes) {
  int result = Run("color.ppd",
                   Record("Farbtest C1", {{"crdDefault", 4}, {"crdImages", 0}, {"crdText", 2}, {"crdGraphics", 9},
                                          {"crdColorSpace", 126}}),
                   "expect 1400 items \"Geschäftlich\" \"Farbmetrisch\" \"Fotografisch\" \"Druckerstandard\" \"Keine\"\n"
                   "expect 1400 selected \"Fotografisch\"\nexpect 1401 selected \"Keine\"\n"
                   "expect 1402 selected \"Farbmetrisch\"\n"
                   "expect 1403 selected \"Geschäftlich\"\n"  // a code the PPD lacks: the first choice
                   "expect 1404 items \"sRGB\" \"Apple RGB\" \"Druckvorstufe\" \"Keiner\"\n"
                   "expect 1404 selected \"Apple RGB\"\n"
                   "expect 1405 disabled\n"
                   "select 1401 \"Druckerstandard\"\nselect 1404 \"Druckvorstufe\"\n"
                   "click 1406\nexpect help 116\n"
                   "ok\n");
  EXPECT_EQ(result, ui::kIdOk);
  const Fields expected = {{"crdDefault", 4}, {"crdImages", 3}, {"crdText", 2}, {"crdGraphics", 1},
                           {"crdColorSpace", 128}};
  for (auto [name, value] : expected) EXPECT_EQ(context_.record.GetInt(name), value) << name;
}

// color-plain.ppd offers no CRD choices. Lists 1400 to 1403 stay empty and list 1404 holds only
// the stored file, unselected. OK writes -1 to all five codes.
TEST_F(CrdDlgTest, WithoutPpdChoicesOkWritesNoChoice) {
  features::ProfileEntry entry{"alt.csa", "alt.csa", "/daten/alt.csa"};
  ASSERT_TRUE(features::StoreProfile(Record("", {}), entry, features::kStoredColorSpace));
  Run("color-plain.ppd", Record("Farbtest C2", {{"crdDefault", 1}, {"crdColorSpace", 125}}),
      "expect 1400 items\nexpect 1404 items \"alt.csa\"\nexpect 1404 selected none\nok\n");
  for (const char* field : {"crdDefault", "crdImages", "crdText", "crdGraphics", "crdColorSpace"})
    EXPECT_EQ(context_.record.GetInt(field), -1) << field;
}

// A stored file is listed even for a model that cannot load files. Choosing it writes code 131 and
// its name into the record at once, and Cancel does not undo them.
TEST_F(CrdDlgTest, LoadedFilesListedForEveryModelAndKeptOnCancel) {
  features::ProfileEntry entry{"Fruehere Datei.csa", "Fruehere Datei.csa", "/daten/Fruehere Datei.csa"};
  ASSERT_TRUE(features::StoreProfile(Record("", {}), entry, features::kStoredColorSpace));
  int result = Run("color.ppd", Record("Farbtest C1", {{"crdColorSpace", 125}}),
                   "expect 1405 disabled\n"
                   "expect 1404 items \"sRGB\" \"Apple RGB\" \"Druckvorstufe\" \"Keiner\" \"Fruehere Datei.csa\"\n"
                   "select 1404 \"Fruehere Datei.csa\"\n"
                   "cancel\n");
  EXPECT_EQ(result, ui::kIdCancel);
  EXPECT_EQ(context_.record.GetInt("crdColorSpace"), 131);
  EXPECT_EQ(context_.record.GetText("csaProfileName"), "Fruehere Datei.csa");
}

// With code 131 and the name "sRGB", the stored file stays chosen, not the PPD's sRGB (code 125).
TEST_F(CrdDlgTest, LoadedFileNamedLikeAPpdChoiceStaysChosen) {
  // A file without extension may be named like a PPD colour space.
  features::ProfileEntry entry{"sRGB", "sRGB", "/daten/sRGB"};
  ASSERT_TRUE(features::StoreProfile(Record("", {}), entry, features::kStoredColorSpace));
  SettingsRecord r = Record("Farbtest C1", {{"crdColorSpace", 131}});
  r.SetText("csaProfileName", "sRGB");
  Run("color.ppd", r, "expect 1404 items \"sRGB\" \"Apple RGB\" \"Druckvorstufe\" \"Keiner\" \"sRGB\"\nok\n");
  EXPECT_EQ(context_.record.GetInt("crdColorSpace"), 131);
  EXPECT_EQ(context_.record.GetText("csaProfileName"), "sRGB");
}

// The model's first word, HALVOR-KVX, names the family folder that the file dialog starts in.
TEST_F(CrdDlgTest, LoadingAFileRecordsItsNameAndPath) {
  // The colour folder exists: the file dialog starts there.
  std::filesystem::create_directories(data_.path() + "/psdlg/color/HALVOR-KVX");
  const std::string name = "Farbraum fuer die Hausfarben der Firma.csa";  // 42 characters
  const std::string folder = data_.path() + "/Farbräume/2024";
  std::filesystem::create_directories(folder);
  std::ofstream(folder + "/" + name) << "csa";
  const std::string path = folder + "/" + name;
  const std::string path1252 = data_.path() + "/Farbr\xE4ume/2024/" + name;
  EXPECT_TRUE(IsColorSpaceModel("HALVOR-KVX CL2400"));
  int result = Run("color.ppd", Record("HALVOR-KVX CL2400", {{"crdColorSpace", 125}}),
                   "expect 1405 enabled\n"
                   "file \"" + path + "\"\nclick 1405\n"
                   "expect 1404 selected \"" + name + "\"\n"
                   "ok\n");
  EXPECT_EQ(result, ui::kIdOk);
  EXPECT_EQ(context_.record.GetInt("crdColorSpace"), 131);
  // The record keeps the first 31 of the name's 42 characters.
  EXPECT_EQ(context_.record.GetText("csaProfileName"), name.substr(0, 31));
  ASSERT_EQ(files_.size(), 1u);
  EXPECT_EQ(files_[0].initialDir, data_.path() + "/psdlg/color/HALVOR-KVX");
  EXPECT_EQ(files_[0].defaultExt, "csa");
  // The filter is a list of zero-terminated strings, so its length must be given: 24 bytes
  // including both zeros.
  EXPECT_EQ(files_[0].filter, std::string("CSA Files (*.csa)\0*.csa\0", 24));

  bool found = false;
  auto bytes = color_test::ExportedBinary(color_test::RegExport(kCsaKey), name, found);
  ASSERT_TRUE(found);
  // The stored value holds the full name at offset 4, the cut name at 68 and the path at 100.
  // Bytes 0 to 3 stay zero. The path is stored in Windows-1252, so "ä" becomes the single byte E4.
  EXPECT_EQ(bytes, Bytes(360).Text(4, name).Text(68, name.substr(0, 31)).Text(100, path1252).data);

  // Opened again, the cut name in the record still chooses the file.
  Run("color.ppd", context_.record, "expect 1404 selected \"" + name + "\"\nok\n");
  EXPECT_EQ(context_.record.GetInt("crdColorSpace"), 131);
}

TEST_F(CrdDlgTest, CancelledFileDialogAndOverlongPathChangeNothing) {
  const std::string folder = data_.path() + "/" + std::string(130, 'd') + "/" + std::string(130, 'e');
  std::filesystem::create_directories(folder);
  const std::string longPath = folder + "/zu-lang.csa";  // over 259 characters
  std::ofstream(longPath) << "csa";
  // The first click has no "file" line, so the file dialog is cancelled. The second picks a path
  // over 259 characters, which brings up the message instead of adding an item.
  Run("color.ppd", Record("HALVOR-KVX CL2400", {{"crdColorSpace", 125}}),
      "click 1405\n"
      "file \"" + longPath + "\"\nclick 1405\n"
      "expect message \"Der Pfad der Datei ist zu lang (höchstens 259 Zeichen).\"\n"
      "expect 1404 items \"sRGB\" \"Apple RGB\" \"Druckvorstufe\" \"Keiner\"\n"
      "expect 1404 selected \"sRGB\"\n"
      "ok\n");
  EXPECT_EQ(context_.record.GetInt("crdColorSpace"), 125);
  // Both clicks opened the file dialog.
  ASSERT_EQ(files_.size(), 2u);
  // No colour folder of the family: the dialog starts in the colour folder above it.
  EXPECT_EQ(files_[0].initialDir, data_.path() + "/psdlg/color");
  // found starts true, so the check below shows that ExportedBinary reset it.
  bool found = true;
  color_test::ExportedBinary(color_test::RegExport(kCsaKey), "zu-lang.csa", found);
  EXPECT_FALSE(found);
}

}  // namespace
