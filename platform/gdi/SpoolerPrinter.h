// Makes a printer of the registry (Printer.h) one that the system's spooler
// prints to, so that a printer device context on it has a driver behind it.
//
// On Windows the spooler gets the PostScript driver with the printer's PPD
// as its data file, installed under `driver` (the model name, which the
// printer's "Printer Driver" value holds), and the printer itself on the
// port "FILE:" (each document names its output file). Without a spooler of
// the system's own the registry is the whole printer list and nothing is to
// be done.
#pragma once

#include <string>
#include <string_view>

namespace platform::gdi {

// Strings are Windows-1252 except `ppdPath` (UTF-8, as file names are).
// False (LastGdiError() says why) when the spooler refuses the driver or the
// printer; a printer the spooler already has is kept and takes the driver.
bool AddSpoolerPrinter(std::string_view name, std::string_view driver, const std::string& ppdPath);

}  // namespace platform::gdi
