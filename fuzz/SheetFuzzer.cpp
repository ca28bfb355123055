// Plays an input as a user at the whole property sheet: every page and every
// dialog it opens, headless, on a fixture PPD, a registry file of its own and
// a record, all three chosen or varied by the input.
//
// Input: optional set-up lines, a line "%%", then a UI script (without a
// "%%" line the whole input is the script, so any UI script is a seed).
// Set-up lines:
//   ppd N               the fixture PPD number N (taken modulo their count)
//   FIELD=VALUE         a record field in psdriver's text form
//   poke OFFSET VALUE   one byte of the record (offset modulo its size)
//   [key] / "name"=...  REGEDIT4 lines, applied below the fixture printer's
//                       key only (anything else there is ignored)
// Checks in the script ("expect ...") are dropped: they would only stop it.
// What the script types into the printer address becomes the loopback
// address, and the files it picks become fixture files, so that nothing
// leaves this machine or the fuzzer's folder.
//
// After each run: no crash or sanitizer report (libFuzzer), every modal
// loop ended (the sheet returned), every field that came in readable reads
// back, and the bytes no page may write are unchanged.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "psdlg/DriverApp.h"
#include "link/RecordText.h"
#include "link/SettingsRecord.h"
#include "platform/loop/MessageLoop.h"
#include "platform/net/Udp.h"
#include "platform/registry/RegFile.h"
#include "platform/registry/Registry.h"
#include "platform/text/Cp1252.h"
#include "platform/ui/headless/HeadlessBackend.h"
#include "platform/ui/headless/Script.h"

namespace fs = std::filesystem;
namespace headless = platform::ui::headless;
namespace reg = platform::registry;

namespace {

constexpr const char* kPrinterName = "FUZZ";
constexpr const char* kPrinterKey = "System\\CurrentControlSet\\Control\\Print\\Printers\\FUZZ";
constexpr int kAddressEdit = 1146;  // the Settings page's printer address

// The fixture PPDs: the example printers and the page tests' fixtures.
constexpr const char* kPpds[] = {
    "examples/KVXCL24.ppd",
    "examples/KVXML16.ppd",
    "tests/pages/fixtures/paper.ppd",
    "tests/pages/fixtures/features.ppd",
    "tests/pages/fixtures/color.ppd",
    "tests/pages/fixtures/layout.ppd",
    "tests/pages/fixtures/settings.ppd",
    "tests/pages/fixtures/paper-sizes-only.ppd",
};
constexpr std::size_t kPpdCount = sizeof kPpds / sizeof kPpds[0];

// The registry every run starts from: the printer's font table, a stored
// colour set and a stored watermark. No program commands (browser, download
// manager) are registered, so nothing is ever started.
constexpr const char* kFixtureRegistry =
    "REGEDIT4\n"
    "[HKEY_LOCAL_MACHINE\\System\\CurrentControlSet\\Control\\Print\\Printers\\FUZZ\\PrinterDriverData]\n"
    "\"DfltFontSub\"=hex:41,72,69,61,6c,00,48,65,6c,76,65,74,69,63,61,00,00\n"
    "\"RESFONT\"=hex(7):43,6f,75,72,69,65,72,00,48,65,6c,76,65,74,69,63,61,00,00\n";

// Fields no page or dialog writes; their bytes must come back as sent.
constexpr const char* kUntouchedFields[] = {"showPrinterPages", "modelName",      "printerName",
                                            "driverFilePath",   "customMinWidth", "customMaxWidth",
                                            "customMinHeight",  "customMaxHeight"};

struct Setup {
  fs::path dir;
  std::string registryTemplate;
  std::vector<std::string> files;  // what the open-file dialog may return
  platform::net::SocketHandle silentAgent = platform::net::kInvalidSocket;
};

void Check(bool ok, const char* what) {
  if (ok) return;
  std::fprintf(stderr, "sheet fuzzer: %s\n", what);
  std::abort();
}

std::string PpdCopy(const Setup& setup, std::size_t index) {
  return (setup.dir / ("p" + std::to_string(index) + ".ppd")).string();
}

Setup& TheSetup() {
  static Setup setup = [] {
    Setup s;
    // One folder per process, named after it; libFuzzer's jobs end without
    // running exit handlers, so folders of processes that are gone are
    // removed here.
    const std::string self = fs::read_symlink("/proc/self").string();
    std::error_code ignored;
    for (const fs::directory_entry& e : fs::directory_iterator(fs::temp_directory_path(), ignored)) {
      const std::string name = e.path().filename().string();
      if (name.rfind("psdlg-sheet-", 0) == 0 && !fs::exists("/proc/" + name.substr(12), ignored))
        fs::remove_all(e.path(), ignored);
    }
    s.dir = fs::temp_directory_path() / ("psdlg-sheet-" + self);
    fs::remove_all(s.dir, ignored);
    fs::create_directories(s.dir);
    for (std::size_t i = 0; i < kPpdCount; ++i)
      fs::copy_file(fs::path(PSDLG_SOURCE_DIR) / kPpds[i], PpdCopy(s, i), fs::copy_options::overwrite_existing);
    // Files to pick: a header, a colour-space file and a path too long for
    // the record.
    fs::create_directories(s.dir / "Abteilung Vertrieb und Marketing" / "Kopfzeilen");
    for (const char* name : {"KOPF.PS", "farbe.csa", "Abteilung Vertrieb und Marketing/Kopfzeilen/Briefkopf.ps"}) {
      std::ofstream(s.dir / name) << "%!PS\n";
      s.files.push_back((s.dir / name).string());
    }
    // The folders the pages keep files in lie in the fuzzer's folder.
    setenv("XDG_DATA_HOME", (s.dir / "data").c_str(), 1);
    setenv("XDG_STATE_HOME", (s.dir / "state").c_str(), 1);
    setenv("HOME", s.dir.c_str(), 1);
    // A printer that never answers, on loopback; short waits keep runs fast.
    std::uint8_t major = 0, minor = 0;
    platform::net::StartSocketLayer(1, 1, &major, &minor);
    std::uint16_t port = 0;
    Check(platform::net::OpenUdpSocket(&s.silentAgent) == 0 &&
              platform::net::BindSocket(s.silentAgent, 0x7F000001, 0) == 0 &&
              platform::net::LocalPort(s.silentAgent, &port) == 0,
          "no loopback socket");
    setenv("PSDLG_SNMP_PORT", std::to_string(port).c_str(), 1);
    setenv("PSDLG_SNMP_WAIT_MS", "5", 1);
    // The registry template, copied for each run.
    s.registryTemplate = (s.dir / "template.sqlite").string();
    reg::SetRegistryDatabase(s.registryTemplate);
    std::string error;
    Check(reg::ImportRegFile(kFixtureRegistry, error) == reg::kRegOk, "fixture registry not imported");
    reg::CloseRegistryDatabase();
    std::atexit([] {
      std::error_code ignored;
      fs::remove_all(TheSetup().dir, ignored);
    });
    return s;
  }();
  return setup;
}

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i) {
    const char a = text[i], b = prefix[i];
    if ((a >= 'a' && a <= 'z' ? a - 32 : a) != (b >= 'a' && b <= 'z' ? b - 32 : b)) return false;
  }
  return true;
}

// A fresh copy of the template registry, with the input's changes below the
// printer's key.
void PrepareRegistry(const Setup& setup, const std::string& regLines) {
  reg::SetRegistryDatabase("");
  const fs::path file = setup.dir / "run.sqlite";
  for (const char* suffix : {"", "-wal", "-shm", "-journal"}) fs::remove(file.string() + suffix);
  fs::copy_file(setup.registryTemplate, file);
  reg::SetRegistryDatabase(file.string());
  if (regLines.empty()) return;
  const std::string text = "REGEDIT4\n" + regLines;
  std::vector<reg::RegFileOp> ops;
  std::string error;
  if (!reg::ParseRegFile(text, ops, error)) return;
  for (const reg::RegFileOp& op : ops) {
    const std::string_view key = op.key, printer = kPrinterKey;
    if (!StartsWithNoCase(key, printer) || (key.size() > printer.size() && key[printer.size()] != '\\')) return;
  }
  reg::ImportRegFile(text, error);
}

struct Input {
  std::size_t ppd = 0;
  SettingsRecord record;
  std::string regLines;
  std::string script;
};

// A record as the driver sends it for the fixture printer.
SettingsRecord BaseRecord() {
  SettingsRecord r;
  r.SetText("modelName", "Fuzz Drucker");
  r.SetText("printerName", kPrinterName);
  for (auto [name, value] : {std::pair<const char*, int>{"paperSize", 9}, {"paperSource", 7}, {"mediaType", 1},
                             {"orientation", 1}, {"duplexMode", 1}, {"pagesPerSheet", 1}, {"resolutionCode", 2},
                             {"resolutionDpi", 600}, {"colorSetCode", 1}, {"copies", 1}, {"scaling", 100},
                             {"watermarkCode", 1}, {"overlayFirst", 1}, {"overlayCycle", 1},
                             {"customMinWidth", 762}, {"customMaxWidth", 2159}, {"customMinHeight", 1397},
                             {"customMaxHeight", 3556}, {"customUnit", 1}, {"watermarkSize", 72},
                             {"watermarkIntensity", 50}})
    r.SetInt(name, value);
  r.SetText("colorSetName", "Automatisch");
  r.SetText("watermarkName", "Kein");
  r.SetText("snmpCommunity", "public");
  r.SetFloat("customWidth", 210.0f);
  r.SetFloat("customHeight", 297.0f);
  r.SetFeedDirection(9);
  return r;
}

Input ReadInput(std::string_view data) {
  Input in;
  in.record = BaseRecord();
  std::string_view script = data;
  const std::size_t split = data.rfind("%%\n", 0) == 0 ? 0 : data.find("\n%%\n");
  if (split != std::string_view::npos) {
    std::string_view setup = data.substr(0, split);
    script = data.substr(split == 0 ? 3 : split + 4);
    while (!setup.empty()) {
      const std::size_t end = setup.find('\n');
      const std::string line(setup.substr(0, end));
      setup = end == std::string_view::npos ? std::string_view() : setup.substr(end + 1);
      unsigned long a = 0, b = 0;
      std::string error;
      if (line.rfind("ppd ", 0) == 0) {
        in.ppd = std::strtoul(line.c_str() + 4, nullptr, 10) % kPpdCount;
      } else if (std::sscanf(line.c_str(), "poke %lu %lu", &a, &b) == 2) {
        in.record.Data()[a % SettingsRecord::kStorageSize] = static_cast<std::uint8_t>(b);
      } else if (!line.empty() && (line[0] == '[' || line[0] == '"' || line[0] == '@' || line[0] == ' ')) {
        in.regLines += line + "\n";
      } else {
        SetFieldFromAssignment(in.record, line, error);  // a line that is no assignment changes nothing
      }
    }
  }
  in.script.assign(script);
  return in;
}

// The script without its checks, with typed addresses and picked files
// confined to this machine and the fuzzer's folder. Empty when it does not
// parse (the sheet is then cancelled at once, which is worth a run too).
std::string ConfineScript(const Setup& setup, const std::string& text) {
  headless::Script script;
  headless::ScriptError error;
  if (!headless::ParseScript(text, script, error)) return text;
  std::string out;
  for (headless::ScriptCommand& c : script.commands) {
    const std::string& verb = c.Verb();
    if (verb == "expect") continue;
    if (verb == "type" && c.args.size() == 3 && c.args[1].number == kAddressEdit && !c.args[2].text.empty())
      c.args[2].text = "127.0.0.1";
    if (verb == "file" && c.args.size() == 2) {
      std::size_t hash = 0;
      for (unsigned char ch : c.args[1].text) hash = hash * 31 + ch;
      c.args[1].text = setup.files[hash % setup.files.size()];
    }
    for (std::size_t i = 0; i < c.args.size(); ++i) {
      const headless::ScriptArg& a = c.args[i];
      if (i) out += ' ';
      switch (a.kind) {
        case headless::ScriptArg::Kind::Word: out += a.text; break;
        case headless::ScriptArg::Kind::Number: out += std::to_string(a.number); break;
        case headless::ScriptArg::Kind::Index: out += "#" + std::to_string(a.number); break;
        case headless::ScriptArg::Kind::Text: out += headless::Quote(a.text); break;
      }
    }
    out += '\n';
  }
  return out;
}

// A field's value as psdriver takes it: texts as they stand (UTF-8), the
// other kinds in their printed form.
std::string ValueText(const SettingsRecord& record, const FieldInfo& f) {
  if (f.kind == FieldKind::Text) return platform::text::Cp1252ToUtf8(record.GetText(f.name));
  return FormatFieldValue(record, f);
}

// Whether each field reads back from its value (a text, for one, must end
// within its field and hold only Windows-1252 characters).
std::vector<bool> ReadableFields(const SettingsRecord& record) {
  std::vector<bool> readable;
  for (const FieldInfo& f : SettingsRecord::Fields()) {
    SettingsRecord copy;
    std::string error;
    readable.push_back(ParseFieldValue(copy, f, ValueText(record, f), error));
  }
  return readable;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Setup& setup = TheSetup();
  static CDriverApp app;
  Input in = ReadInput(std::string_view(reinterpret_cast<const char*>(data), size));
  // The PPD and the address stay the fixture's.
  in.record.SetText("driverFilePath", (setup.dir / ("p" + std::to_string(in.ppd) + ".drv")).string());
  if (!in.record.GetText("printerAddress").empty()) in.record.SetText("printerAddress", "127.0.0.1");
  PrepareRegistry(setup, in.regLines);
  platform::loop::MessageLoop::Current().Reset();

  const SettingsRecord sent = in.record;
  app.WorkingRecord() = in.record;
  app.Context().database = nullptr;
  app.Context().watermarkEditMode = 0;
  {
    headless::HeadlessBackend backend(ConfineScript(setup, in.script));
    const int result = app.RunSheet();  // returns only when every window it opened has ended
    // SHEET_FUZZER_TRACE=1 tells how far a script came (for writing seeds).
    if (std::getenv("SHEET_FUZZER_TRACE"))
      std::fprintf(stderr, "sheet %d, %zu message boxes, %s\n", result, backend.MessageBoxes().size(),
                   backend.Failed() ? backend.FailureMessage().c_str() : "script played to its end");
  }
  const SettingsRecord& back = app.WorkingRecord();

  const std::vector<bool> before = ReadableFields(sent), after = ReadableFields(back);
  for (std::size_t i = 0; i < before.size(); ++i) {
    if (before[i] && !after[i]) {
      const FieldInfo& f = SettingsRecord::Fields()[i];
      SettingsRecord copy;
      std::string error;
      ParseFieldValue(copy, f, ValueText(back, f), error);
      std::fprintf(stderr, "%s=%s: %s\n", f.name, FormatFieldValue(back, f).c_str(), error.c_str());
      Check(false, "a field no longer reads back");
    }
  }
  for (const FieldInfo& f : SettingsRecord::Fields()) {
    bool untouched = f.kind == FieldKind::Bytes;
    for (const char* name : kUntouchedFields) untouched = untouched || std::string_view(name) == f.name;
    if (!untouched) continue;
    auto a = sent.Bytes(f.name), b = back.Bytes(f.name);
    Check(std::equal(a.begin(), a.end(), b.begin()), f.name);
  }
  return 0;
}
