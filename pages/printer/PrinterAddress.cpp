/*
 * Gives the address to query: the record's own, or one looked up by printer name, which is then
 * written back. A failed lookup and an address too long for the field both store the empty text.
 */
#include "pages/printer/PrinterAddress.h"

#include "snmp/PrinterQueries.h"

namespace pages {

std::string EnsurePrinterAddress(SettingsRecord& record) {
  std::string address = record.GetText("printerAddress");
  if (!address.empty()) return address;
  const std::string printer = record.GetText("printerName");
  // A non-zero result drops whatever the lookup left in address.
  if (snmp::LookupPrinterAddress(printer.c_str(), address) != 0) address.clear();
  const FieldInfo* field = SettingsRecord::FindField("printerAddress");
  if (address.size() >= field->width) address.clear();
  // The empty text is stored too, so the next call looks the address up again.
  record.SetText("printerAddress", address);
  return address;
}

}  // namespace pages
