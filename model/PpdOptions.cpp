/*
 * Answers option and constraint questions about a PpdDatabase. LookUpOption walks a feature's
 * options through FindOptions and NextOption and remembers the last shown text. AnyConstraint runs
 * the database's constraint cursor through every constraint against one option and lets a
 * predicate judge each one. ConstraintNames is that predicate fixed to one feature name.
 */
#include "model/PpdOptions.h"

#include <cstring>

namespace model {

OptionLookup LookUpOption(const ppd::PpdDatabase* database, const char* feature, const char* keyword,
                          bool skipUnnamed) {
  OptionLookup found;
  const ppd::PpdOption* option = nullptr;
  if (!database || !database->FindOptions(feature, &option) || !option) return found;
  // Options exist from here on, so a walk that matches nothing reports kNotOffered with the last
  // named option's text.
  found.result = OptionLookup::kNotOffered;
  for (; option; option = database->NextOption(option)) {
    const char* optionKeyword = database->Text(option->keyword);
    const char* translation = database->ShownText(option);
    if (!optionKeyword || !translation) {
      if (skipUnnamed) continue;
      found.result = OptionLookup::kUnnamedOption;
      found.translation = nullptr;
      return found;
    }
    found.translation = translation;
    if (keyword && std::strcmp(optionKeyword, keyword) == 0) {
      found.result = OptionLookup::kFound;
      return found;
    }
  }
  return found;
}

bool AnyConstraint(const ppd::PpdDatabase* database, const char* keyword, const char* optionText,
                   const std::function<bool(const char* otherKeyword, const char* otherOption)>& names) {
  if (!database || !keyword || !optionText) return false;
  bool named = false;
  int cursor = 0;
  const char* otherKeyword = nullptr;
  const char* otherOption = nullptr;
  while (database->NextConstraint(keyword, optionText, &otherKeyword, &otherOption, &cursor))
    if (names(otherKeyword, otherOption)) named = true;
  return named;
}

bool ConstraintNames(const ppd::PpdDatabase* database, const char* keyword, const char* optionText,
                     const char* otherKeyword) {
  if (!otherKeyword) return false;
  return AnyConstraint(database, keyword, optionText, [otherKeyword](const char* constrained, const char*) {
    return constrained && std::strcmp(constrained, otherKeyword) == 0;
  });
}

}  // namespace model
