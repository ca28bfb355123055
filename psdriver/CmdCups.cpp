// psdriver cups: the property sheet in front of a real CUPS print queue.
//
//   cups list                      the queues and whether each PPD compiles
//   cups edit QUEUE [--system] [--script S] [--dump]
//   cups watermark-filter QUEUE on|off   (CmdCupsWatermark.cpp)
//
// edit fetches the queue's PPD, registers it as a printer of ours under the
// queue's name (so stored colour sets, watermark profiles and custom sizes
// stay with it), builds the record from the queue's current defaults, runs
// the sheet through `psdriver properties`, and on OK stores every mapped
// option that changed: as the user's own defaults, or with --system as the
// queue's defaults on the server. A changed watermark is stored the same way
// as the job options of CmdCupsWatermark.cpp.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "psdriver/QueueOptions.h"
#include "platform/file/RegularFile.h"
#include "link/RecordText.h"
#include "platform/shell/ChildProcess.h"
#include "platform/shell/Shell.h"
#include "platform/registry/Registry.h"
#include "platform/spooler/Spooler.h"
#include "platform/text/Cp1252.h"
#include "ppd/PpdCompiler.h"
#include "ppd/PpdImage.h"
#include "psdriver/Command.h"
#include "psdriver/CupsWatermark.h"
#include "psdriver/PrinterLookup.h"
#include "psdriver/PrinterPpd.h"
#include "psdriver/PrinterRegistry.h"
#include "psdriver/PrinterSettings.h"
#include "psdriver/RecordFile.h"

namespace psdriver {
namespace {

namespace fs = std::filesystem;
namespace spooler = platform::spooler;
namespace reg = platform::registry;

constexpr const char* kUsage =
    "cups list | cups edit QUEUE [--system] [--script FILE] [--dump] | cups watermark-filter QUEUE on|off";

int Fail(const std::string& message) {
  std::fprintf(stderr, "psdriver cups: %s\n", message.c_str());
  return kExitFailed;
}

// A private folder for the fetched PPD and the record files, removed when
// the command ends.
class WorkFolder {
 public:
  WorkFolder() {
    std::error_code ec;
    fs::path base = fs::temp_directory_path(ec);
    if (ec) base = "/tmp";
    std::random_device random;
    for (int attempt = 0; attempt < 16 && path_.empty(); ++attempt) {
      fs::path candidate = base / ("psdriver-cups-" + std::to_string(random()));
      if (fs::create_directory(candidate, ec) && !ec) {
        fs::permissions(candidate, fs::perms::owner_all, ec);
        path_ = candidate;
      }
    }
  }
  ~WorkFolder() {
    std::error_code ec;
    if (!path_.empty()) fs::remove_all(path_, ec);
  }
  bool Ok() const { return !path_.empty(); }
  std::string File(const char* name) const { return (path_ / name).string(); }

 private:
  fs::path path_;
};

const char* StatusText(int status) {
  switch (status) {
    case ppd::kStatusBadStatement:
      return "bad statement";
    case ppd::kStatusAbort:
      return "aborted";
    case ppd::kStatusEndOfFile:
      return "end of file";
    default:
      return "unknown";
  }
}

std::string CompileFailure(const ppd::PpdCompileReport& report) {
  std::string text = "status " + std::to_string(report.status) + " (" + StatusText(report.status) + ")";
  if (report.line) text += " at line " + std::to_string(report.line);
  if (!report.error.empty()) text += ": " + report.error;
  return text;
}

// Runs this program again with `args`; its output goes where ours goes,
// or into the file `outputPath` when one is given (and its errors into
// `errorPath` when one is given).
int RunSelf(const std::vector<std::string>& args, std::string& error, const std::string& outputPath = "",
            const std::string& errorPath = "") {
  std::string self = platform::shell::OwnExecutablePath();
  if (self.empty()) {
    error = "cannot find psdriver's own program file";
    return -1;
  }
  std::fflush(stdout);
  int exitCode = -1;
  bool ran = outputPath.empty() ? platform::shell::RunProgram(self, args, &exitCode, &error)
                                : platform::shell::RunProgramToFile(self, args, outputPath, &exitCode, &error, errorPath);
  return ran ? exitCode : -1;
}

// A file this command wrote itself, whole ("" when it cannot be read).
std::string ReadWholeFile(const std::string& path) {
  std::string text, error;
  platform::file::ReadRegularFile(path.c_str(), text, error);
  return text;
}

bool PrinterNameForQueue(const std::string& queue, std::string& name, std::string& error);
int RemoveStalePrinters(const std::vector<spooler::Queue>& queues);

int List(const Args& args) {
  if (args.size() != 1) return UsageError(std::string("usage: psdriver ") + kUsage);
  std::vector<spooler::Queue> queues;
  spooler::Result r = spooler::ListQueues(queues);
  if (!r.Ok()) return Fail(r.message);
  WorkFolder work;
  if (!work.Ok()) return Fail("cannot create a temporary folder");
  for (const spooler::Queue& q : queues) {
    std::string ppdPath = work.File("queue.ppd");
    spooler::Result fetched = spooler::FetchPpd(q.name, ppdPath);
    std::string state;
    if (fetched.status == spooler::Status::NoPpd) {
      state = "no PPD";
    } else if (!fetched.Ok()) {
      state = "PPD not readable: " + fetched.message;
    } else {
      ppd::PpdCompileReport report;
      ppd::PpdDatabase* db = ppd::PpdCompiler::Build(ppdPath.c_str(), &report);
      state = db ? "PPD compiles" : "PPD does not compile: " + CompileFailure(report);
      ppd::PpdImage::Free(db);
    }
    std::printf("%s%s\t%s%s%s\n", q.name.c_str(), q.isDefault ? " (default)" : "", state.c_str(),
                q.makeAndModel.empty() ? "" : "\t", q.makeAndModel.c_str());
  }
  if (queues.empty()) std::printf("no queues\n");
  return RemoveStalePrinters(queues);
}

struct EditOptions {
  std::string queue;
  bool system = false;
  std::string script;
  bool dump = false;
};

bool ParseEdit(const Args& args, EditOptions& o, std::string& error) {
  if (args.size() < 2 || args[1].empty() || args[1][0] == '-') {
    error = "cups edit needs a queue name";
    return false;
  }
  o.queue = args[1];
  for (std::size_t i = 2; i < args.size(); ++i) {
    if (args[i] == "--system") {
      o.system = true;
    } else if (args[i] == "--dump") {
      o.dump = true;
    } else if (args[i] == "--script" && i + 1 < args.size() && !args[i + 1].empty()) {
      o.script = args[++i];
    } else {
      error = "unknown or incomplete option '" + args[i] + "'";
      return false;
    }
  }
  return true;
}

// The port of the printers of ours that stand for a CUPS queue; a printer
// on any other port was registered by the user and is never taken over.
constexpr const char* kQueuePort = "CUPS:";

// The registered printer's port, "" when there is no such printer.
std::string RegisteredPort(const std::string& nameCp1252) {
  reg::RegKey printer;
  std::string port;
  if (printer.Open(std::string(kPrintersKey) + "\\" + nameCp1252, reg::RegAccess::Read) != reg::kRegOk) return "";
  if (printer.QueryString("Port", port) != reg::kRegOk || port.empty()) port = "?";
  return port;
}

// The name of our printer for `queue` (Windows-1252): the queue's own name
// when a printer name can hold it and no printer of the user's has it;
// otherwise a short name of ours made from the queue's name, the same for
// the same queue every time: its first characters that are plain ASCII,
// "~" and eight hexadecimal digits of a hash of the whole name. False, with
// `error` set, when even that name is taken by a printer of the user's.
bool PrinterNameForQueue(const std::string& queue, std::string& name, std::string& error) {
  std::string cp1252;
  if (platform::text::Utf8ToCp1252(queue, cp1252) && !cp1252.empty() && cp1252.size() <= kMaxPrinterName &&
      cp1252.find('\\') == std::string::npos) {
    std::string port = RegisteredPort(cp1252);
    if (port.empty() || port == kQueuePort) {
      name = cp1252;
      return true;
    }
  }
  std::uint32_t hash = 2166136261u;  // FNV-1a
  for (unsigned char c : queue) hash = (hash ^ c) * 16777619u;
  // The name's own characters as far as Windows-1252 holds them (else its
  // plain ASCII ones), so that the user still recognises it.
  std::string source = platform::text::Utf8ToCp1252(queue, cp1252) ? cp1252 : queue;
  std::string prefix;
  for (unsigned char c : source)
    if (prefix.size() < kMaxPrinterName - 9 && c > ' ' && c != 0x7f && (c < 0x80 || source == cp1252) && c != '\\' &&
        c != '~')
      prefix += static_cast<char>(c);
  char suffix[10];
  std::snprintf(suffix, sizeof suffix, "~%08x", static_cast<unsigned>(hash));
  name = prefix + suffix;
  std::string port = RegisteredPort(name);
  if (!port.empty() && port != kQueuePort) {
    error = "the printer " + name + " of the driver is not the queue " + queue + "'s; rename one of them";
    return false;
  }
  return true;
}

// Removes our printers whose queue is gone (with the records kept for
// them): every printer on the queues' port that no queue of `queues` maps to.
int RemoveStalePrinters(const std::vector<spooler::Queue>& queues) {
  std::vector<std::string> current;
  for (const spooler::Queue& q : queues) {
    std::string name, error;
    if (PrinterNameForQueue(q.name, name, error)) current.push_back(name);
  }
  std::vector<std::string> stale;
  {
    reg::RegKey printers;
    if (printers.Open(kPrintersKey, reg::RegAccess::Read) != reg::kRegOk) return kExitOk;  // none registered
    std::string name;
    for (uint32_t i = 0; printers.EnumKey(i, name) == reg::kRegOk; ++i)
      if (RegisteredPort(name) == kQueuePort && std::find(current.begin(), current.end(), name) == current.end())
        stale.push_back(name);
  }
  for (const std::string& printer : stale) {
    std::string error, utf8 = platform::text::Cp1252ToUtf8(printer);
    int status = RunSelf({"printer", "remove", utf8}, error, "/dev/null");
    if (status != 0) return Fail("cannot remove the driver's printer " + utf8 + " of a queue that is gone" +
                                 (error.empty() ? "" : ": " + error));
    std::printf("removed the driver's printer %s: its queue is gone\n", utf8.c_str());
  }
  return kExitOk;
}

// The queue's PPD under our printer `name`: added the first time,
// refreshed later (the queue's PPD may have changed since).
int RegisterQueue(const std::string& queue, const std::string& name, const std::string& ppdPath) {
  std::string text = ReadWholeFile(ppdPath), error;
  PpdSummary summary;
  if (!ReadPpdSummary(text, summary, error)) return Fail("the PPD of " + queue + ": " + error);
  // The record holds a model name of at most 31 characters; longer model
  // names of real PPDs are cut rather than refused.
  std::string model = !summary.modelName.empty() ? summary.modelName : summary.nickName;
  if (model.empty()) model = name;
  if (model.size() > kMaxModelName) model.resize(kMaxModelName);
  std::vector<std::string> add = {"printer", "add", platform::text::Cp1252ToUtf8(name), "--ppd", ppdPath,
                                  "--model", platform::text::Cp1252ToUtf8(model), "--port", kQueuePort};
  // Registration is a step of ours, not news for the user: its report is
  // shown only when it fails, its warnings always; both name the queue
  // instead of our temporary copy of its PPD.
  std::string report = ppdPath + ".add", warnings = ppdPath + ".warnings";
  int status = RunSelf(add, error, report, warnings);
  auto naming = [&](std::string text) {
    const std::string named = "the PPD of " + queue;
    for (std::size_t at = text.find(ppdPath); at != std::string::npos; at = text.find(ppdPath, at + named.size()))
      text.replace(at, ppdPath.size(), named);
    return text;
  };
  std::fputs(naming(ReadWholeFile(warnings)).c_str(), stderr);
  if (status < 0) return Fail(error);
  if (status != 0) {
    std::fputs(naming(ReadWholeFile(report)).c_str(), stdout);
    return Fail("registering the queue " + queue + " as a printer failed");
  }
  return kExitOk;
}

int Edit(const Args& args) {
  EditOptions o;
  std::string error;
  if (!ParseEdit(args, o, error)) return UsageError(error + "\nusage: psdriver " + kUsage);
  WorkFolder work;
  if (!work.Ok()) return Fail("cannot create a temporary folder");
  std::string ppdPath = work.File("queue.ppd");
  spooler::Result r = spooler::FetchPpd(o.queue, ppdPath);
  if (!r.Ok()) return Fail(r.message);
  ppd::PpdCompileReport report;
  ppd::PpdDatabase* db = ppd::PpdCompiler::Build(ppdPath.c_str(), &report);
  if (!db) return Fail("the PPD of " + o.queue + " does not compile: " + CompileFailure(report));
  struct Free {
    ppd::PpdDatabase* db;
    ~Free() { ppd::PpdImage::Free(db); }
  } freeDb{db};

  // With --system the sheet starts from the server's defaults alone: they
  // are what the change is measured against and what is stored.
  spooler::Options queueDefaults;
  r = o.system ? spooler::ServerDefaults(o.queue, queueDefaults) : spooler::QueueDefaults(o.queue, queueDefaults);
  if (!r.Ok()) return Fail(r.message);
  std::string printer;
  if (!PrinterNameForQueue(o.queue, printer, error)) return Fail(error);
  if (int status = RegisterQueue(o.queue, printer, ppdPath); status != kExitOk) return status;
  if (platform::text::Cp1252ToUtf8(printer) != o.queue)
    std::printf("the queue %s is the driver's printer %s\n", o.queue.c_str(), platform::text::Cp1252ToUtf8(printer).c_str());

  // The record: every field a queue option carries starts from the reset
  // defaults and the PPD, then the PPD's defaults as the server has them
  // and the queue's (and the user's) options on top, so the sheet shows
  // what a job to the queue gets now. The record kept from the last OK for
  // this printer fills only the fields no option carries (the watermark,
  // offset stacking and the like).
  SettingsRecord sent, fresh;
  std::string model, name, driverFile;
  if (!LookupPrinterIdentity(platform::text::Cp1252ToUtf8(printer), model, name, driverFile, error)) return Fail(error);
  std::string warning;
  BuildFirstPrinterRecord(name, driverFile, fresh, warning);
  if (!warning.empty()) std::fprintf(stderr, "psdriver cups: %s\n", warning.c_str());
  warning.clear();
  if (ReadKeptPrinterRecord(name, sent, warning)) {
    for (const psdriver::QueueOptionMapping& m : psdriver::QueueOptionMappings())
      sent.SetInt(m.field, fresh.GetInt(m.field));
    sent.SetInt("resolutionDpi", fresh.GetInt("resolutionDpi"));
  } else {
    if (!warning.empty()) std::fprintf(stderr, "psdriver cups: %s\n", warning.c_str());
    sent = fresh;
  }
  sent.SetInt("showPrinterPages", 0);
  sent.SetInt("colorDevice", db->colorDevice != 0 ? 1 : 0);  // as psdlg sets it from the PPD
  sent.SetText("modelName", model);
  sent.SetText("printerName", name);
  sent.SetText("driverFilePath", driverFile);
  psdriver::ApplyQueueOptions(sent, psdriver::PpdDefaultOptions(db), db);
  psdriver::ApplyQueueOptions(sent, queueDefaults, db);

  std::string in = work.File("sent.rec"), out = work.File("returned.rec");
  if (!WriteRecordFile(in, sent, error)) return Fail(error);
  std::vector<std::string> properties = {"properties", "--record", in, "--out", out};
  if (!o.script.empty()) properties.insert(properties.end(), {"--script", o.script});
  if (o.dump) properties.push_back("--dump");
  // The sheet's own report ("OK" or "Cancel" and psdlg's exit status, the
  // record with --dump) is passed on.
  std::string sheetReport = work.File("sheet.txt");
  int status = RunSelf(properties, error, sheetReport);
  std::string sheet = ReadWholeFile(sheetReport);
  std::fputs(sheet.c_str(), stdout);
  if (status < 0) return Fail(error);
  if (status != 0) return Fail("the property sheet ended without a reply; nothing stored");
  if (sheet.find("\npsdlg exit status 0\n") == std::string::npos)
    return Fail("psdlg did not end normally (a UI script that failed ends it with status 3); nothing stored");
  std::error_code ec;
  if (sheet.rfind("Cancel\n", 0) == 0 || !fs::exists(out, ec)) {
    std::printf("nothing stored for %s\n", o.queue.c_str());
    return kExitOk;
  }
  SettingsRecord returned;
  if (ReadRecordFile(out, returned, error) != RecordFileResult::Ok) return Fail(error);

  // Every mapped field whose option value changed is stored, under the
  // option the queue reads it from. Duplex goes to the PPD's own duplex
  // option when it has one, and a sides option of the user's would then
  // only contradict it: it is removed.
  spooler::Options changed;
  std::vector<std::string> ppdKeywords, removed;
  for (const psdriver::QueueOptionMapping& m : psdriver::QueueOptionMappings()) {
    std::string before, after;
    bool had = psdriver::QueueOptionValue(m, sent, db, before);
    if (!psdriver::QueueOptionValue(m, returned, db, after)) continue;
    if (had && before == after) continue;
    std::string option = psdriver::QueueOptionName(m, db);
    changed.emplace_back(option, after);
    if (psdriver::StoredInPpd(m, db)) ppdKeywords.push_back(option);
    if (m.value == psdriver::QueueValue::Sides && option != m.option) removed.emplace_back(m.option);
  }
  if (o.dump) {
    // Fields the sheet changed that no queue option can carry.
    std::string kept;
    for (const FieldInfo& f : SettingsRecord::Fields()) {
      bool mapped = CarriedByWatermarkOptions(f.name);
      for (const psdriver::QueueOptionMapping& m : psdriver::QueueOptionMappings()) mapped = mapped || f.name == std::string(m.field);
      if (mapped || std::equal(sent.Data() + f.offset, sent.Data() + f.offset + f.width, returned.Data() + f.offset))
        continue;
      kept += std::string(kept.empty() ? "" : " ") + f.name;
    }
    std::printf("no queue option for: %s\n", kept.empty() ? "(none changed)" : kept.c_str());
  }
  const bool watermarkChanged = WatermarkChanged(sent, returned);
  // The record is kept for the next run only once everything it differs in
  // has been stored: a refused or failed store leaves the last kept one.
  auto keep = [&]() {
    if (KeepPrinterRecord(name, returned, error)) return kExitOk;
    return Fail(error);
  };
  if (changed.empty() && !watermarkChanged) {
    std::printf("nothing changed for %s\n", o.queue.c_str());
    return keep();
  }
  if (!changed.empty()) {
    r = o.system ? spooler::StoreServerDefaults(o.queue, changed, ppdKeywords, removed)
                 : spooler::StoreUserDefaults(o.queue, changed, removed);
    if (!r.Ok()) return Fail(r.message + "; nothing stored");
    std::printf("stored for %s as %s:", o.queue.c_str(), o.system ? "the queue's defaults on the server" : "your own defaults");
    for (const auto& [option, value] : changed) std::printf(" %s=%s", option.c_str(), value.c_str());
    std::printf("\n");
  }
  // The watermark travels as job options of its own.
  if (watermarkChanged)
    if (int status = StoreWatermarkOptions(o.queue, o.system, returned); status != kExitOk) return status;
  return keep();
}

int CupsCommand(const Args& args) {
  if (!args.empty() && args[0] == "list") return List(args);
  if (!args.empty() && args[0] == "edit") return Edit(args);
  if (!args.empty() && args[0] == "watermark-filter") return WatermarkFilterCommand(args);
  return UsageError(std::string("usage: psdriver ") + kUsage);
}

}  // namespace
}  // namespace psdriver

PSDRIVER_COMMAND("cups", "cups list | cups edit QUEUE [--system] [--script FILE] [--dump] | cups watermark-filter QUEUE on|off   a CUPS queue's options in the sheet",
                 psdriver::CupsCommand);
