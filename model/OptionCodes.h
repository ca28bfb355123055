// The record code of a PPD option, and the option of a record code. The
// code tables give the codes of the option keywords they know; an option
// whose keyword a table lacks gets a code of its own, so that every option
// of a feature keeps a code apart from the others and a choice of it
// survives the trip through the record:
//
//   kFirstCodeOutsideTable + n   the n-th option (from 0, in PPD order) of
//                                the feature among those the table lacks
//
// Such codes lie above every table code, so they never stand for an option
// the table knows. They are only meaningful together with the PPD they were
// taken from.
#pragma once

#include <cstdint>

#include "model/CodeTables.h"
#include "ppd/PpdDatabase.h"

namespace model {

inline constexpr std::int32_t kFirstCodeOutsideTable = 1000;

// The code of the option `keyword` of feature `feature`: the table's code
// when the table has the keyword (whatever the PPD holds), else its code
// outside the table when the feature has such an option; 0 otherwise (no
// database, no such feature or option, a null keyword).
std::int32_t OptionCode(const ppd::PpdDatabase* database, const char* feature, const CodeTable& table,
                        const char* keyword);

// The first option of feature `feature` whose code is `code`, or null (no
// database, no such feature, no option with that code, a negative code).
const ppd::PpdOption* OptionWithCode(const ppd::PpdDatabase* database, const char* feature, const CodeTable& table,
                                     std::int32_t code);

// The keyword of OptionWithCode, or null.
const char* OptionKeywordWithCode(const ppd::PpdDatabase* database, const char* feature, const CodeTable& table,
                                  std::int32_t code);

}  // namespace model
