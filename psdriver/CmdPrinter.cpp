// psdriver printer add|list|remove: registers a printer the way the driver's
// set-up would: the printer's key with its port, model, driver data file,
// resolution, colour and paper list, the port monitor's address, and the PPD
// copied beside a driver data file in a per-printer folder.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "model/CodeTables.h"
#include "platform/file/RegularFile.h"
#include "platform/file/ReplaceFile.h"
#include "platform/gdi/Printer.h"
#include "platform/gdi/SpoolerPrinter.h"
#include "platform/registry/Registry.h"
#include "platform/text/Cp1252.h"
#include "psdriver/Command.h"
#include "psdriver/PrinterPpd.h"
#include "psdriver/PrinterRegistry.h"

namespace psdriver {
namespace {

namespace reg = platform::registry;
namespace fs = std::filesystem;
using platform::text::Cp1252ToUtf8;

// The Driver File value in the registry points at this file. OwnFolder and OtherDriverFiles
// recover the printer's folder from that path.
constexpr const char* kDriverFileName = "driver.spd";  // its PPD: driver.ppd
constexpr const char* kPpdFileName = "driver.ppd";

// Writes the message to stderr with the command's prefix and returns the failing status, so
// callers can write `return Fail(...)`.
int Fail(const std::string& message) {
  std::fprintf(stderr, "psdriver printer: %s\n", message.c_str());
  return kExitFailed;
}

// Builds the message from the action, the result's text and, when the registry has one, its last
// error in parentheses.
std::string RegError(const std::string& what, reg::RegResult r) {
  std::string last = reg::RegLastError();
  return what + ": " + reg::RegResultText(r) + (last.empty() ? "" : " (" + last + ")");
}

// Command-line text (UTF-8) as Windows-1252, refusing characters the code
// page lacks.
bool ToCp1252(const std::string& utf8, std::string& out) { return platform::text::Utf8ToCp1252(utf8, out); }

bool ReadFile(const std::string& path, std::string& bytes, std::string& error) {
  return platform::file::ReadRegularFile(path.c_str(), bytes, error);
}

// Writes a file whole: a temporary beside it, then renamed over it.
bool WriteFile(const fs::path& path, const std::string& bytes) {
  // The temporary lies in the same folder as the target; driver.ppd, for example, is first written
  // as driver.ppd.tmp.
  fs::path tmp = path;
  tmp += ".tmp";
  {
    std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // On a failed write the target is not touched.
    if (!out.flush()) return false;
  }
  // The inner block has already closed the stream, so the temporary holds every byte before it
  // replaces the target.
  std::string error;
  return platform::file::ReplaceFile(tmp.string(), path.string(), error);
}

// Lowest byte first: 0x00000102 gives the bytes 02 01 00 00. The cast to uint32_t makes -1 come
// out as four 0xFF bytes.
std::string Le32(int32_t v) {
  auto u = static_cast<uint32_t>(v);
  return {static_cast<char>(u), static_cast<char>(u >> 8), static_cast<char>(u >> 16), static_cast<char>(u >> 24)};
}

// Folder that holds every printer's files, with the registry's own files.
fs::path PrintersFolder() {
  // The path is made absolute and normalised so that OwnFolder can compare a stored driver file's
  // folder with it as plain paths.
  return fs::absolute(fs::path(reg::RegistryFilesFolder())).lexically_normal() / "printers";
}

// A folder name made of the printer name's plain characters.
std::string FolderName(const std::string& printerName) {
  std::string out;
  for (char c : printerName) {
    // Only ASCII letters, digits, '-' and '_' are kept, and every other byte becomes '_': "Office
    // Laser #2" gives "Office_Laser__2". Different names can map to one folder, and Add resolves
    // that with a numeric suffix.
    bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
    out.push_back(plain ? c : '_');
  }
  return out;
}

// The folder of a registered printer's files when it lies in our printers
// folder; empty otherwise (not registered, or files kept elsewhere).
fs::path OwnFolder(const reg::RegKey& printers, const std::string& name) {
  // A key that cannot be opened, an unreadable Driver File value or an empty one all give an empty
  // path.
  reg::RegKey p;
  std::string file;
  if (p.Open(printers, name, reg::RegAccess::Read) != reg::kRegOk || p.QueryString("Driver File", file) != reg::kRegOk ||
      file.empty())
    return {};
  // The stored path is Windows-1252 and is converted to UTF-8 before the filesystem uses it.
  fs::path folder = fs::path(Cp1252ToUtf8(file)).parent_path();
  // For ".../printers/Office/driver.spd" the folder's parent is the printers folder, so the folder
  // is returned. A driver file anywhere else gives an empty path, which means Remove deletes only
  // folders directly under the printers folder.
  return folder.parent_path() == PrintersFolder() ? folder : fs::path();
}

// Driver files of all registered printers except `except`.
std::vector<std::string> OtherDriverFiles(const reg::RegKey& printers, const std::string& except) {
  std::vector<std::string> files;
  std::string name;
  // Enumeration stops at the first index for which EnumKey does not return OK.
  for (uint32_t i = 0; printers.EnumKey(i, name) == reg::kRegOk; ++i) {
    // The printer being added is skipped (names compared without case), so its own folder does not
    // count as taken.
    if (platform::text::EqualNoCase1252(name, except)) continue;
    reg::RegKey p;
    std::string file;
    // Printers whose key or Driver File value cannot be read are left out.
    if (p.Open(printers, name, reg::RegAccess::Read) == reg::kRegOk &&
        p.QueryString("Driver File", file) == reg::kRegOk) {
      files.push_back(Cp1252ToUtf8(file));
    }
  }
  return files;
}

// True when any other registered printer names the same port, compared without case. A printer
// whose key or Port value cannot be read counts as not using it.
bool PortInUse(const reg::RegKey& printers, const std::string& port, const std::string& except) {
  std::string name;
  for (uint32_t i = 0; printers.EnumKey(i, name) == reg::kRegOk; ++i) {
    if (platform::text::EqualNoCase1252(name, except)) continue;
    reg::RegKey p;
    std::string other;
    if (p.Open(printers, name, reg::RegAccess::Read) == reg::kRegOk && p.QueryString("Port", other) == reg::kRegOk &&
        platform::text::EqualNoCase1252(other, port)) {
      return true;
    }
  }
  return false;
}

bool IsAddressText(const std::string& s) {
  // Accepts 1 to kMaxAddress characters, drawn only from ASCII letters, digits, dots and hyphens.
  if (s.empty() || s.size() > kMaxAddress) return false;
  for (char c : s) {
    bool ok = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '.' || c == '-';
    if (!ok) return false;
  }
  return true;
}

// name, model and port hold Windows-1252 text; ppd, address and monitor hold the text as typed. A
// resolution of zero means it is taken from the PPD.
struct AddOptions {
  std::string name, ppd, model, port, address, monitor;
  int resolution = 0;
};

int Add(const Args& args) {
  const char* usage =
      "usage: printer add NAME --ppd FILE [--model MODEL] [--port PORT] [--address IP] [--monitor kvx|dnp] "
      "[--resolution DPI]";
  if (args.size() < 2) return UsageError(usage);
  AddOptions o;
  std::string nameUtf8 = args[1];
  // Every option takes a value, so arguments are read in pairs. An option given twice keeps its
  // last value.
  for (size_t i = 2; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (i + 1 >= args.size()) return UsageError(a + " needs a value; " + usage);
    const std::string& v = args[++i];
    if (a == "--ppd") {
      o.ppd = v;
    } else if (a == "--model") {
      if (!ToCp1252(v, o.model)) return UsageError("the model name has characters outside Windows-1252");
    } else if (a == "--port") {
      if (!ToCp1252(v, o.port)) return UsageError("the port name has characters outside Windows-1252");
    } else if (a == "--address") {
      o.address = v;
    } else if (a == "--monitor") {
      o.monitor = v;
    } else if (a == "--resolution") {
      o.resolution = ResolutionDpi(v);
      // Comparing with to_string accepts only the plain decimal form of the number read, so "0600"
      // or "600dpi" is refused whatever ResolutionDpi makes of it.
      if (o.resolution <= 0 || std::to_string(o.resolution) != v) return UsageError("--resolution needs a number of dpi");
    } else {
      return UsageError("unknown option " + a + "; " + usage);
    }
  }
  // The name is converted only after the loop, so errors in the options are reported first.
  if (!ToCp1252(nameUtf8, o.name)) return UsageError("the printer name has characters outside Windows-1252");
  // A backslash is refused because '\\' separates key names in the registry paths built here.
  if (o.name.empty() || o.name.size() > kMaxPrinterName || o.name.find('\\') != std::string::npos) {
    return UsageError("the printer name must have 1 to 31 characters and no backslash");
  }
  if (o.ppd.empty()) return UsageError(std::string("--ppd FILE is required; ") + usage);
  if (!o.monitor.empty() && o.monitor != "kvx" && o.monitor != "dnp") return UsageError("--monitor is kvx or dnp");
  if (!o.monitor.empty() && o.address.empty()) return UsageError("--monitor needs --address");
  if (!o.address.empty() && !IsAddressText(o.address)) {
    return UsageError("--address must be an IP address or host name of at most 15 characters");
  }
  // The kvx default is applied only after the checks, so leaving out --monitor never asks for an
  // address.
  if (o.monitor.empty()) o.monitor = "kvx";
  if (o.port.empty()) o.port = o.address.empty() ? "LPT1:" : (o.monitor == "kvx" ? "KVX_" : "DNP_") + o.address;
  if (o.port.size() > kMaxPortName || o.port.find('\\') != std::string::npos) {
    return UsageError("the port name must have at most 30 characters and no backslash");
  }

  std::string ppdText, error;
  std::string readError;
  if (!ReadFile(o.ppd, ppdText, readError)) return Fail("cannot read " + o.ppd + " (" + readError + ")");
  PpdSummary ppd;
  if (!ReadPpdSummary(ppdText, ppd, error)) return Fail(o.ppd + ": " + error);
  // An explicit --model wins; otherwise *ModelName is used, then *NickName.
  if (o.model.empty()) o.model = !ppd.modelName.empty() ? ppd.modelName : ppd.nickName;
  if (o.model.empty()) return Fail(o.ppd + ": no *ModelName or *NickName; give --model");
  // The length is counted in Windows-1252 bytes, after the conversion.
  if (o.model.size() > kMaxModelName) {
    return Fail("model name \"" + Cp1252ToUtf8(o.model) + "\" is longer than 31 characters; give a shorter --model");
  }
  if (ppd.papers.empty()) return Fail(o.ppd + ": no *PageSize options");

  // The papers, with ids from the paper size table.
  struct Paper {
    std::string keyword;
    int32_t id, width, height;
  };
  std::vector<Paper> papers;
  int unknown = 0;
  for (const PpdPaper& p : ppd.papers) {
    // A zero code means the keyword is not in the table, and the paper then gets the next id from
    // kFirstUnknownPaperId upwards. The counter also advances for sizes that are then left out for
    // lacking a dimension.
    int32_t id = model::CodeTable::CodeOf(model::PaperSizeTable, p.keyword.c_str());
    if (id == 0) id = kFirstUnknownPaperId + unknown++;
    if (!p.hasDimension) {
      std::fprintf(stderr, "psdriver printer: %s: PageSize %s has no PaperDimension; left out of the paper list\n",
                   o.ppd.c_str(), Cp1252ToUtf8(p.keyword).c_str());
      continue;
    }
    // The PPD's point sizes are stored in tenths of a millimetre.
    papers.push_back(Paper{p.keyword, id, PointsToTenthMm(p.widthPoints), PointsToTenthMm(p.heightPoints)});
  }
  if (papers.empty()) return Fail(o.ppd + ": no PageSize option has a PaperDimension");
  // The first kept paper is the fallback default. It is used when *DefaultPageSize names none of
  // the kept papers, including a size left out for lacking a dimension.
  int32_t defaultPaper = papers.front().id;
  bool defaultFound = false;
  for (const Paper& p : papers) {
    if (p.keyword == ppd.defaultPageSize) {
      defaultPaper = p.id;
      defaultFound = true;
      break;
    }
  }
  if (!defaultFound) {
    std::fprintf(stderr, "psdriver printer: %s: default page size \"%s\" is not in the paper list; using %s\n",
                 o.ppd.c_str(), Cp1252ToUtf8(ppd.defaultPageSize).c_str(), Cp1252ToUtf8(papers.front().keyword).c_str());
  }
  // --resolution wins; otherwise *DefaultResolution is used, and 600 when that yields no dpi.
  int resolution = o.resolution ? o.resolution : ResolutionDpi(ppd.defaultResolution);
  if (resolution <= 0) {
    resolution = 600;
    std::fprintf(stderr, "psdriver printer: %s: no dpi in *DefaultResolution \"%s\"; using 600\n", o.ppd.c_str(),
                 Cp1252ToUtf8(ppd.defaultResolution).c_str());
  }

  // The per-printer folder and the driver data file path the record carries.
  reg::RegKey printers;
  reg::RegResult r = printers.Create(kPrintersKey, reg::RegAccess::Full);
  if (r != reg::kRegOk) return Fail(RegError("cannot open the printers key", r));
  // A folder counts as taken when any other printer's driver file lies in it.
  std::vector<std::string> taken = OtherDriverFiles(printers, o.name);
  fs::path base = PrintersFolder();
  std::string folderName = FolderName(o.name);
  fs::path folder = base / folderName;
  // A printer registered before (its name may differ in case: the registry
  // finds it all the same) keeps its folder, so that no second one is left.
  if (fs::path existing = OwnFolder(printers, o.name); !existing.empty()) folderName = existing.filename().string();
  folder = base / folderName;
  // Tries the base name, then name-2, name-3 and so on. With "Office" held by another printer, the
  // folder becomes "Office-2".
  for (int n = 2;; ++n) {
    // Appending an empty part adds a trailing separator, so a driver file in "Office-2/" does not
    // count as lying in "Office".
    std::string prefix = (folder / "").string();
    bool used = false;
    for (const std::string& f : taken) used = used || f.rfind(prefix, 0) == 0;
    if (!used) break;
    folder = base / (folderName + "-" + std::to_string(n));
  }
  fs::path driverFile = folder / kDriverFileName;
  std::string driverPath;
  // The registry stores the path in Windows-1252, and it must fit in kMaxDriverFilePath bytes.
  if (!ToCp1252(driverFile.string(), driverPath)) {
    return Fail("the driver file path " + driverFile.string() + " has characters outside Windows-1252");
  }
  if (driverPath.size() > kMaxDriverFilePath) {
    return Fail("the driver file path " + driverFile.string() + " has " + std::to_string(driverPath.size()) +
                " characters, the driver record holds at most 99; put the registry in a shorter folder "
                "(PSDLG_REGISTRY or XDG_STATE_HOME)");
  }

  std::error_code ec;
  // Only a folder that did not exist before this call is removed on a later failure; an existing
  // folder keeps its files.
  bool newFolder = !fs::exists(folder, ec);
  fs::create_directories(folder, ec);
  if (ec) return Fail("cannot create " + folder.string() + ": " + ec.message());
  if (!WriteFile(folder / kPpdFileName, ppdText) ||
      !WriteFile(driverFile, "psdriver driver data for printer " + Cp1252ToUtf8(o.name) + "\n")) {
    if (newFolder) fs::remove_all(folder, ec);
    return Fail("cannot write the printer files in " + folder.string());
  }
  // The system's spooler, where it has one of its own, gets the printer
  // with its driver first; the registry values below complete its key. A
  // spooler that refuses leaves a printer the sheet can edit but wmrender
  // cannot print on: said, not hidden, and the registration goes on.
  if (!platform::gdi::AddSpoolerPrinter(o.name, o.model, (folder / kPpdFileName).string())) {
    std::fprintf(stderr, "psdriver printer: warning: %s; wmrender cannot print on %s\n",
                 platform::gdi::LastGdiError().c_str(), Cp1252ToUtf8(o.name).c_str());
  }

  // The registry, all in one transaction.
  reg::RegTransaction tx;
  reg::RegResult begun = tx.Begin();
  // Only the first failure is kept: once r holds an error, later results and messages are ignored,
  // so `error` names the step that failed first. r enters holding the OK result of opening the
  // printers key.
  auto step = [&](reg::RegResult result, const std::string& what) {
    if (result != reg::kRegOk && r == reg::kRegOk) {
      r = result;
      error = RegError(what, result);
    }
  };
  reg::RegKey printer, paperKey, portKey;
  step(begun, "cannot start the registry transaction");
  // An existing key is opened as well, so adding a printer again rewrites its record.
  if (r == reg::kRegOk) step(printer.Create(printers, o.name), "cannot create the printer key");
  // A printer added again on another port leaves its old port behind,
  // unless another printer still uses it.
  std::string oldPort;
  // The old port's keys are removed only when the old port is non-empty, differs from the new one
  // without case, has no backslash, and no other printer uses it. A port key missing under either
  // monitor is not an error.
  if (r == reg::kRegOk && printer.QueryString("Port", oldPort) == reg::kRegOk &&
      !platform::text::EqualNoCase1252(oldPort, o.port) && !oldPort.empty() &&
      oldPort.find('\\') == std::string::npos && !PortInUse(printers, oldPort, o.name)) {
    for (const char* key : {kKvxPortsKey, kDnpPortsKey}) {
      reg::RegResult d = reg::DeleteKeyTree(std::string(key) + "\\" + oldPort);
      if (d != reg::kRegNotFound) step(d, "cannot remove the old port " + Cp1252ToUtf8(oldPort));
    }
  }
  if (r == reg::kRegOk) {
    step(printer.SetString("Port", o.port), "cannot write Port");
    step(printer.SetString("Printer Driver", o.model), "cannot write Printer Driver");
    step(printer.SetString("Driver File", driverPath), "cannot write Driver File");
    step(printer.SetDword("Resolution", static_cast<uint32_t>(resolution)), "cannot write Resolution");
    step(printer.SetDword("Color Device", ppd.colorDevice ? 1 : 0), "cannot write Color Device");
    step(printer.SetDword("Default Paper", static_cast<uint32_t>(defaultPaper)), "cannot write Default Paper");
    // The orientation is always written as 1.
    step(printer.SetDword("Orientation", 1), "cannot write Orientation");
    // The list is deleted and recreated so that sizes absent from the new PPD do not remain; a
    // missing list is not an error.
    reg::RegResult gone = printer.DeleteKey("Papers");
    if (gone != reg::kRegNotFound) step(gone, "cannot replace the paper list");
    step(paperKey.Create(printer, "Papers"), "cannot create the paper list");
    for (const Paper& p : papers) {
      if (r != reg::kRegOk) break;
      // Each value is 12 bytes: id, width and height as little-endian 32-bit numbers.
      step(paperKey.SetBinary(p.keyword, Le32(p.id) + Le32(p.width) + Le32(p.height)),
           "cannot write paper " + Cp1252ToUtf8(p.keyword));
    }
  }
  // The port key is written only with an address. kvx keeps it as "IPAddress" and dnp as "TCP/IP
  // Address", the names PortAddress reads back.
  if (r == reg::kRegOk && !o.address.empty()) {
    bool kvx = o.monitor == "kvx";
    step(portKey.Create(std::string(kvx ? kKvxPortsKey : kDnpPortsKey) + "\\" + o.port), "cannot create the port key");
    if (r == reg::kRegOk) step(portKey.SetString(kvx ? "IPAddress" : "TCP/IP Address", o.address), "cannot write the address");
  }
  // A failed commit also leads to the rollback below.
  if (r == reg::kRegOk) step(tx.Commit(), "cannot commit");
  if (r != reg::kRegOk) {
    tx.Rollback();
    // Only a folder this call created is removed.
    if (newFolder) fs::remove_all(folder, ec);
    return Fail(error + "; nothing registered");
  }
  std::printf("printer %s: model \"%s\", port %s, %zu papers, %d dpi, %s; driver file %s\n",
              Cp1252ToUtf8(o.name).c_str(), Cp1252ToUtf8(o.model).c_str(), Cp1252ToUtf8(o.port).c_str(), papers.size(),
              resolution, ppd.colorDevice ? "colour" : "monochrome", driverFile.string().c_str());
  return kExitOk;
}

// Tries the kvx port key, then the dnp one, and returns the first address it can read; empty when
// neither has one.
std::string PortAddress(const std::string& port) {
  for (auto [key, value] : {std::pair{kKvxPortsKey, "IPAddress"}, std::pair{kDnpPortsKey, "TCP/IP Address"}}) {
    reg::RegKey k;
    std::string address;
    if (k.Open(std::string(key) + "\\" + port, reg::RegAccess::Read) == reg::kRegOk &&
        k.QueryString(value, address) == reg::kRegOk) {
      return address;
    }
  }
  return "";
}

int List(const Args& args) {
  if (args.size() != 1) return UsageError("usage: printer list");
  reg::RegKey printers;
  reg::RegResult r = printers.Open(kPrintersKey, reg::RegAccess::Read);
  // A missing printers key means nothing is registered yet, so the list is empty and the command
  // succeeds.
  if (r == reg::kRegNotFound) return kExitOk;  // none registered yet
  if (r != reg::kRegOk) return Fail(RegError("cannot open the printers key", r));
  std::string name;
  for (uint32_t i = 0; printers.EnumKey(i, name) == reg::kRegOk; ++i) {
    reg::RegKey p;
    std::string model, port, file;
    // Failures here are ignored: a value that cannot be read prints as empty.
    p.Open(printers, name, reg::RegAccess::Read);
    p.QueryString("Printer Driver", model);
    p.QueryString("Port", port);
    p.QueryString("Driver File", file);
    std::string address = port.empty() ? "" : PortAddress(port);
    std::printf("%s\tmodel=\"%s\"\tport=%s\taddress=%s\tdriver=%s\n", Cp1252ToUtf8(name).c_str(),
                Cp1252ToUtf8(model).c_str(), Cp1252ToUtf8(port).c_str(), address.c_str(), Cp1252ToUtf8(file).c_str());
  }
  return kExitOk;
}

int Remove(const Args& args) {
  if (args.size() != 2) return UsageError("usage: printer remove NAME");
  std::string name;
  if (!ToCp1252(args[1], name)) return UsageError("the printer name has characters outside Windows-1252");
  if (name.empty() || name.find('\\') != std::string::npos) return UsageError("bad printer name");
  reg::RegKey printers, printer;
  reg::RegResult r = printers.Open(kPrintersKey, reg::RegAccess::Full);
  // The printer's key is opened only to read its Port value, and it is closed before the
  // transaction deletes it.
  if (r == reg::kRegOk) r = printer.Open(printers, name, reg::RegAccess::Read);
  if (r == reg::kRegNotFound) return Fail("printer " + args[1] + " is not registered");
  if (r != reg::kRegOk) return Fail(RegError("cannot open the printer", r));
  std::string port;
  printer.QueryString("Port", port);
  printer.Close();
  // The folder is looked up while the key still exists, because OwnFolder reads its Driver File
  // value.
  const fs::path folder = OwnFolder(printers, name);

  reg::RegTransaction tx;
  r = tx.Begin();
  if (r == reg::kRegOk) r = printers.DeleteKey(name);
  // The port is checked against the printers that remain and is deleted only when none of them
  // uses it.
  if (r == reg::kRegOk && !port.empty() && !PortInUse(printers, port, name)) {
    for (const char* key : {kKvxPortsKey, kDnpPortsKey}) {
      reg::RegResult d = reg::DeleteKeyTree(std::string(key) + "\\" + port);
      // A port key missing under one monitor is normal and does not fail the removal.
      if (d != reg::kRegOk && d != reg::kRegNotFound) r = d;
    }
  }
  if (r == reg::kRegOk) r = tx.Commit();
  if (r != reg::kRegOk) return Fail(RegError("cannot remove the printer", r));

  // The printer's own folder, only when it lies in our printers folder: the
  // folder goes with everything in it.
  if (!folder.empty()) {
    std::error_code ec;
    fs::remove_all(folder, ec);
  }
  return kExitOk;
}

// Each sub-command receives the full argument list with its own name at index 0, which is why Add
// reads NAME from args[1].
int Printer(const Args& args) {
  if (args.empty()) return UsageError("usage: printer add|list|remove ...");
  if (args[0] == "add") return Add(args);
  if (args[0] == "list") return List(args);
  if (args[0] == "remove") return Remove(args);
  return UsageError("unknown printer sub-command '" + args[0] + "'");
}

}  // namespace

// Registers the command under "printer", together with its help line.
PSDRIVER_COMMAND("printer",
                 "printer add NAME --ppd FILE [--model MODEL] [--port PORT] [--address IP] [--monitor kvx|dnp] "
                 "[--resolution DPI] | printer list | printer remove NAME",
                 Printer);

}  // namespace psdriver
