// The printer identity for `psdriver properties --printer NAME`.
#include "psdriver/PrinterLookup.h"

#include "platform/registry/Registry.h"
#include "platform/text/Cp1252.h"
#include "psdriver/PrinterRegistry.h"

namespace reg = platform::registry;

bool LookupPrinterIdentity(const std::string& name, std::string& modelName, std::string& printerName,
                           std::string& driverFilePath, std::string& error) {
  std::string key;
  // When conversion fails, the argument's bytes are used unchanged.
  if (!platform::text::Utf8ToCp1252(name, key)) key = name;  // already Windows-1252
  // An empty name is rejected, and so is one with a backslash, which would reach a key deeper than
  // a printer's own.
  if (key.empty() || key.find('\\') != std::string::npos) {
    error = "'" + name + "' is not a printer name";
    return false;
  }
  reg::RegKey printers;
  reg::RegResult r = printers.Open(psdriver::kPrintersKey, reg::RegAccess::Read);
  reg::RegKey printer;
  // The printer key is opened below the printers key, and only if that one opened.
  if (r == reg::kRegOk) r = printer.Open(printers, key, reg::RegAccess::Read);
  if (r != reg::kRegOk) {
    error = r == reg::kRegNotFound ? "printer '" + name + "' is not registered (psdriver printer add)"
                                   : "cannot read the registry: " + reg::RegLastError();
    return false;
  }
  // The name as it was registered (key names keep their case).
  std::string registered = key;
  std::string sub;
  // Enumeration finds the stored spelling of the key. If no subkey matches, the name as typed is
  // kept.
  for (uint32_t i = 0; printers.EnumKey(i, sub) == reg::kRegOk; ++i) {
    if (platform::text::EqualNoCase1252(sub, key)) {
      registered = sub;
      break;
    }
  }
  std::string model, file;
  // Each limit is one more than the allowed maximum. A missing value and one that is too long give
  // the same error.
  if (printer.QueryString("Printer Driver", model, psdriver::kMaxModelName + 1) != reg::kRegOk ||
      printer.QueryString("Driver File", file, psdriver::kMaxDriverFilePath + 1) != reg::kRegOk) {
    error = "printer '" + name + "' has no model or driver file in the registry, or one that is too long";
    return false;
  }
  // The outputs are assigned only on success; on any failure they are left untouched.
  modelName = model;
  printerName = registered;
  driverFilePath = file;
  return true;
}
