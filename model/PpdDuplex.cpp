/*
 * Finds the PPD's duplex feature and sorts its options into one-sided, long-edge and short-edge
 * keywords. FindPpdDuplex takes the first feature in kDuplexFeatures that the database has options
 * for, and fills one slot per mode through DuplexModeOf. The result is returned even when no
 * keyword matched. ConstraintRulesOutDuplex checks whether an option's constraints name that
 * feature.
 */
#include "model/PpdDuplex.h"

#include "model/PpdOptions.h"

namespace model {
namespace {

// The duplex features a queue reads, in the order the spooler looks for
// them, and the option keywords that stand for one-sided, long-edge and
// short-edge printing.
constexpr const char* kDuplexFeatures[] = {"Duplex", "JCLDuplex", "EFDuplex", "EFDuplexing", "ARDuplex", "KD03Duplex"};
// field is the record's duplexMode; the null entries pad the short-edge row out to four keywords.
constexpr struct {
  int field;
  const char* keywords[4];
} kDuplexChoices[] = {
    {1, {"None", "False", "Off", "OFF"}},
    {2, {"DuplexNoTumble", "LongEdge", "True", "On"}},
    {3, {"DuplexTumble", "ShortEdge", nullptr, nullptr}},
};

}  // namespace

int DuplexModeOf(const std::string& keyword) {
  for (const auto& choice : kDuplexChoices)
    for (const char* k : choice.keywords)
      if (k && keyword == k) return choice.field;
  return 0;
}

std::optional<PpdDuplex> FindPpdDuplex(const ppd::PpdDatabase* database) {
  for (const char* feature : kDuplexFeatures) {
    const ppd::PpdOption* option = nullptr;
    if (!database || !database->FindOptions(feature, &option)) continue;
    PpdDuplex duplex;
    duplex.feature = feature;
    for (; option; option = database->NextOption(option)) {
      const char* keyword = database->Text(option->keyword);
      int mode = keyword ? DuplexModeOf(keyword) : 0;
      // The first keyword of each mode wins; for example, options On then True both map to 2, and
      // On is kept in keywords[1].
      if (mode && duplex.keywords[mode - 1].empty()) duplex.keywords[mode - 1] = keyword;
    }
    return duplex;
  }
  return std::nullopt;
}

bool ConstraintRulesOutDuplex(const ppd::PpdDatabase* database, const char* keyword, const std::string& optionText) {
  const std::optional<PpdDuplex> duplex = FindPpdDuplex(database);
  return duplex && ConstraintNames(database, keyword, optionText.c_str(), duplex->feature.c_str());
}

}  // namespace model
