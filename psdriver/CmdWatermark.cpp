// psdriver watermark: does what the driver does with a watermark. It builds a
// job file (from the watermark block of a settings record, or from the
// options), starts wmrender with the job's path as its whole command line,
// reads the job back and prints the box size, the too-large flag and
// wmrender's exit code. --png renders the printer output for a person.
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "link/SettingsRecord.h"
#include "platform/file/RegularFile.h"
#include "platform/gdi/Printer.h"
#include "platform/shell/ChildProcess.h"
#include "platform/shell/Shell.h"
#include "platform/text/Cp1252.h"
#include "psdriver/Command.h"
#include "psdriver/Ghostscript.h"
#include "psdriver/WatermarkRecord.h"
#include "wmrender/WatermarkJob.h"

namespace psdriver {
namespace {

namespace fs = std::filesystem;

// The defaults apply only to --text jobs: Courier New, 72 points, 450 tenths (45 degrees), colour
// 0. An empty `out` later becomes watermark.ps, and an empty `job` means a temporary job file.
struct Options {
  std::string printer;
  std::string record;
  std::string text;
  std::string face = "Courier New";
  int size = 72;
  int angle = 450;
  bool outline = false, bold = false, italic = false;
  std::uint32_t color = 0;
  std::string out;
  std::string png;
  std::string job;
};

// The whole string must be a decimal in [lo, hi]. errno is cleared first so a strtol overflow
// (ERANGE) is caught. "12x", "" and out-of-range values fail, while "-450" gives -450.
bool ParseInt(const std::string& s, long lo, long hi, int& out) {
  if (s.empty()) return false;
  char* end = nullptr;
  errno = 0;
  long v = std::strtol(s.c_str(), &end, 10);
  if (*end != '\0' || errno != 0 || v < lo || v > hi) return false;
  out = static_cast<int>(v);
  return true;
}

// "RRGGBB" as people write colours -> the platform's 0x00BBGGRR.
bool ParseColor(std::string s, std::uint32_t& out) {
  if (!s.empty() && s[0] == '#') s.erase(0, 1);
  // An optional leading '#' is dropped; exactly six hex digits must remain.
  if (s.size() != 6 || s.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos) return false;
  std::uint32_t rgb = static_cast<std::uint32_t>(std::strtoul(s.c_str(), nullptr, 16));
  // Red and blue swap places: "FF8000" is 0xFF8000, which becomes 0xFF | 0x8000 | 0 = 0x0080FF.
  out = ((rgb >> 16) & 0xFF) | (rgb & 0xFF00) | ((rgb & 0xFF) << 16);
  return true;
}

// A text given on the command line (UTF-8) as the job's Windows-1252 bytes.
bool ToJobText(const std::string& utf8, const char* what, std::string& out) {
  if (platform::text::Utf8ToCp1252(utf8, out)) return true;
  std::fprintf(stderr, "psdriver: %s '%s' has characters outside Windows-1252\n", what, utf8.c_str());
  return false;
}

// Where wmrender lies: $WMRENDER_PATH, beside psdriver, or in the build tree.
std::string FindWmrender() {
  // A non-empty WMRENDER_PATH wins outright. Otherwise the first existing candidate is used, and
  // failing both, the bare program file name is passed to RunProgram.
  if (const char* env = std::getenv("WMRENDER_PATH"); env && *env) return env;
  fs::path self = platform::shell::OwnExecutablePath();
  const std::string file = platform::shell::ProgramFile("wmrender");
  for (fs::path candidate : {self.parent_path() / file, self.parent_path() / ".." / "wmrender" / file}) {
    std::error_code ec;
    if (fs::is_regular_file(candidate, ec)) return candidate.lexically_normal().string();
  }
  return file;
}

// Two random 32-bit values give 16 hex digits, so separate runs are unlikely to pick the same job
// file.
std::string TempJobPath() {
  std::random_device rd;
  char name[64];
  std::snprintf(name, sizeof name, "psdriver-watermark-%08x%08x.job", rd(), rd());
  return (fs::temp_directory_path() / name).string();
}

// The escape's data as the printer output carries it ("%Escape: 4999 HEX").
bool ReadEscape(const std::string& psFile, std::int32_t& w, std::int32_t& h) {
  // Only the first line starting with the prefix counts, and it must carry exactly 16 hex digits.
  // They are two little-endian int32 values: "2C01000090010000" gives w=300, h=400.
  std::ifstream in(psFile, std::ios::binary);
  std::string line;
  while (std::getline(in, line)) {
    const std::string prefix = "%Escape: 4999 ";
    if (line.rfind(prefix, 0) != 0) continue;
    std::string hex = line.substr(prefix.size());
    if (hex.size() != 16) return false;
    std::uint8_t b[8];
    for (int i = 0; i < 8; ++i) b[i] = static_cast<std::uint8_t>(std::stoul(hex.substr(2 * i, 2), nullptr, 16));
    auto s32 = [&](int o) {
      return static_cast<std::int32_t>(b[o] | (b[o + 1] << 8) | (b[o + 2] << 16) | (static_cast<std::uint32_t>(b[o + 3]) << 24));
    };
    w = s32(0);
    h = s32(4);
    return true;
  }
  return false;
}

// Fills the job from the watermark block of a settings record file, as the
// driver turns the block into a job.
bool JobFromRecord(const std::string& file, Options& o, wmrender::WatermarkJob& job) {
  std::string bytes, error;
  // The read limit is one byte past kStorageSize, so a longer file cannot match either accepted
  // size.
  if (!platform::file::ReadRegularFile(file.c_str(), bytes, error, SettingsRecord::kStorageSize + 1)) {
    std::fprintf(stderr, "psdriver: cannot read '%s' (%s)\n", file.c_str(), error.c_str());
    return false;
  }
  if (bytes.size() != SettingsRecord::kSize && bytes.size() != SettingsRecord::kStorageSize) {
    std::fprintf(stderr, "psdriver: '%s' has %zu bytes; a settings record has %zu or %zu\n", file.c_str(),
                 bytes.size(), SettingsRecord::kSize, SettingsRecord::kStorageSize);
    return false;
  }
  // A record of kSize bytes is padded with zeros up to kStorageSize before Load reads it.
  std::vector<std::uint8_t> storage(SettingsRecord::kStorageSize, 0);
  std::copy(bytes.begin(), bytes.end(), storage.begin());
  SettingsRecord record;
  record.Load(storage.data());
  // The record's printer name is used only when --printer was not given.
  if (o.printer.empty()) o.printer = platform::text::Cp1252ToUtf8(record.GetText("printerName"));
  wmrender::FillJob(WatermarkOfBlock(record), job);
  return true;
}

int Watermark(const Args& args) {
  Options o;
  bool haveText = false;
  // Options start at args[0], since this command has no sub-command word. `value` consumes the
  // next word, or fails at the end.
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    auto value = [&](std::string& out) {
      if (i + 1 >= args.size()) return false;
      out = args[++i];
      return true;
    };
    std::string v;
    if (a == "--printer") { if (!value(o.printer)) return UsageError("--printer needs a name"); }
    else if (a == "--record") { if (!value(o.record)) return UsageError("--record needs a file"); }
    else if (a == "--text") { if (!value(o.text)) return UsageError("--text needs a text"); haveText = true; }
    else if (a == "--face") { if (!value(o.face)) return UsageError("--face needs a face name"); }
    else if (a == "--size") { if (!value(v) || !ParseInt(v, 1, 10000, o.size)) return UsageError("--size needs points 1..10000"); }
    else if (a == "--angle") { if (!value(v) || !ParseInt(v, -36000, 36000, o.angle)) return UsageError("--angle needs tenths of a degree"); }
    else if (a == "--color") { if (!value(v) || !ParseColor(v, o.color)) return UsageError("--color needs RRGGBB"); }
    else if (a == "--outline") o.outline = true;
    else if (a == "--bold") o.bold = true;
    else if (a == "--italic") o.italic = true;
    else if (a == "--out") { if (!value(o.out)) return UsageError("--out needs a file"); }
    else if (a == "--png") { if (!value(o.png)) return UsageError("--png needs a file"); }
    else if (a == "--job") { if (!value(o.job)) return UsageError("--job needs a file"); }
    else return UsageError("watermark: unknown option '" + a + "'");
  }
  // Exactly one source is allowed: --record or --text.
  if (!o.record.empty() && haveText) return UsageError("watermark: --record and --text exclude each other");
  if (o.record.empty() && !haveText) return UsageError("watermark: give --record FILE or --text TEXT");

  wmrender::WatermarkJob job;
  if (!o.record.empty()) {
    if (!JobFromRecord(o.record, o, job)) return kExitFailed;
  } else {
    std::string text, face;
    if (!ToJobText(o.text, "text", text) || !ToJobText(o.face, "face", face)) return kExitUsage;
    // A false return means the text was cut. The job goes on with the shortened text.
    if (!job.SetText(text)) std::fprintf(stderr, "psdriver: the text is cut to 63 characters\n");
    job.SetFaceName(face);
    job.SetPointSize(o.size);
    job.SetAngle(o.angle);
    job.SetOutlineMode(o.outline ? 1 : 0);
    job.SetBold(o.bold ? 1 : 0);
    job.SetItalic(o.italic ? 1 : 0);
    job.SetColor(o.color);
  }
  if (o.printer.empty()) return UsageError("watermark: --printer NAME is missing");
  std::string printer;
  if (!ToJobText(o.printer, "printer", printer)) return kExitUsage;
  // The printer name is stored as Windows-1252 bytes and is limited to 63 characters.
  if (!job.SetPrinterName(printer)) return UsageError("watermark: the printer name is longer than 63 characters");
  if (o.out.empty()) o.out = "watermark.ps";
  // The output path is made absolute before it goes into the job, so it names one file wherever
  // the job is read. It too must fit Windows-1252 and 127 characters.
  std::string outPath = fs::absolute(o.out).string(), outCp;
  if (!ToJobText(outPath, "output path", outCp)) return kExitUsage;
  if (!job.SetOutputFile(outCp)) return UsageError("watermark: the output path is longer than 127 characters");
  // The driver knows its printer's resolution; an unknown printer gets 600.
  std::unique_ptr<platform::gdi::Printer> info = platform::gdi::Printer::Open(printer);
  if (!info) std::fprintf(stderr, "psdriver: %s\n", platform::gdi::LastGdiError().c_str());
  // An unknown printer only prints the GDI error; the job continues with 600.
  job.SetResolution(info ? info->Info().resolution : 600);

  bool tempJob = o.job.empty();
  std::string jobPath = tempJob ? TempJobPath() : o.job;
  std::error_code ec;
  // A path that does not exist yet passes this check and is created below.
  if (fs::exists(jobPath, ec) && !fs::is_regular_file(jobPath, ec)) {
    // Opening a named pipe or a device to write would wait or write elsewhere.
    std::fprintf(stderr, "psdriver: the job file '%s' is not a regular file\n", jobPath.c_str());
    return kExitFailed;
  }
  {
    std::ofstream f(jobPath, std::ios::binary | std::ios::trunc);
    // The full kSize bytes of the job are written.
    f.write(reinterpret_cast<const char*>(job.Data()), wmrender::WatermarkJob::kSize);
    if (!f) {
      std::fprintf(stderr, "psdriver: cannot write the job file '%s'\n", jobPath.c_str());
      return kExitFailed;
    }
  }
  // Removing the old output first means an output found after wmrender ran was written by this
  // run.
  fs::remove(o.out, ec);  // a stale output must not pass for this job's

  int code = 0;
  std::string program = FindWmrender();
  std::string error;
  // The job path is wmrender's only argument. When wmrender cannot be started, a temporary job
  // file is removed before returning.
  if (!platform::shell::RunProgram(program, {jobPath}, &code, &error)) {
    std::fprintf(stderr, "psdriver: %s\n", error.c_str());
    if (tempJob) fs::remove(jobPath, ec);
    return kExitFailed;
  }
  wmrender::WatermarkJob back;
  {
    std::string bytes, error;
    // The results come from the job file as wmrender left it. If it cannot be read at exactly
    // kSize bytes, the job as sent is printed instead.
    if (platform::file::ReadRegularFile(jobPath.c_str(), bytes, error, wmrender::WatermarkJob::kSize) &&
        bytes.size() == wmrender::WatermarkJob::kSize)
      std::memcpy(back.Data(), bytes.data(), bytes.size());
    else
      back = job;
  }
  if (tempJob) fs::remove(jobPath, ec);

  std::printf("wmrender exit %d\n", code);
  std::printf("boxWidth=%d\nboxHeight=%d\ntooLarge=%u\n", back.BoxWidth(), back.BoxHeight(), back.TooLarge());
  std::int32_t ew = 0, eh = 0;
  bool haveOutput = fs::exists(o.out, ec);
  if (haveOutput && ReadEscape(o.out, ew, eh)) std::printf("escape 4999: boxWidth=%d boxHeight=%d\n", ew, eh);
  if (haveOutput) std::printf("output %s\n", outPath.c_str());
  else std::printf("no printer output\n");
  // The status follows wmrender's exit code. A failed --png step then turns it into a failure.
  int status = code == 0 ? kExitOk : kExitFailed;
  if (!o.png.empty()) {
    if (!haveOutput) {
      std::fprintf(stderr, "psdriver: no printer output to render\n");
      status = kExitFailed;
    } else if (!psdriver::RenderPostScript(o.out, o.png, "png16m", 100, &error)) {
      std::fprintf(stderr, "psdriver: %s\n", error.c_str());
      status = kExitFailed;
    } else {
      std::printf("png %s\n", o.png.c_str());
    }
  }
  return status;
}

}  // namespace

PSDRIVER_COMMAND("watermark",
                 "watermark --printer NAME [--record FILE | --text T [--face F] [--size PT] [--angle TENTHS] "
                 "[--outline] [--bold] [--italic] [--color RRGGBB]] [--out FILE.ps] [--png FILE] [--job FILE]",
                 Watermark);

}  // namespace psdriver
