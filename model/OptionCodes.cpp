/*
 * Turns PPD option keywords into record codes and back. Both directions number a feature's options
 * the same way: table keywords keep their table code, and the others count up from
 * kFirstCodeOutsideTable in PPD order, skipping options without a keyword. A code therefore maps
 * back to the option it came from.
 */
#include "model/OptionCodes.h"

#include <cstring>
#include <optional>

namespace model {
namespace {

// The table's code of `keyword`, or nothing when the table lacks it (a
// table may give a keyword the code 0).
std::optional<std::int32_t> TableCode(const CodeTable& table, const char* keyword) {
  for (const CodeTableRow& row : table)
    if (std::strcmp(row.text, keyword) == 0) return row.code;
  return std::nullopt;
}

}  // namespace

std::int32_t OptionCode(const ppd::PpdDatabase* database, const char* feature, const CodeTable& table,
                        const char* keyword) {
  if (!keyword) return 0;
  // The table is checked first, so a table keyword keeps its code even when the PPD does not offer
  // it.
  if (std::optional<std::int32_t> code = TableCode(table, keyword)) return *code;
  const ppd::PpdOption* option = nullptr;
  if (!database || !feature || !database->FindOptions(feature, &option)) return 0;
  std::int32_t outside = 0;
  for (; option; option = database->NextOption(option)) {
    const char* k = database->Text(option->keyword);
    if (!k || TableCode(table, k)) continue;
    // Example: options A (in the table), then X and Y (not in it) give X 1000 and Y 1001, so the
    // code of Y is 1001.
    if (std::strcmp(k, keyword) == 0) return kFirstCodeOutsideTable + outside;
    ++outside;
  }
  return 0;
}

const ppd::PpdOption* OptionWithCode(const ppd::PpdDatabase* database, const char* feature, const CodeTable& table,
                                     std::int32_t code) {
  const ppd::PpdOption* option = nullptr;
  if (code < 0 || !database || !feature || !database->FindOptions(feature, &option)) return nullptr;
  std::int32_t outside = 0;
  for (; option; option = database->NextOption(option)) {
    const char* k = database->Text(option->keyword);
    if (!k) continue;
    std::optional<std::int32_t> own = TableCode(table, k);
    // outside only advances for keywords the table lacks, which matches the count in OptionCode.
    if (!own) own = kFirstCodeOutsideTable + outside++;
    if (*own == code) return option;
  }
  return nullptr;
}

const char* OptionKeywordWithCode(const ppd::PpdDatabase* database, const char* feature, const CodeTable& table,
                                  std::int32_t code) {
  const ppd::PpdOption* option = OptionWithCode(database, feature, table, code);
  return option ? database->Text(option->keyword) : nullptr;
}

}  // namespace model
