// The PPD's own duplex feature. Most PPDs call it Duplex; some makers use
// a keyword of their own (ARDuplex, EFDuplex, ...). The printer reads the
// job's duplex choice from it, and on a print queue it wins over the
// standard sides option.
#pragma once

#include <optional>
#include <string>

#include "ppd/PpdDatabase.h"

namespace model {

// The feature and its option keywords for one-sided, long-edge and
// short-edge printing ("" where it has none).
struct PpdDuplex {
  std::string feature;
  std::string keywords[3];
};

// The first duplex feature the database declares, in the order a print
// queue looks for them; nothing when it has none.
std::optional<PpdDuplex> FindPpdDuplex(const ppd::PpdDatabase* database);

// Whether one of the PPD's constraints against option `optionText` (a shown
// text) of `keyword` names the PPD's duplex feature, so that choosing the
// option rules out printing on both sides. False when the PPD has no duplex
// feature. Runs the PPD's one constraint walk: never call it inside another.
bool ConstraintRulesOutDuplex(const ppd::PpdDatabase* database, const char* keyword, const std::string& optionText);

// The record's duplexMode (1 one-sided, 2 long edge, 3 short edge) for an
// option keyword of a duplex feature; 0 when it is none of them.
int DuplexModeOf(const std::string& keyword);

}  // namespace model
