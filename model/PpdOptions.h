// Questions about a PPD's options that pages and dialogs ask alike: the
// translation of the option a record's code stands for, and whether the
// PPD's constraints against an option name another feature.
#pragma once

#include <functional>

#include "ppd/PpdDatabase.h"

namespace model {

// What looking up the option of a feature by its keyword found. An option's
// text is the one the lists show (PpdDatabase::ShownText: its translation,
// or its keyword when it has none).
struct OptionLookup {
  enum Result {
    kNoFeature,      // no database, or the feature has no options
    kFound,          // `translation` is the option's shown text
    kNotOffered,     // no option has the keyword; `translation` is the last option's
    kUnnamedOption,  // an option without keyword came first
  };
  Result result = kNoFeature;
  const char* translation = nullptr;
};

// Walks the options of `feature` in PPD order to the one whose keyword is
// `keyword` (compared exactly; null matches none). By default an option
// without keyword ends the walk: a constraint names options by their shown
// texts, so what comes after cannot be looked up safely.
// With `skipUnnamed` such options are passed over instead.
OptionLookup LookUpOption(const ppd::PpdDatabase* database, const char* feature, const char* keyword,
                          bool skipUnnamed = false);

// Whether `names` holds for one of the PPD's constraints against option
// `optionText` (a shown text) of `keyword`; it gets the constrained feature
// and option (null: the whole feature). Runs the PPD's one constraint walk
// to its end: never call it inside another walk.
bool AnyConstraint(const ppd::PpdDatabase* database, const char* keyword, const char* optionText,
                   const std::function<bool(const char* otherKeyword, const char* otherOption)>& names);

// Whether one of the PPD's constraints against option `optionText` (a
// shown text) of `keyword` names the feature `otherKeyword`. Runs the PPD's
// one constraint walk to its end: never call it inside another walk.
bool ConstraintNames(const ppd::PpdDatabase* database, const char* keyword, const char* optionText,
                     const char* otherKeyword);

}  // namespace model
