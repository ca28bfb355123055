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

// The option the queue reads the mapping's field from: the PPD's duplex
// feature for duplexMode when the PPD has one, else the mapping's option.
std::string QueueOptionName(const QueueOptionMapping& mapping, const ppd::PpdDatabase* database);
// True when the option of QueueOptionName is a PPD feature (its server
// default lives in the PPD).
bool StoredInPpd(const QueueOptionMapping& mapping, const ppd::PpdDatabase* database);

// Takes every option of `options` that has a field (later entries win):
// PPD options only when `database` declares the feature and the option
// (their code as model/OptionCodes.h gives it; a custom page size
// "Custom.WxH[unit]" as the custom paper with its size, when the PPD takes
// custom sizes), the PPD's duplex option
// (over sides, whatever the order) and Collate, job
// options when their value is one the field can hold. resolutionDpi
// follows resolutionCode. Options without a field are left alone.
void ApplyQueueOptions(SettingsRecord& record, const QueueOptionList& options, const ppd::PpdDatabase* database);

// The value `record` gives the option of `mapping`; false when the field's
// value has no counterpart (a code no option of the PPD's feature has,
// booklet printing, a number out of range) or the PPD lacks the feature or
// the option. Duplex is given as the PPD's duplex option when it has one,
// the custom paper as "Custom.WxHmm" when the PPD takes custom sizes.
bool QueueOptionValue(const QueueOptionMapping& mapping, const SettingsRecord& record,
                      const ppd::PpdDatabase* database, std::string& value);

// The PPD's default options as queue options (feature keyword, default
// option keyword) for the mapped features, the duplex feature and Collate
// when the database declares them.
QueueOptionList PpdDefaultOptions(const ppd::PpdDatabase* database);

}  // namespace psdriver
