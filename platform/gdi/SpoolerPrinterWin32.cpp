// A printer for the Windows spooler: the PostScript driver with our PPD
// (AddPrinterDriverEx), then the printer on "FILE:" (AddPrinter). Under
// Wine the driver is wineps.drv; on Windows the system's own PostScript
// driver (PSCRIPT5), which this code has not been run against.
#include <windows.h>
#include <winspool.h>

#include <cwctype>
#include <vector>

#include "platform/gdi/Printer.h"
#include "platform/gdi/SpoolerPrinter.h"
#include "platform/text/Wide.h"

namespace platform::gdi {
namespace {

// The system's PostScript driver: Wine's is one module; Windows' own has a
// configuration module beside it, both in the spooler's driver folder once
// the system has a PostScript printer.
struct PostScriptDriver {
  const wchar_t* driver;
  const wchar_t* config;
  DWORD copyFlags;  // the data file comes from where we put it
};

bool UnderWine() {
  HMODULE ntdll = ::GetModuleHandleW(L"ntdll.dll");
  return ntdll && ::GetProcAddress(ntdll, "wine_get_version") != nullptr;
}

PostScriptDriver SystemPostScriptDriver() {
  if (UnderWine()) return {L"wineps.drv", L"wineps.drv", APD_COPY_ALL_FILES | APD_COPY_FROM_DIRECTORY};
  return {L"PSCRIPT5.DLL", L"PS5UI.DLL", APD_COPY_NEW_FILES | APD_COPY_FROM_DIRECTORY};
}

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
  const PostScriptDriver system = SystemPostScriptDriver();
  std::wstring driverPath = system.driver, configPath = system.config, raw = L"RAW";
  DRIVER_INFO_3W di{};
  di.cVersion = 3;
  di.pName = driverName.data();
  di.pDriverPath = driverPath.data();
  di.pDataFile = dataFile.data();
  di.pConfigFile = configPath.data();
  di.pDefaultDataType = raw.data();
  const BOOL added =
      ::AddPrinterDriverExW(nullptr, 3, reinterpret_cast<BYTE*>(&di), system.copyFlags);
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
