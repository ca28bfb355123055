/*
 * Resets a list, fills it with the predefined watermark texts, then adds each stored profile name
 * not yet present, tagged with the stored-profile code.
 */
#include "app/WatermarkList.h"

#include <cstdint>
#include <string>

#include "app/OptionCombo.h"
#include "model/CodeTables.h"
#include "model/WatermarkProfile.h"

namespace app {
namespace {

constexpr std::int32_t kStoredProfileCode = 8;  // watermarkCode of a stored profile

}  // namespace

void FillWatermarkList(platform::ui::Control& list, const SettingsRecord& record) {
  list.ResetContent();
  OptionCombo(list).FillFromTable(model::WatermarkTextTable, 0);
  for (const std::string& name : model::StoredWatermarkNames(record)) {
    if (list.FindStringExact(-1, name) != platform::ui::kListError) continue;
    // AddString puts the name in its sorted place in a sorted list, unlike the appended predefined
    // texts.
    int item = list.AddString(name);
    if (item >= 0) list.SetItemData(item, kStoredProfileCode);
  }
}

}  // namespace app
