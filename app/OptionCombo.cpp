/*
 * Fills drop-down lists with items that carry option codes, from a code table or a PPD feature,
 * reads and sets the selection by code, and drops choices the PPD's constraints forbid.
 * RemoveConstrainedChoices walks the database's constraint cursor, and FilterByInstalledOptions
 * runs it once for each installable option that filters paper lists, keyed on that option's flag
 * in the record.
 */
#include "app/OptionCombo.h"

#include <cstring>

#include "model/InstallableOptions.h"
#include "model/OptionCodes.h"

namespace app {
namespace {

bool SameText(const char* a, const char* b) { return a && b && std::strcmp(a, b) == 0; }

}  // namespace

// Both fills append, also to a list with the sorted style: the PPD's order
// (or the table's) is the order shown, and the selection counts on it.
void OptionCombo::FillFromTable(const model::CodeTable& table, std::int32_t code) {
  int select = 0;
  for (const model::CodeTableRow& row : table) {
    int index = list_.InsertString(-1, row.text);
    // A failed insert adds no item, so the row gets no data and cannot become the selection.
    if (index < 0) continue;
    list_.SetItemData(index, static_cast<std::uint32_t>(row.code));
    if (row.code == code) select = index;
  }
  list_.SetCurSel(select);
}

bool OptionCombo::FillFromFeature(const ppd::PpdDatabase* database, const char* keyword, const model::CodeTable& table,
                                  std::int32_t code) {
  if (!database || !keyword) return false;
  const ppd::PpdOption* option = nullptr;
  if (!database->FindOptions(keyword, &option)) return false;
  int appended = 0;
  int select = 0;
  for (; option; option = database->NextOption(option)) {
    const char* optionKeyword = database->Text(option->keyword);
    const char* text = database->ShownText(option);
    if (!optionKeyword || !text) continue;
    std::int32_t optionCode = model::OptionCode(database, keyword, table, optionKeyword);
    int index = list_.InsertString(-1, text);
    if (index < 0) continue;
    list_.SetItemData(index, static_cast<std::uint32_t>(optionCode));
    // Example: in a list already holding 2 items, a match on the 3rd appended option sets select
    // to 2, not its list index 4.
    if (optionCode == code) select = appended;
    ++appended;
  }
  if (appended > 0) list_.SetCurSel(select);
  return true;
}

int OptionCombo::GetCurSel() const { return list_.GetCurSel(); }

std::int32_t OptionCombo::SelectedCode() const {
  int index = list_.GetCurSel();
  // With no selection this returns -1, the same value that means no choice among codes.
  if (index < 0) return -1;
  return static_cast<std::int32_t>(list_.GetItemData(index));
}

bool OptionCombo::SelectCode(std::int32_t code) {
  for (int i = 0; i < list_.GetCount(); ++i) {
    if (static_cast<std::int32_t>(list_.GetItemData(i)) == code) {
      list_.SetCurSel(i);
      return true;
    }
  }
  return false;
}

const char* FindOptionByCode(const ppd::PpdDatabase* database, const char* keyword, const model::CodeTable& table,
                             std::int32_t code) {
  // Only a found option is passed to ShownText; no match gives null.
  const ppd::PpdOption* option = model::OptionWithCode(database, keyword, table, code);
  return option ? database->ShownText(option) : nullptr;
}

void RemoveConstrainedChoices(const ppd::PpdDatabase* database, const char* keyword, const char* optionText,
                              platform::ui::Control& list, const char* otherKeyword) {
  if (!database || !keyword || !optionText || !otherKeyword) return;
  int cursor = 0;
  const char* constrainedKeyword = nullptr;
  const char* constrainedOption = nullptr;
  while (database->NextConstraint(keyword, optionText, &constrainedKeyword, &constrainedOption, &cursor)) {
    if (!SameText(constrainedKeyword, otherKeyword)) continue;
    if (!constrainedOption) continue;  // the whole keyword: nothing to remove
    // The selection is read again for each constraint because earlier deletions shift the indices.
    int selected = list.GetCurSel();
    int found = list.FindString(-1, constrainedOption);
    if (found < 0) continue;
    list.DeleteString(found);
    if (found == selected) list.SetCurSel(0);
  }
}

void FilterByInstalledOptions(const ppd::PpdDatabase* database, const SettingsRecord& record,
                              platform::ui::Control& list, const char* keyword) {
  for (const model::InstallableOption& option : model::kInstallableOptions) {
    if (!option.filtersPaperLists) continue;
    // The state text is looked up as the installable option's choice in the PPD's constraints.
    const char* state = record.GetInt(option.flag) != 0 ? "Installiert" : "Nicht installiert";
    RemoveConstrainedChoices(database, option.keyword, state, list, keyword);
  }
}

bool HasFeature(const ppd::PpdDatabase* database, const char* keyword) {
  const ppd::PpdOption* first = nullptr;
  // FindOptions runs only when a database is given; the option it finds is not used.
  return database && database->FindOptions(keyword, &first);
}

}  // namespace app
