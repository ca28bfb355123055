// psdriver properties: plays the printer driver's part towards psdlg. It
// builds a settings record (a record file, or for a printer the record kept
// from its last OK or its first record), starts psdlg, hands the record over
// the link and prints what comes back; for a printer it keeps what OK returned.
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "link/LinkMessage.h"
#include "platform/file/RegularFile.h"
#include "link/RecordText.h"
#include "platform/dde/Dde.h"
#include "platform/shell/ChildProcess.h"
#include "platform/shell/Shell.h"
#include "platform/shell/StartupTrace.h"
#include "psdriver/Command.h"
#include "psdriver/PrinterLookup.h"
#include "psdriver/PrinterSettings.h"
#include "psdriver/RecordFile.h"

namespace psdriver {
namespace {

namespace dde = platform::dde;
namespace shell = platform::shell;
using Clock = std::chrono::steady_clock;

constexpr const char* kUsage =
    "properties [--record FILE] [--printer NAME] [--set FIELD=VALUE ...] [--printer-pages] [--script FILE] "
    "[--out FILE] [--dump | --diff]";
constexpr std::uint32_t kDriverWindow = 0x00010001;  // the window handle psdriver hands over as owner
constexpr int kConnectWindowMs = 5000;               // how long the service may take to appear
constexpr int kTransactionMs = 5000;
constexpr int kExitWaitMs = 10000;                   // psdlg's end after the conversation

struct Options {
  std::string recordFile;
  std::string printer;
  std::vector<std::string> sets;
  bool printerPages = false;
  std::string script;
  std::string out;
  bool dump = false;
  bool diff = false;
};

// Parses the options; returns false with `error` on a bad argument.
bool Parse(const Args& args, Options& o, std::string& error) {
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    auto value = [&](std::string& into) {
      if (i + 1 >= args.size() || args[i + 1].empty()) {
        error = a + " needs a value";
        return false;
      }
      into = args[++i];
      return true;
    };
    if (a == "--record") {
      if (!value(o.recordFile)) return false;
    } else if (a == "--printer") {
      if (!value(o.printer)) return false;
    } else if (a == "--set") {
      std::string s;
      if (!value(s)) return false;
      o.sets.push_back(s);
    } else if (a == "--printer-pages") {
      o.printerPages = true;
    } else if (a == "--script") {
      if (!value(o.script)) return false;
    } else if (a == "--out") {
      if (!value(o.out)) return false;
    } else if (a == "--dump") {
      o.dump = true;
    } else if (a == "--diff") {
      o.diff = true;
    } else {
      error = "unknown option '" + a + "'";
      return false;
    }
  }
  if (o.dump && o.diff) {
    error = "--dump and --diff exclude each other";
    return false;
  }
  return true;
}

// psdlg beside psdriver (same folder, or the build tree's psdlg folder), or
// at PSDLG_PATH.
std::string FindPsdlg(std::string& error) {
  if (const char* env = std::getenv("PSDLG_PATH"); env && *env) {
    if (shell::IsExecutableFile(env)) return env;
    error = std::string("PSDLG_PATH names no program: ") + env;
    return {};
  }
  std::filesystem::path self = shell::OwnExecutablePath();
  const std::string file = shell::ProgramFile("psdlg");
  for (const auto& candidate : {self.parent_path() / file, self.parent_path().parent_path() / "psdlg" / file}) {
    if (shell::IsExecutableFile(candidate.string())) return candidate.string();
  }
  error = "psdlg not found beside " + self.string() + " (set PSDLG_PATH)";
  return {};
}

// Reads the record file and checks every assignment (on a copy), the input
// that needs no registry; returns an exit status when it is bad.
int ReadInput(const Options& o, SettingsRecord& record) {
  std::string error;
  if (!o.recordFile.empty()) {
    switch (ReadRecordFile(o.recordFile, record, error)) {
      case RecordFileResult::Ok:
        break;
      case RecordFileResult::Unreadable:
        std::fprintf(stderr, "psdriver: %s\n", error.c_str());
        return kExitFailed;
      case RecordFileResult::WrongSize:
        return UsageError(error);
    }
  }
  SettingsRecord check = record;
  for (const auto& s : o.sets) {
    if (!SetFieldFromAssignment(check, s, error)) return UsageError(error);
  }
  return kExitOk;
}

// Completes the record ReadInput began: the printer's identity and record
// from the registry, then the assignments; returns an exit status when it
// fails.
int CompleteRecord(const Options& o, SettingsRecord& record) {
  std::string error;
  if (!o.printer.empty()) {
    std::string model, name, driverFile;
    if (!LookupPrinterIdentity(o.printer, model, name, driverFile, error)) {
      std::fprintf(stderr, "psdriver: %s\n", error.c_str());
      return kExitFailed;
    }
    // Without a record file: the printer's kept record, or its first one.
    if (o.recordFile.empty()) {
      if (!ReadKeptPrinterRecord(name, record, error)) {
        if (!error.empty()) std::fprintf(stderr, "psdriver: %s\n", error.c_str());
        BuildFirstPrinterRecord(name, driverFile, record, error);
        if (!error.empty()) std::fprintf(stderr, "psdriver: %s\n", error.c_str());
      }
      record.SetInt("showPrinterPages", o.printerPages ? 1 : 0);
    }
    struct {
      const char* field;
      const std::string& text;
    } identity[] = {{"modelName", model}, {"printerName", name}, {"driverFilePath", driverFile}};
    for (const auto& id : identity) {
      const FieldInfo* f = SettingsRecord::FindField(id.field);
      if (id.text.size() > f->width - 1u) {
        std::fprintf(stderr, "psdriver: the registered %s is longer than the record holds (%u bytes)\n", id.field,
                     f->width - 1u);
        return kExitFailed;
      }
      record.SetText(id.field, id.text);
    }
  }
  if (o.printerPages) record.SetInt("showPrinterPages", 1);
  for (const auto& s : o.sets) {
    if (!SetFieldFromAssignment(record, s, error)) return UsageError(error);
  }
  return kExitOk;
}

// Connects once psdlg's service is up, giving up after the connect window or
// when psdlg has already ended. Only the psdlg started here is talked to: a
// service held by another process belongs to another user's open sheet, and
// even connecting to it would end that sheet's conversation. When our psdlg
// ends while the other holds the service, `otherSheet` is set.
bool ConnectToPsdlg(dde::DdeClient& client, shell::ChildProcess& psdlg, int& exitStatus, bool& ended,
                    bool& otherSheet, std::string& error) {
  const int pid = psdlg.Pid();
  auto deadline = Clock::now() + std::chrono::milliseconds(kConnectWindowMs);
  for (;;) {
    if (client.Connect("ZQPSSRV", "DDI", kTransactionMs, error, pid)) return true;
    if (client.Refused()) return false;
    const bool foreign = client.ForeignServer();
    if (psdlg.Wait(0, exitStatus)) {
      ended = true;
      otherSheet = foreign;
      error = foreign ? "another property sheet is open; close it and try again"
                      : "psdlg ended before its service appeared";
      return false;
    }
    if (Clock::now() >= deadline) {
      error = "psdlg's service did not appear within 5 s (" + error + ")";
      return false;
    }
    // psdlg registers its service as soon as its window system is ready:
    // a short pause between tries keeps the hand-over from waiting long
    // after that.
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
}

int PropertiesCommand(const Args& args) {
  Options o;
  std::string error;
  if (!Parse(args, o, error)) return UsageError(error + "\nusage: psdriver " + kUsage);
  // Bad input is refused before psdlg starts; psdlg then starts while the
  // record is completed from the registry, its own start overlapping that.
  SettingsRecord sent;
  if (int status = ReadInput(o, sent); status != kExitOk) return status;

  std::vector<std::pair<std::string, std::string>> environment;
  if (!o.script.empty()) {
    std::string script;
    if (!platform::file::ReadRegularFile(o.script.c_str(), script, error))
      return UsageError("cannot read script " + o.script + " (" + error + ")");
    environment.emplace_back("PSDLG_UI", "headless");
    environment.emplace_back("PSDLG_SCRIPT", std::filesystem::absolute(o.script).string());
  }
  std::string psdlgPath = FindPsdlg(error);
  if (psdlgPath.empty()) {
    std::fprintf(stderr, "psdriver: %s\n", error.c_str());
    return kExitFailed;
  }
  shell::ChildProcess psdlg;
  if (!psdlg.Start(psdlgPath, environment, error)) {
    std::fprintf(stderr, "psdriver: %s\n", error.c_str());
    return kExitFailed;
  }
  shell::TraceMark("psdlg started");
  const int built = CompleteRecord(o, sent);
  shell::TraceMark("record built");

  // The exchange: connect, hold the advise loop, poke the record, wait for
  // the reply, disconnect.
  dde::DdeClient client;
  int exitStatus = -1;
  bool ended = false;
  std::vector<std::uint8_t> reply;
  bool gotReply = false;
  bool otherSheet = false;
  if (built != kExitOk) {
    // No record to hand over: a conversation closed without a poke ends
    // psdlg before it shows anything.
    std::string ignored;
    if (ConnectToPsdlg(client, psdlg, exitStatus, ended, otherSheet, ignored)) client.Disconnect();
  } else if (ConnectToPsdlg(client, psdlg, exitStatus, ended, otherSheet, error)) {
    shell::TraceMark("connected");
    LinkMessage message = LinkMessage::Make(0, kDriverWindow, sent);
    if (!client.StartAdvise("Data", "ZQPSFMT", kTransactionMs)) {
      error = "psdlg did not take the advise loop";
    } else if (!client.Poke("Data", "ZQPSFMT", message.Data(), LinkMessage::kSize, kTransactionMs)) {
      error = "psdlg did not take the record";
    } else {
      shell::TraceMark("record handed over");
      // The user may take as long as they like; the reply ends the wait, and
      // so does psdlg closing the conversation or ending.
      while (!gotReply && client.Connected()) gotReply = client.WaitAdvise(reply, 1000);
      if (!gotReply) error = "psdlg ended the conversation without a reply";
    }
    client.Disconnect();
  }
  shell::TraceMark("conversation over");
  if (!ended && !psdlg.Wait(kExitWaitMs, exitStatus)) {
    psdlg.Kill();
    psdlg.Wait(-1, exitStatus);
    std::fprintf(stderr, "psdriver: psdlg did not end after the conversation; killed\n");
  }

  shell::TraceMark("psdlg ended");
  if (built != kExitOk) return built;
  if (otherSheet) {
    std::fprintf(stderr, "psdriver: %s\n", error.c_str());
    return kExitFailed;
  }
  if (!gotReply) {
    std::fprintf(stderr, "psdriver: %s\n", error.c_str());
    std::printf("no reply\npsdlg exit status %d\n", exitStatus);
    return kExitFailed;
  }
  LinkMessage answer;
  std::copy(reply.begin(), reply.begin() + std::min(reply.size(), LinkMessage::kSize), answer.Data());
  if (reply.size() == LinkMessage::kCancelSize && answer.Length() == 8 && answer.Status() == LinkMessage::kStatusCancel) {
    std::printf("Cancel\npsdlg exit status %d\n", exitStatus);
    return kExitOk;
  }
  if (reply.size() != LinkMessage::kSize || answer.Length() != LinkMessage::kSize ||
      answer.Status() != LinkMessage::kStatusOk) {
    std::fprintf(stderr, "psdriver: unexpected reply of %zu bytes (length %u, status %u)\n", reply.size(),
                 answer.Length(), answer.Status());
    std::printf("no reply\npsdlg exit status %d\n", exitStatus);
    return kExitFailed;
  }
  SettingsRecord returned = answer.Settings();
  std::printf("OK\npsdlg exit status %d\n", exitStatus);
  // The printer's next sheet starts from what this one returned.
  if (!o.printer.empty() && !KeepPrinterRecord(sent.GetText("printerName"), returned, error)) {
    std::fprintf(stderr, "psdriver: %s\n", error.c_str());
  }
  if (o.dump) std::fputs(FormatRecord(returned).c_str(), stdout);
  if (o.diff) std::fputs(FormatRecordDiff(sent, returned).c_str(), stdout);
  if (!o.out.empty() && !WriteRecordFile(o.out, returned, error)) {
    std::fprintf(stderr, "psdriver: %s\n", error.c_str());
    return kExitFailed;
  }
  return kExitOk;
}

}  // namespace
}  // namespace psdriver

PSDRIVER_COMMAND("properties", psdriver::kUsage, psdriver::PropertiesCommand);
