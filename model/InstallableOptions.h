// The printer's installable options the settings record knows: the PPD's
// keyword (compared exactly) and the record's flag, non-zero when the option
// is fitted. One table for every place that maps one to the other: the
// Settings page, the lists that drop choices an absent option forbids, and
// the CUPS queue options of psdriver.
#pragma once

#include <span>

namespace model {

struct InstallableOption {
  const char* keyword;  // the PPD's installable option
  const char* flag;     // the record's flag
  // Whether the paper lists (trays, media, bins) drop the choices the PPD
  // forbids while the option is absent, or present.
  bool filtersPaperLists;
};

inline constexpr InstallableOption kInstallableOptions[] = {
    {"OptionalDisk", "optionalDisk", false},         {"Optionalduplexer", "optionalDuplexer", false},
    {"OptionalBin", "optionalBin", true},            {"OptionalBin2", "optionalBin2", true},
    {"OptionalBin3", "optionalBin3", true},          {"OptionalBin4", "optionalBin4", true},
    {"OptionalBin5", "optionalBin5", true},          {"Optionalfeeder", "optionalFeeder", true},
    {"Optionalenvelope", "optionalEnvelope", true},  {"Optionalstacker", "optionalStacker", false},
    {"Optionalfinisher", "optionalFinisher", false}, {"OptionalMailbox", "optionalMailbox", true},
    {"Optionalmultires", "optionalMultires", false},
};

// The index of `keyword` in kInstallableOptions, or -1.
int InstallableIndex(const char* keyword);

}  // namespace model
