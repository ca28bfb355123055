// The Windows spooler as far as psdriver needs it: the printers and their
// PPD files (the PostScript driver's data file). Windows keeps a queue's
// job defaults in its device mode, not as named options, so reading and
// storing named defaults is refused with a message.
#include <windows.h>
#include <winspool.h>

#include "platform/spooler/Spooler.h"
#include "platform/text/Wide.h"

namespace platform::spooler {
namespace {

Result Failure(Status status, std::string message) { return Result{status, std::move(message)}; }

std::string DefaultPrinter() {
  DWORD size = 0;
  ::GetDefaultPrinterW(nullptr, &size);
  if (size == 0) return {};
  std::wstring name(size, L'\0');
  if (!::GetDefaultPrinterW(name.data(), &size)) return {};
  name.resize(size > 0 ? size - 1 : 0);
  return text::WideToUtf8(name);
}

// The Windows spooler keeps no named options or job-template defaults of
// its own, and the printer's PPD is the driver's file: the queue option
// calls say so instead of pretending to store anything.
Result NoNamedOptions(const std::string& queue) {
  return Failure(Status::Failed, "the Windows spooler keeps no named options for '" + queue + "'");
}

}  // namespace

Result ListQueues(std::vector<Queue>& queues) {
  queues.clear();
  DWORD needed = 0, count = 0;
  ::EnumPrintersW(PRINTER_ENUM_LOCAL | PRINTER_ENUM_CONNECTIONS, nullptr, 2, nullptr, 0, &needed, &count);
  std::vector<BYTE> buffer(needed ? needed : 1);
  if (!::EnumPrintersW(PRINTER_ENUM_LOCAL | PRINTER_ENUM_CONNECTIONS, nullptr, 2, buffer.data(), needed, &needed,
                       &count))
    return Failure(Status::NoServer, "the spooler lists no printers: " + text::SystemErrorText(::GetLastError()));
  const std::string standard = DefaultPrinter();
  const auto* info = reinterpret_cast<const PRINTER_INFO_2W*>(buffer.data());
  for (DWORD i = 0; i < count; ++i) {
    Queue q;
    q.name = text::WideToUtf8(info[i].pPrinterName ? info[i].pPrinterName : L"");
    q.makeAndModel = text::WideToUtf8(info[i].pDriverName ? info[i].pDriverName : L"");
    q.isDefault = q.name == standard;
    queues.push_back(std::move(q));
  }
  return {};
}

Result FetchPpd(const std::string& queue, const std::string& path) {
  HANDLE printer = nullptr;
  std::wstring name = text::Utf8ToWide(queue);
  if (!::OpenPrinterW(name.data(), &printer, nullptr))
    return Failure(Status::NoSuchQueue, "no printer named '" + queue + "'");
  DWORD needed = 0;
  ::GetPrinterDriverW(printer, nullptr, 3, nullptr, 0, &needed);
  std::vector<BYTE> buffer(needed ? needed : 1);
  const bool ok = ::GetPrinterDriverW(printer, nullptr, 3, buffer.data(), needed, &needed) != FALSE;
  ::ClosePrinter(printer);
  const auto* info = reinterpret_cast<const DRIVER_INFO_3W*>(buffer.data());
  if (!ok || !info->pDataFile || !*info->pDataFile)
    return Failure(Status::NoPpd, "printer '" + queue + "' has no PPD file");
  if (!::CopyFileW(info->pDataFile, text::Utf8ToWide(path).c_str(), FALSE))
    return Failure(Status::Failed, "cannot write " + path + ": " + text::SystemErrorText(::GetLastError()));
  return {};
}

Result QueueDefaults(const std::string& queue, Options& options) {
  options.clear();
  return NoNamedOptions(queue);
}

Result ServerDefaults(const std::string& queue, Options& options) {
  options.clear();
  return NoNamedOptions(queue);
}

Result StoreUserDefaults(const std::string& queue, const Options&, const std::vector<std::string>&) {
  return NoNamedOptions(queue);
}

Result StoreServerDefaults(const std::string& queue, const Options&, const std::vector<std::string>&,
                           const std::vector<std::string>&) {
  return NoNamedOptions(queue);
}

Result SetPpdLine(const std::string& queue, const std::string&, bool, bool& changed) {
  changed = false;
  return Failure(Status::Failed, "the Windows spooler runs no print filters named in the PPD of '" + queue + "'");
}

}  // namespace platform::spooler
