/*
 * Builds the status and column lists once per probe. Each Ask then fills the status results and
 * supply rows for a target that TargetOf resolves through EnsurePrinterAddress.
 */
#include "pages/printer/PrinterProbe.h"

#include "pages/printer/PrinterAddress.h"
#include "platform/ui/ModalWait.h"

namespace pages {

PrinterProbe::PrinterProbe() : status_(snmp::PrinterStatusList()), columns_(snmp::SupplyColumnList()) {}

PrinterProbe::Target PrinterProbe::TargetOf(SettingsRecord& record) {
  Target target;
  target.address = EnsurePrinterAddress(record);
  target.community = record.GetText("snmpCommunity");
  return target;
}

bool PrinterProbe::Ask(const Target& target) {
  // The wait cursor lasts for both queries.
  platform::ui::ModalWait wait;
  const std::int32_t rc = snmp::QueryScalars(target.community.c_str(), target.address.c_str(), status_);
  // The table is walked even when the scalars failed. Only the scalars' result is returned.
  snmp::WalkSupplyTable(target.community.c_str(), target.address.c_str(), columns_, rows_);
  return rc == 0;
}

}  // namespace pages
