// The settings record psdriver sends for a registered printer, and the one it
// keeps from the last sheet closed with OK.
//
// HKEY_LOCAL_MACHINE\System\CurrentControlSet\Control\Print\Printers\<NAME>\PrinterDriverData
//   "psdriver Settings"  REG_BINARY  1246 bytes: the record returned by the
//                                    last OK and its feedDirection word
#pragma once

#include <string>

#include "link/SettingsRecord.h"

namespace psdriver {

inline constexpr const char* kPrinterDriverDataKey = "PrinterDriverData";
inline constexpr const char* kKeptSettingsValue = "psdriver Settings";

// The first record for a printer (`printerName` and `driverFilePath` as
// registered, Windows-1252): the reset defaults with the PPD's default
// options and whether it prints in colour, then the printer's registered
// default paper, orientation and resolution, the custom paper limits of the
// PPD, and a custom size of the default paper in millimetres. Identity fields
// are left to the caller. A PPD that does not compile leaves the reset without
// PPD values; `warning` then says so (empty otherwise).
void BuildFirstPrinterRecord(const std::string& printerName, const std::string& driverFilePath,
                             SettingsRecord& record, std::string& warning);

// Reads the record kept for the printer. False when none is kept; a kept
// value of the wrong size or type counts as none and sets `warning`.
bool ReadKeptPrinterRecord(const std::string& printerName, SettingsRecord& record, std::string& warning);

// Keeps `record` for the printer; false with `error` when it cannot be written.
bool KeepPrinterRecord(const std::string& printerName, const SettingsRecord& record, std::string& error);

}  // namespace psdriver
