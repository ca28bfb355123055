// The profile store: the sub-key of each kind, the 360-byte entries (read
// back with `psdriver reg export`), and the look-ups on a registry file of
// its own.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ColorTestSupport.h"
#include "pages/features/ProfileStore.h"
#include "platform/ui/Dialog.h"
#include "resources/Dialogs.h"

using namespace features;
using color_test::Bytes;
namespace reg = platform::registry;
namespace ui = platform::ui;

namespace {

// Every store and look-up below goes through this record, so all of them reach the same printer
// key in the test's temporary registry.
SettingsRecord Printer() {
  SettingsRecord r;
  r.SetText("printerName", "Farbdrucker");
  return r;
}

// Each kind code picks a sub-key under the printer's Printer Resident key. The last case shows
// that a code other than the four listed ones lands in CSA Profiles, the same as 131.
TEST(ProfileStoreTest, EachKindHasItsSubKeyAndEntryLayout) {
  color_test::TempRegistry registry;
  struct Case {
    std::int32_t code;
    const char* subKey;
    ProfileEntry entry;
    Bytes expected;
  } cases[] = {
      {108, "RGB Source Profiles", {"Buero", "", "BUERO.ICC"}, Bytes(360)},
      {119, "Simulation Profiles", {"Zeitung", "", "ZEITUNG.ICC"}, Bytes(360)},
      {138, "Destination Profiles", {"Matt", "", "MATT.ICC"}, Bytes(360)},
      {131, "CSA Profiles", {"Haus.csa", "Haus.csa", "/daten/Haus.csa"}, Bytes(360)},
      {5, "CSA Profiles", {"Andere", "", "ANDERE.ICC"}, Bytes(360)},  // any other code
  };
  // The expected block is 360 zero bytes with the description at offset 4, the file at 100 and,
  // only when one is given, the file copy at 68. All entries are stored before any is read, so the
  // second loop also shows that storing one kind leaves the others intact.
  for (Case& c : cases) {
    c.expected.Text(4, c.entry.description).Text(100, c.entry.file);
    if (!c.entry.fileCopy.empty()) c.expected.Text(68, c.entry.fileCopy);
    ASSERT_TRUE(StoreProfile(Printer(), c.entry, c.code)) << c.code;
  }
  // Each entry is read back from the registry export by its description, under its kind's sub-key,
  // and compared byte for byte.
  for (const Case& c : cases) {
    bool found = false;
    auto bytes = color_test::ExportedBinary(
        color_test::RegExport(color_test::kPrinterKey + "\\Printer Resident\\" + c.subKey), c.entry.description,
        found);
    ASSERT_TRUE(found) << c.code;
    EXPECT_EQ(bytes, c.expected.data) << c.code;
  }
}

// The offsets give the field widths: an ICC description runs from 4 to 100, which is 95 characters
// plus a terminator. The file runs from 100 to 360, which is 259. In the CSA layout the
// description ends at 68, giving 63, and the copy runs from 68 to 100, giving 31.
TEST(ProfileStoreTest, TextsAreCutToTheirFields) {
  const std::string name(80, 'n'), path(300, 'p');
  ProfileBytes icc = PackProfileEntry({name, "", path});
  ProfileEntry back = UnpackProfileEntry(icc.data(), icc.size(), kStoredSimulation);
  EXPECT_EQ(back.description, name);  // 95 characters fit an ICC description
  EXPECT_EQ(back.file, path.substr(0, 259));
  ProfileBytes csa = PackProfileEntry({name, name, path});
  back = UnpackProfileEntry(csa.data(), csa.size(), kStoredColorSpace);
  EXPECT_EQ(back.description, name.substr(0, 63));
  EXPECT_EQ(back.fileCopy, name.substr(0, 31));
  // A short value reads its missing bytes as empty texts.
  back = UnpackProfileEntry(csa.data(), 50, kStoredColorSpace);
  // With only 50 bytes, the description starting at offset 4 keeps 46 of its characters. The file
  // field at offset 100 lies past the end and reads as empty.
  EXPECT_EQ(back.description, name.substr(0, 46));
  EXPECT_EQ(back.file, "");
}

TEST(ProfileStoreTest, LookUps) {
  color_test::TempRegistry registry;
  ASSERT_TRUE(StoreProfile(Printer(), {"Zeitung", "", "ZEITUNG.ICC"}, kStoredSimulation));
  const std::string longName = "Proof fuer den Offsetdruck auf Naturpapier";
  ASSERT_TRUE(StoreProfile(Printer(), {longName, "", "NATUR.ICC"}, kStoredSimulation));

  ProfileEntry entry;
  EXPECT_TRUE(FindStoredProfile(Printer(), "Zeitung", kStoredSimulation, entry));
  EXPECT_EQ(entry.file, "ZEITUNG.ICC");
  // A look-up succeeds only when both the description and the kind match.
  EXPECT_FALSE(FindStoredProfile(Printer(), "zeitung", kStoredSimulation, entry));  // exact
  EXPECT_FALSE(FindStoredProfile(Printer(), "Zeitung", kStoredRgbSource, entry));   // another kind

  SettingsRecord r = Printer();
  // The long description is found in full, but simulationProfileName keeps only its first 31
  // characters.
  EXPECT_TRUE(SelectStoredProfileName(r, longName, kStoredSimulation));
  EXPECT_EQ(r.GetText("simulationProfileName"), longName.substr(0, 31));
  EXPECT_FALSE(SelectStoredProfileName(r, "Fehlt", kStoredSimulation));

  // A missing kind's key is created empty by a look-up.
  EXPECT_FALSE(FindStoredProfile(Printer(), "Zeitung", kStoredDestination, entry));
  // This open succeeds only because the failed look-up just above created the Destination Profiles
  // key.
  reg::RegKey created;
  EXPECT_EQ(created.Open(color_test::kPrinterKey + "\\Printer Resident\\Destination Profiles", reg::RegAccess::Read),
            reg::kRegOk);
  // A printer name that would reach another key finds and writes nothing.
  SettingsRecord other;
  other.SetText("printerName", "Farbdrucker\\Printer Resident");
  EXPECT_FALSE(FindStoredProfile(other, "Zeitung", kStoredSimulation, entry));
  EXPECT_FALSE(StoreProfile(other, {"X", "", "X.ICC"}, kStoredSimulation));
}

// The names are stored out of order and in mixed case. The check below expects alpha, Matt,
// Zeitung, an order that ignores case, with Keine kept ahead of them.
TEST(ProfileStoreTest, ListAndDelete) {
  color_test::TempRegistry registry;
  for (const char* name : {"Zeitung", "alpha", "Matt"})
    ASSERT_TRUE(StoreProfile(Printer(), {name, "", "X.ICC"}, kStoredSimulation));
  ui::Dialog dialog(resources::Dialog(resources::kIccDialog));
  dialog.Create(nullptr, 0, 0);
  ui::Control& list = *dialog.GetDlgItem(1422);
  list.ModifyStyle(ui::style::kSorted, 0);
  list.AddString("Keine");  // a PPD choice before the stored names
  list.SetItemData(0, 113);
  // Each stored name is added with item data 119, the code that the first test maps to Simulation
  // Profiles.
  ListStoredProfiles(Printer(), list, kStoredSimulation);
  std::vector<std::string> items;
  for (const auto& item : list.Items()) items.push_back(item.text + "=" + std::to_string(item.data));
  EXPECT_EQ(items, (std::vector<std::string>{"Keine=113", "alpha=119", "Matt=119", "Zeitung=119"}));

  // Index 2 is Matt. Deleting it removes it from the list and from the registry, and the selection
  // falls back to index 0.
  list.SetCurSel(2);
  DeleteStoredProfile(Printer(), list, kStoredSimulation);
  EXPECT_EQ(list.GetCount(), 3);
  EXPECT_EQ(list.GetCurSel(), 0);
  ProfileEntry entry;
  EXPECT_FALSE(FindStoredProfile(Printer(), "Matt", kStoredSimulation, entry));
  EXPECT_TRUE(FindStoredProfile(Printer(), "alpha", kStoredSimulation, entry));
}

}  // namespace
