/*
 * Builds registry paths under the printer's key; the record overload reads printerName and passes
 * it to the name overload.
 */
#include "model/PrinterKey.h"

namespace model {

std::string PrinterSubKey(std::string_view printerName, std::string_view subKey) {
  // A name such as A\B yields an empty path.
  if (printerName.empty() || printerName.find('\\') != std::string_view::npos) return {};
  std::string path = "System\\CurrentControlSet\\Control\\Print\\Printers\\";
  path += printerName;
  path += subKey;
  return path;
}

std::string PrinterSubKey(const SettingsRecord& record, std::string_view subKey) {
  return PrinterSubKey(record.GetText("printerName"), subKey);
}

}  // namespace model
