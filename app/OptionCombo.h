// Option lists: drop-down lists whose items carry a record code as item
// data, filled from a code table or from a PPD feature, and the operations
// that drop the choices the PPD's constraints forbid.
//
// Codes are the record's 16-bit codes widened to 32 bits; -1 means no
// choice. Items are always appended, also to a list with the sorted style;
// only names a page adds itself (AddString) go to their sorted place.
#pragma once

#include <cstdint>

#include "model/CodeTables.h"
#include "link/SettingsRecord.h"
#include "platform/ui/Window.h"
#include "ppd/PpdDatabase.h"

namespace app {

class OptionCombo {
 public:
  // Works on `list` (a drop-down list or combo box of a page); not owned.
  explicit OptionCombo(platform::ui::Control& list) : list_(list) {}

  // Appends every row's text in table order with its code as item data and
  // selects the item of the last row whose code is `code`, or item 0 when no
  // row has it. The list is expected to be empty.
  void FillFromTable(const model::CodeTable& table, std::int32_t code);

  // False, with the list unchanged, without a database or without a feature
  // `keyword`. Otherwise appends every option of the feature that has a
  // keyword: its translation as text (the keyword when it has none), its
  // code (model/OptionCodes.h) as item data. Then
  // selects by index the last appended item whose code is `code`, counting
  // only the items this call appended (0 when none matches; a feature without
  // options leaves the list empty). True.
  bool FillFromFeature(const ppd::PpdDatabase* database, const char* keyword, const model::CodeTable& table,
                       std::int32_t code);

  // Index of the selected item, -1 when none.
  int GetCurSel() const;
  // Item data of the selected item, -1 when none.
  std::int32_t SelectedCode() const;
  // Selects the first item whose item data is `code`; false, with the
  // selection unchanged, when no item has it.
  bool SelectCode(std::int32_t code);

  platform::ui::Control& List() const { return list_; }

 private:
  platform::ui::Control& list_;
};

// True when a database is given and it has a feature `keyword`.
bool HasFeature(const ppd::PpdDatabase* database, const char* keyword);

// The text shown for the first option of feature `keyword` whose code
// (model/OptionCodes.h) is `code`: its translation, else its keyword; null
// without a database, without such a feature or without such an option.
const char* FindOptionByCode(const ppd::PpdDatabase* database, const char* keyword, const model::CodeTable& table,
                             std::int32_t code);

// Removes from `list` every choice of `otherKeyword` that the PPD forbids
// together with the option (translation) `optionText` of `keyword`: for each
// constraint naming an option of `otherKeyword`, the first item whose text
// begins with that option's translation (without regard to case) is deleted;
// when it was the selected item, item 0 becomes selected. A constraint that
// covers the whole other keyword removes nothing. Nothing without a
// database. Uses the PPD's one constraint walk: never call it inside another.
void RemoveConstrainedChoices(const ppd::PpdDatabase* database, const char* keyword, const char* optionText,
                              platform::ui::Control& list, const char* otherKeyword);

// Applies RemoveConstrainedChoices to `list` for `keyword` once for each
// installable option the record knows (OptionalBin, OptionalBin2 ..
// OptionalBin5, Optionalfeeder, Optionalenvelope, OptionalMailbox, in that
// order), with the option text "Installiert" when its flag is set and
// "Nicht installiert" when it is not.
void FilterByInstalledOptions(const ppd::PpdDatabase* database, const SettingsRecord& record,
                              platform::ui::Control& list, const char* keyword);

}  // namespace app
