/*
 * Builds the registry path of a printer's subkey from the record's printer name, or returns empty
 * for a name that cannot be used.
 */
#include "pages/features/PrinterKey.h"

namespace features {

std::string PrinterSubKey(const SettingsRecord& record, std::string_view subKey) {
  std::string printer = record.GetText("printerName");
  if (printer.empty() || printer.find('\\') != std::string::npos) return {};
  std::string path = "System\\CurrentControlSet\\Control\\Print\\Printers\\";
  path += printer;
  path += subKey;
  return path;
}

}  // namespace features
