// The watermark job: the fuzzer's bytes are the job file (328 bytes; a
// shorter input is a short file) for a fixed printer registered in a registry
// of this process, and its document goes to the null device. wmrender's own
// job run reads it, renders it and writes the box back. Any crash, sanitizer
// report or broken invariant is a finding.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/gdi/Printer.h"
#include "platform/registry/Registry.h"
#include "wmrender/Renderer.h"
#include "wmrender/WatermarkJob.h"

namespace fs = std::filesystem;
namespace gdi = platform::gdi;

namespace {

void Check(bool ok) {
  if (!ok) std::abort();
}

struct Setup {
  fs::path dir;
  std::string jobPath;
  std::FILE* console = nullptr;
  Setup() {
    dir = fs::temp_directory_path() / ("watermark-fuzz-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    platform::registry::SetRegistryDatabase((dir / "registry.sqlite").string());
    gdi::PrinterInfo p;
    p.name = "FUZZ";
    p.model = "Fuzz Laser";
    p.resolution = 600;
    p.colorDevice = true;
    p.defaultPaper = 9;
    p.papers = {{"Letter", 1, 2159, 2794}, {"A4", 9, 2100, 2970}, {"A3", 8, 2970, 4200}};
    Check(gdi::RegisterPrinter(p));
    jobPath = (dir / "job.bin").string();
    console = std::fopen("/dev/null", "w");
    Check(console != nullptr);
    std::atexit([] {
      platform::registry::SetRegistryDatabase("");
      std::error_code ec;
      fs::remove_all(fs::temp_directory_path() / ("watermark-fuzz-" + std::to_string(::getpid())), ec);
    });
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static Setup setup;
  if (size > wmrender::WatermarkJob::kSize) return -1;
  wmrender::WatermarkJob job;
  std::size_t written = size;
  if (size == wmrender::WatermarkJob::kSize) {
    std::copy(data, data + size, job.Data());
    // The fixed printer, and no file anywhere but the null device.
    job.SetPrinterName("FUZZ");
    job.SetOutputFile("/dev/null");
  } else {
    std::copy(data, data + size, job.Data());  // a short job file
  }
  {
    std::ofstream f(setup.jobPath, std::ios::binary | std::ios::trunc);
    f.write(reinterpret_cast<const char*>(job.Data()), static_cast<std::streamsize>(written));
    Check(static_cast<bool>(f));
  }
  const int status = wmrender::RunWatermarkJob(setup.jobPath, setup.console);
  if (size < wmrender::WatermarkJob::kSize) {
    Check(status == wmrender::kExitShort);
    return 0;
  }
  Check(status == wmrender::kExitOk);
  // The job written back is the job read, with the box and the flag set.
  std::ifstream f(setup.jobPath, std::ios::binary);
  wmrender::WatermarkJob back;
  f.read(reinterpret_cast<char*>(back.Data()), wmrender::WatermarkJob::kSize);
  Check(f.gcount() == static_cast<std::streamsize>(wmrender::WatermarkJob::kSize));
  Check(back.TooLarge() <= 1);
  Check(back.Text() == job.Text() && back.Angle() == job.Angle());
  return 0;
}
