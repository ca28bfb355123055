// The printer identity that `psdriver printer add` registered, for filling a
// settings record.
#pragma once

#include <string>

// Looks up the printer registered under `name` (command-line text, UTF-8 or
// Windows-1252) and hands out its model name, its name as registered and the
// path of its driver data file (all Windows-1252, as the record holds them).
// Returns false with a readable `error` when the printer is not registered
// or its registration is incomplete.
bool LookupPrinterIdentity(const std::string& name, std::string& modelName, std::string& printerName,
                           std::string& driverFilePath, std::string& error);
