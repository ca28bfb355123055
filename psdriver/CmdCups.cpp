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
// or into the file `outputPath` when one is given.
int RunSelf(const std::vector<std::string>& args, std::string& error, const std::string& outputPath = "") {
  std::string self = platform::shell::OwnExecutablePath();
  if (self.empty()) {
    error = "cannot find psdriver's own program file";
    return -1;
  }
  std::fflush(stdout);
  int exitCode = -1;
  bool ran = outputPath.empty() ? platform::shell::RunProgram(self, args, &exitCode, &error)
                                : platform::shell::RunProgramToFile(self, args, outputPath, &exitCode, &error);
  return ran ? exitCode : -1;
}

// A file this command wrote itself, whole ("" when it cannot be read).
std::string ReadWholeFile(const std::string& path) {
  std::string text, error;
  platform::file::ReadRegularFile(path.c_str(), text, error);
  return text;
}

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
  return kExitOk;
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

// The queue's PPD under our printer of the queue's name: added the first
// time, refreshed later (the queue's PPD may have changed since).
int RegisterQueue(const std::string& queue, const std::string& ppdPath) {
  std::string text = ReadWholeFile(ppdPath), error;
  PpdSummary summary;
  if (!ReadPpdSummary(text, summary, error)) return Fail("the PPD of " + queue + ": " + error);
  // The record holds a model name of at most 31 characters; longer model
  // names of real PPDs are cut rather than refused.
  std::string model = !summary.modelName.empty() ? summary.modelName : summary.nickName;
  if (model.empty()) model = queue;
  if (model.size() > kMaxModelName) model.resize(kMaxModelName);
  std::vector<std::string> add = {"printer", "add", queue, "--ppd", ppdPath, "--model",
                                  platform::text::Cp1252ToUtf8(model)};
  // Registration is a step of ours, not news for the user: its report is
  // shown only when it fails.
  std::string report = ppdPath + ".add";
  int status = RunSelf(add, error, report);
  if (status < 0) return Fail(error);
  if (status != 0) {
    std::fputs(ReadWholeFile(report).c_str(), stdout);
    return Fail("registering the queue " + queue + " as a printer failed");
  }
  return kExitOk;
}

int Edit(const Args& args) {
  EditOptions o;
  std::string error;
  if (!ParseEdit(args, o, error)) return UsageError(error + "\nusage: psdriver " + kUsage);
  std::string queueCp1252;
  if (!platform::text::Utf8ToCp1252(o.queue, queueCp1252) || queueCp1252.size() > kMaxPrinterName ||
      queueCp1252.find('\\') != std::string::npos) {
    return Fail("the queue name " + o.queue +
                " cannot name a printer of the driver (at most 31 characters of Windows-1252, no backslash)");
  }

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

  spooler::Options queueDefaults;
  r = spooler::QueueDefaults(o.queue, queueDefaults);
  if (!r.Ok()) return Fail(r.message);
  if (int status = RegisterQueue(o.queue, ppdPath); status != kExitOk) return status;

  // The record: the one kept from the last OK for this printer (fields no
  // queue option carries, such as the watermark, live on there), or the
  // first one built from the reset defaults and the PPD; then the PPD's
  // defaults as the server has them and the queue's and the user's options
  // on top, so the sheet shows what a job to the queue gets now.
  SettingsRecord sent;
  std::string model, name, driverFile;
  if (!LookupPrinterIdentity(o.queue, model, name, driverFile, error)) return Fail(error);
  std::string warning;
  if (!ReadKeptPrinterRecord(name, sent, warning)) {
    if (!warning.empty()) std::fprintf(stderr, "psdriver cups: %s\n", warning.c_str());
    BuildFirstPrinterRecord(name, driverFile, sent, warning);
    if (!warning.empty()) std::fprintf(stderr, "psdriver cups: %s\n", warning.c_str());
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
  if (!KeepPrinterRecord(name, returned, error)) return Fail(error);

  // Every mapped field whose option value changed is stored.
  spooler::Options changed;
  std::vector<std::string> ppdKeywords;
  for (const psdriver::QueueOptionMapping& m : psdriver::QueueOptionMappings()) {
    std::string before, after;
    bool had = psdriver::QueueOptionValue(m, sent, db, before);
    if (!psdriver::QueueOptionValue(m, returned, db, after)) continue;
    if (had && before == after) continue;
    changed.emplace_back(m.option, after);
    if (m.IsPpdOption()) ppdKeywords.emplace_back(m.option);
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
  if (changed.empty() && !watermarkChanged) {
    std::printf("nothing changed for %s\n", o.queue.c_str());
    return kExitOk;
  }
  if (!changed.empty()) {
    r = o.system ? spooler::StoreServerDefaults(o.queue, changed, ppdKeywords)
                 : spooler::StoreUserDefaults(o.queue, changed);
    if (!r.Ok()) return Fail(r.message);
    std::printf("stored for %s as %s:", o.queue.c_str(), o.system ? "the queue's defaults on the server" : "your own defaults");
    for (const auto& [option, value] : changed) std::printf(" %s=%s", option.c_str(), value.c_str());
    std::printf("\n");
  }
  // The watermark travels as job options of its own.
  if (watermarkChanged) return StoreWatermarkOptions(o.queue, o.system, returned);
  return kExitOk;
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
