// What the printer pages ask the printer over SNMP: its status scalars and
// its supply table, for the address and community of the record. Each page
// keeps its own probe; before the first answer every result is -1 and the
// table is empty.
#pragma once

#include <cstdint>
#include <string>

#include "link/SettingsRecord.h"
#include "snmp/PrinterQueries.h"

namespace pages {

class PrinterProbe {
 public:
  PrinterProbe();

  // Where the pages ask: the printer's address (found through
  // EnsurePrinterAddress, which may store it into the record) and the
  // record's SNMP community. A probe asks only when both are set.
  struct Target {
    std::string address;
    std::string community;
    bool Askable() const { return !address.empty() && !community.empty(); }
  };
  static Target TargetOf(SettingsRecord& record);

  // Asks the status scalars, then walks the supply table, with the wait
  // cursor shown. True when the scalars were answered; what did not answer
  // stays -1 or empty.
  bool Ask(const Target& target);

  std::int32_t Result(snmp::PrinterStatusEntry entry) const { return status_[entry].result; }
  const snmp::SupplyTable& Rows() const { return rows_; }

 private:
  snmp::StatusList status_;
  snmp::ColumnList columns_;
  snmp::SupplyTable rows_{};
};

}  // namespace pages
