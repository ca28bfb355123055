// A printer for the Windows spooler: the PostScript driver with our PPD
// (AddPrinterDriverEx), then the printer on "FILE:" (AddPrinter).
#include <windows.h>
#include <winspool.h>

#include <cwctype>
#include <vector>

#include "platform/gdi/Printer.h"
#include "platform/gdi/SpoolerPrinter.h"
#include "platform/text/Wide.h"

namespace platform::gdi {
namespace {

// The system's PostScript driver, its configuration module being the same.
constexpr const wchar_t* kPostScriptDriver = L"wineps.drv";

// The spooler copies the data file into its driver folder under the file's
// own name, which every printer's PPD shares ("driver.ppd"): each driver
// gets a copy named after it (its plain characters), so that drivers do not
// overwrite each other's PPD.
std::wstring DataFileFor(const std::wstring& driver, const std::wstring& ppdPath, std::string& error) {
  std::wstring name;
  for (wchar_t c : driver) name += (std::iswalnum(c) || c == L'-' || c == L'_') ? c : L'_';
  wchar_t folder[MAX_PATH + 1];
  const DWORD n = ::GetTempPathW(MAX_PATH + 1, folder);
  if (n == 0 || n > MAX_PATH) {
    error = "no folder for temporary files";
    return {};
  }
  std::wstring copy = std::wstring(folder) + L"psdlg-" + name + L".ppd";
  if (!::CopyFileW(ppdPath.c_str(), copy.c_str(), FALSE)) {
    error = "cannot copy the PPD to " + text::WideToUtf8(copy) + ": " + text::SystemErrorText(::GetLastError());
    return {};
  }
  return copy;
}

}  // namespace

bool AddSpoolerPrinter(std::string_view name, std::string_view driver, const std::string& ppdPath) {
  std::wstring printerName = text::Cp1252ToWide(name);
  std::wstring driverName = text::Cp1252ToWide(driver);
  std::string error;
  std::wstring dataFile = DataFileFor(driverName, text::Utf8ToWide(ppdPath), error);
  if (dataFile.empty()) {
    SetLastGdiError("printer driver '" + text::WideToUtf8(driverName) + "': " + error);
    return false;
  }
  std::wstring driverPath = kPostScriptDriver, raw = L"RAW";
  DRIVER_INFO_3W di{};
  di.cVersion = 3;
  di.pName = driverName.data();
  di.pDriverPath = driverPath.data();
  di.pDataFile = dataFile.data();
  di.pConfigFile = driverPath.data();
  di.pDefaultDataType = raw.data();
  const BOOL added =
      ::AddPrinterDriverExW(nullptr, 3, reinterpret_cast<BYTE*>(&di), APD_COPY_ALL_FILES | APD_COPY_FROM_DIRECTORY);
  const DWORD driverError = ::GetLastError();
  ::DeleteFileW(dataFile.c_str());
  if (!added) {
    SetLastGdiError("the spooler refused the driver '" + text::WideToUtf8(driverName) +
                    "': " + text::SystemErrorText(driverError));
    return false;
  }

  std::wstring port = L"FILE:", processor = L"WinPrint";
  PRINTER_INFO_2W pi{};
  pi.pPrinterName = printerName.data();
  pi.pPortName = port.data();
  pi.pDriverName = driverName.data();
  pi.pPrintProcessor = processor.data();
  pi.pDatatype = raw.data();
  pi.Attributes = PRINTER_ATTRIBUTE_LOCAL;
  HANDLE printer = ::AddPrinterW(nullptr, 2, reinterpret_cast<BYTE*>(&pi));
  if (printer) {
    ::ClosePrinter(printer);
    return true;
  }
  if (::GetLastError() != ERROR_PRINTER_ALREADY_EXISTS) {
    SetLastGdiError("the spooler refused the printer '" + text::WideToUtf8(printerName) +
                    "': " + text::SystemErrorText(::GetLastError()));
    return false;
  }
  // A printer the spooler has already: it takes the new driver.
  if (!::OpenPrinterW(printerName.data(), &printer, nullptr)) return true;
  DWORD needed = 0;
  ::GetPrinterW(printer, 2, nullptr, 0, &needed);
  std::vector<BYTE> buffer(needed ? needed : 1);
  bool ok = true;
  if (::GetPrinterW(printer, 2, buffer.data(), needed, &needed)) {
    auto* info = reinterpret_cast<PRINTER_INFO_2W*>(buffer.data());
    info->pDriverName = driverName.data();
    info->pSecurityDescriptor = nullptr;
    ok = ::SetPrinterW(printer, 2, buffer.data(), 0) != FALSE;
    if (!ok)
      SetLastGdiError("the spooler did not change the driver of '" + text::WideToUtf8(printerName) +
                      "': " + text::SystemErrorText(::GetLastError()));
  }
  ::ClosePrinter(printer);
  return ok;
}

}  // namespace platform::gdi
