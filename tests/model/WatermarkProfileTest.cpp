// The watermark block of the record and the printer's stored profiles in a
// real registry file: defaults with their text rule, the block's byte copy,
// loading (missing, oversized and short values), saving and the list of
// predefined and stored names.
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/WatermarkList.h"
#include "model/WatermarkProfile.h"
#include "platform/registry/Registry.h"
#include "platform/ui/Window.h"
#include "support/TempDir.h"

namespace reg = platform::registry;
using platform::ui::Control;
using platform::ui::ControlKind;

namespace {

const std::string kProfilesKey = "System\\CurrentControlSet\\Control\\Print\\Printers\\KVX 1\\Watermark Profiles";

std::vector<std::string> Texts(const Control& list) {
  std::vector<std::string> out;
  for (const auto& item : list.Items()) out.push_back(item.text);
  return out;
}

class WatermarkProfileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    reg::SetRegistryDatabase(dir_.File("registry.sqlite"));
    record_.SetText("printerName", "KVX 1");
  }
  void TearDown() override {
    reg::CloseRegistryDatabase();
    reg::SetRegistryDatabase("");
  }

  // A record whose whole block differs from the defaults.
  void FillBlock(const char* name, const char* text) {
    record_.SetText("watermarkName", name);
    record_.SetText("watermarkText", text);
    record_.SetText("watermarkFont", "Arial");
    record_.SetInt("watermarkFontData", 0);
    record_.SetInt("watermarkStyle", 3);
    record_.SetInt("watermarkSize", 120);
    record_.SetInt("watermarkAngle", 300);
    record_.SetInt("watermarkColor", 4);
    record_.SetInt("watermarkIntensity", 20);
    record_.SetInt("watermarkBackground", 0);
    record_.SetInt("watermarkOutline", 1);
    record_.SetInt("watermarkPositionMode", 1);
    record_.SetInt("watermarkOffsetX", -306);
    record_.SetInt("watermarkOffsetY", 396);
  }
  void StoreValue(const std::string& name, const std::string& bytes) {
    reg::RegKey key;
    ASSERT_EQ(key.Create(kProfilesKey), reg::kRegOk);
    ASSERT_EQ(key.SetBinary(name, bytes), reg::kRegOk);
  }
  static bool IsDefault(const SettingsRecord& r) {
    return r.GetText("watermarkFont") == "Courier New" && r.GetInt("watermarkStyle") == 0 &&
           r.GetInt("watermarkSize") == 72 && r.GetInt("watermarkAngle") == 45 &&
           r.GetInt("watermarkColor") == 0 && r.GetInt("watermarkIntensity") == 50 &&
           r.GetInt("watermarkBackground") == 1 && r.GetInt("watermarkOutline") == 0 &&
           r.GetInt("watermarkPositionMode") == 0 && r.GetInt("watermarkOffsetX") == 0 &&
           r.GetInt("watermarkOffsetY") == 0;
  }

  test_support::TempDir dir_;
  SettingsRecord record_;
};

TEST_F(WatermarkProfileTest, DefaultsKeepNameAndFontDataAndChooseTheText) {
  struct Case {
    const char* name;
    int editMode;
    const char* text;
  } cases[] = {
      {"VERTRAULICH", 2, "VERTRAULICH"},    // editing a predefined text prints its name
      {"Kein", 2, "Kein"},
      {"VERTRAULICH", 1, "Wasserzeichen"},  // adding: always the new text
      {"VERTRAULICH", 0, "Wasserzeichen"},
      {"vertraulich", 2, "Wasserzeichen"},  // predefined means the exact text
      {"Mein Zeichen", 2, "Wasserzeichen"},
  };
  for (const Case& c : cases) {
    FillBlock(c.name, "alt");
    record_.SetInt("watermarkFontData", 7);
    model::SetWatermarkDefaults(record_, c.editMode);
    EXPECT_TRUE(IsDefault(record_)) << c.name << " mode " << c.editMode;
    EXPECT_EQ(record_.GetText("watermarkText"), c.text) << c.name << " mode " << c.editMode;
    EXPECT_EQ(record_.GetText("watermarkName"), c.name);
    EXPECT_EQ(record_.GetInt("watermarkFontData"), 7);
  }
}

TEST_F(WatermarkProfileTest, BlockIsTheRecordBytesFromNameToOffsetY) {
  FillBlock("Entwurf intern", "NUR INTERN");
  record_.SetInt("watermarkFirstPageOnly", 1);  // just before the block
  record_.SetInt("optionalDisk", 1);            // just behind it
  const SettingsRecord before = record_;
  const model::WatermarkProfile profile = model::TakeWatermarkProfile(record_);
  EXPECT_EQ(std::memcmp(profile.data(), record_.Data() + 818, 148), 0);
  EXPECT_EQ(profile[0], 'E');
  EXPECT_EQ(profile[146] | profile[147] << 8, 396);

  SettingsRecord other;
  other.SetInt("watermarkFirstPageOnly", 1);
  other.SetInt("optionalDisk", 1);
  other.SetText("printerName", "KVX 1");
  model::ApplyWatermarkProfile(other, profile);
  EXPECT_EQ(other, before);
}

TEST_F(WatermarkProfileTest, SaveAndLoadRoundTripThroughTheRegistryFile) {
  FillBlock("Entwurf intern", "NUR INTERN");
  const model::WatermarkProfile saved = model::TakeWatermarkProfile(record_);
  model::SaveWatermarkProfile(record_);

  // The stored value: REG_BINARY, 148 bytes, the block.
  reg::CloseRegistryDatabase();
  reg::RegKey key;
  ASSERT_EQ(key.Open(kProfilesKey, reg::RegAccess::Read), reg::kRegOk);
  std::uint32_t type = 0;
  std::string data;
  ASSERT_EQ(key.QueryValue("Entwurf intern", type, data), reg::kRegOk);
  EXPECT_EQ(type, reg::kRegBinary);
  ASSERT_EQ(data.size(), 148u);
  EXPECT_EQ(std::memcmp(data.data(), saved.data(), 148), 0);

  SettingsRecord fresh;
  fresh.SetText("printerName", "KVX 1");
  fresh.SetText("watermarkName", "ENTWURF INTERN");  // value names ignore case
  EXPECT_TRUE(model::LoadWatermarkProfile(fresh, 0));
  EXPECT_EQ(model::TakeWatermarkProfile(fresh), saved);

  // Another printer does not see it.
  SettingsRecord elsewhere;
  elsewhere.SetText("printerName", "KVX 2");
  elsewhere.SetText("watermarkName", "Entwurf intern");
  EXPECT_FALSE(model::LoadWatermarkProfile(elsewhere, 0));
  EXPECT_TRUE(IsDefault(elsewhere));
}

TEST_F(WatermarkProfileTest, UnusableValuesGiveTheDefaults) {
  FillBlock("Gross", "x");
  StoreValue("Gross", std::string(149, '\x01'));
  EXPECT_FALSE(model::LoadWatermarkProfile(record_, 0));
  EXPECT_TRUE(IsDefault(record_));
  EXPECT_EQ(record_.GetText("watermarkText"), "Wasserzeichen");
  EXPECT_EQ(record_.GetText("watermarkName"), "Gross");

  FillBlock("Fehlt", "x");
  EXPECT_FALSE(model::LoadWatermarkProfile(record_, 2));
  EXPECT_TRUE(IsDefault(record_));

  // A short value is laid over the defaults.
  FillBlock("Kurz", "x");
  StoreValue("Kurz", std::string("Kurz\0\0\0\0", 8));
  EXPECT_TRUE(model::LoadWatermarkProfile(record_, 0));
  EXPECT_TRUE(IsDefault(record_));
  EXPECT_EQ(record_.GetText("watermarkName"), "Kurz");

  // No printer name: no key, the defaults, nothing created.
  SettingsRecord unnamed;
  unnamed.SetText("watermarkName", "Kurz");
  EXPECT_FALSE(model::LoadWatermarkProfile(unnamed, 0));
  EXPECT_TRUE(IsDefault(unnamed));
}

TEST_F(WatermarkProfileTest, TextsOfAForeignValueEndInsideTheirFields) {
  // A value of the right size whose texts fill their fields to the last byte.
  FillBlock("Voll", "x");
  std::string bytes(148, 'A');
  bytes.replace(128, 20, std::string(20, '\0'));  // the numbers behind the texts
  StoreValue("Voll", bytes);
  EXPECT_TRUE(model::LoadWatermarkProfile(record_, 0));
  EXPECT_EQ(record_.GetText("watermarkName"), std::string(31, 'A'));
  EXPECT_EQ(record_.GetText("watermarkText"), std::string(63, 'A'));
  EXPECT_EQ(record_.GetText("watermarkFont"), std::string(31, 'A'));
  for (int end : {818 + 31, 850 + 63, 914 + 31}) EXPECT_EQ(record_.Data()[end], 0) << end;

  // Texts that end inside their fields are taken byte for byte, bytes
  // behind their ends included.
  FillBlock("Sauber", "Text");
  model::WatermarkProfile profile = model::TakeWatermarkProfile(record_);
  profile[20] = 'z';  // behind the name's end
  StoreValue("Sauber", std::string(profile.begin(), profile.end()));
  FillBlock("Sauber", "anders");
  EXPECT_TRUE(model::LoadWatermarkProfile(record_, 0));
  EXPECT_EQ(model::TakeWatermarkProfile(record_), profile);
}

TEST_F(WatermarkProfileTest, SaveWithoutNameStoresNothing) {
  FillBlock("", "x");
  model::SaveWatermarkProfile(record_);
  reg::RegKey key;
  EXPECT_EQ(key.Open(kProfilesKey, reg::RegAccess::Read), reg::kRegNotFound);
}

TEST_F(WatermarkProfileTest, APrinterNameThatNamesNoKeyOfItsOwnReachesNoKey) {
  // "Printers\DEMO" is another printer's key; an empty name would be the
  // root of the tree. Neither may take or give profiles.
  StoreValue("Hausmarke", std::string(model::kWatermarkProfileSize, 'x'));
  for (const char* printer : {"DEMO\\Watermark Profiles\\..", "", "X\\Y"}) {
    FillBlock("Hausmarke", "neu");
    record_.SetText("printerName", printer);
    model::SaveWatermarkProfile(record_);
    EXPECT_FALSE(model::DeleteWatermarkProfile(record_)) << printer;
    EXPECT_FALSE(model::LoadWatermarkProfile(record_, 2)) << printer;
    EXPECT_TRUE(IsDefault(record_)) << printer;
  }
  reg::RegKey key;
  ASSERT_EQ(key.Open(kProfilesKey, reg::RegAccess::Read), reg::kRegOk);
  std::uint32_t type = 0;
  std::string data;
  ASSERT_EQ(key.QueryValue("Hausmarke", type, data), reg::kRegOk);
  EXPECT_EQ(data, std::string(model::kWatermarkProfileSize, 'x')) << "the stored profile is untouched";
  EXPECT_EQ(key.Open("Hausmarke", reg::RegAccess::Read), reg::kRegNotFound) << "nothing created at the root";
}

TEST_F(WatermarkProfileTest, ListHoldsPredefinedTextsThenStoredNamesOnce) {
  Control list(nullptr, 1079, ControlKind::DropDownList, 0);
  list.AddString("old entry");
  app::FillWatermarkList(list, record_);  // no key yet
  EXPECT_EQ(Texts(list), (std::vector<std::string>{"Kein", "VERTRAULICH", "KOPIEREN", "ENTWURF", "ENDE",
                                                   "ORIGINAL", "TEST"}));
  EXPECT_EQ(list.GetCurSel(), 0);

  FillBlock("Zweiter", "x");
  model::SaveWatermarkProfile(record_);
  FillBlock("Erster", "x");
  model::SaveWatermarkProfile(record_);
  FillBlock("Vertraulich", "x");  // a predefined text in other case: listed once
  model::SaveWatermarkProfile(record_);
  StoreValue(std::string(261, 'N'), std::string(148, '\0'));  // name too long to list
  StoreValue("Zu lang", std::string(261, '\0'));              // data too long to list
  StoreValue("Letzter", std::string(148, '\0'));

  app::FillWatermarkList(list, record_);
  // The stored names follow in the registry's order: by name.
  EXPECT_EQ(Texts(list), (std::vector<std::string>{"Kein", "VERTRAULICH", "KOPIEREN", "ENTWURF", "ENDE",
                                                   "ORIGINAL", "TEST", "Erster", "Letzter", "Zweiter"}));
  EXPECT_EQ(list.GetItemData(1), 2u);
  EXPECT_EQ(list.GetItemData(7), 8u);
  EXPECT_EQ(list.GetCurSel(), 0);

  // Deleting takes a profile out of the next list; a second delete fails.
  record_.SetText("watermarkName", "Erster");
  EXPECT_TRUE(model::DeleteWatermarkProfile(record_));
  EXPECT_FALSE(model::DeleteWatermarkProfile(record_));
  app::FillWatermarkList(list, record_);
  EXPECT_EQ(list.FindStringExact(-1, "Erster"), platform::ui::kListError);
  EXPECT_EQ(list.GetCount(), 9);
}

}  // namespace
