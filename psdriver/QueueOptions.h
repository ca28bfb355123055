// Record fields versus the options of a print queue: PPD option keywords
// (through the code tables) and the standard job options that every queue
// takes (orientation-requested, sides, number-up, copies, collate,
// page-border). One table says which field goes with which option; fields
// that are not in it have no counterpart on a queue.
#pragma once

#include <span>
#include <string>
#include <utility>
#include <vector>

#include "model/CodeTables.h"
#include "link/SettingsRecord.h"
#include "ppd/PpdDatabase.h"

namespace psdriver {

// How a field's value is written as an option value.
enum class QueueValue {
  PpdCode,      // the PPD option keyword whose code in `table` is the field's value
  PpdBoolean,   // a PPD option "True" / "False" (installable options, toner saver)
  Orientation,  // orientation-requested: 1 -> 3, 2 -> 4, 270 -> 5
  Sides,        // 1 one-sided, 2 two-sided-long-edge, 3 two-sided-short-edge
  NumberUp,     // 1, 2, 4, 6, 9, 16 (booklet printing has no counterpart)
  Count,        // a plain number (copies, 1 to 999)
  Boolean,      // "true" / "false"
  PageBorder,   // "single" / "none"
};

struct QueueOptionMapping {
  const char* field;       // record field
  const char* option;      // PPD feature keyword or job option name
  QueueValue value;
  const model::CodeTable* table;  // PpdCode only: codes versus the feature's option keywords
  bool IsPpdOption() const { return value == QueueValue::PpdCode || value == QueueValue::PpdBoolean; }
};

// Every field with a counterpart, PPD features first, in record order.
std::span<const QueueOptionMapping> QueueOptionMappings();

using QueueOptionList = std::vector<std::pair<std::string, std::string>>;  // name, value

// Takes every option of `options` that has a field (later entries win):
// PPD options only when `database` declares the feature and the option
// (their code through the table; a keyword the table lacks gives 0), job
// options when their value is one the field can hold. resolutionDpi
// follows resolutionCode. Options without a field are left alone.
void ApplyQueueOptions(SettingsRecord& record, const QueueOptionList& options, const ppd::PpdDatabase* database);

// The value `record` gives the option of `mapping`; false when the field's
// value has no counterpart (a code no option of the PPD's feature has, a
// code of 0 or below, booklet printing, a number out of range) or the PPD
// lacks the feature or the option.
bool QueueOptionValue(const QueueOptionMapping& mapping, const SettingsRecord& record,
                      const ppd::PpdDatabase* database, std::string& value);

// The PPD's default options as queue options (feature keyword, default
// option keyword) for the mapped features the database declares.
QueueOptionList PpdDefaultOptions(const ppd::PpdDatabase* database);

}  // namespace psdriver
