// One watermark job end to end: wmrender started as a process on a job file,
// from process start to exit with its PostScript output written. Target: a
// 20-character text in outline mode under 50 ms median.
//
//   bench_wmrender [--benchmark_repetitions=N]
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>

#include "platform/gdi/Printer.h"
#include "platform/registry/Registry.h"
#include "platform/shell/ChildProcess.h"
#include "wmrender/WatermarkJob.h"

namespace {

namespace fs = std::filesystem;
namespace gdi = platform::gdi;

// Builds the fixture once: a folder under the temporary directory named with a random number, a
// registry file in it that this process uses and whose path is passed to the child through
// PSDLG_REGISTRY, and a printer BENCH with three papers. The registry is closed before any job
// runs; the destructor removes the folder and ignores errors.
struct Setup {
  fs::path dir;
  std::string job;
  Setup() {
    std::random_device rd;
    dir = fs::temp_directory_path() / ("bench-wmrender-" + std::to_string(rd()));
    fs::create_directories(dir);
    std::string registry = (dir / "registry.sqlite").string();
    platform::registry::SetRegistryDatabase(registry);
    setenv("PSDLG_REGISTRY", registry.c_str(), 1);
    gdi::PrinterInfo p;
    p.name = "BENCH";
    p.model = "Bench Laser";
    p.resolution = 600;
    p.colorDevice = true;
    p.defaultPaper = 9;
    p.papers = {{"Letter", 1, 2159, 2794}, {"A4", 9, 2100, 2970}, {"A3", 8, 2970, 4200}};
    if (!gdi::RegisterPrinter(p)) std::abort();
    platform::registry::CloseRegistryDatabase();
    job = (dir / "job.bin").string();
  }
  ~Setup() {
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
  // Truncates and rewrites job.bin with the job's raw kSize bytes, so every iteration runs the
  // same job; the PostScript goes to out.ps in the same folder.
  void WriteJob(bool outline) const {
    wmrender::WatermarkJob j;
    j.SetPrinterName("BENCH");
    j.SetOutputFile((dir / "out.ps").string());
    j.SetText("VERTRAULICH DOKUMENT");  // 20 characters
    j.SetFaceName("Courier New");
    j.SetOutlineMode(outline ? 1 : 0);
    j.SetPointSize(72);
    j.SetAngle(450);
    j.SetResolution(600);
    std::ofstream f(job, std::ios::binary | std::ios::trunc);
    f.write(reinterpret_cast<const char*>(j.Data()), wmrender::WatermarkJob::kSize);
  }
};

// The function-local static is built on first use by either benchmark and destroyed at exit, which
// removes the folder.
Setup& TheSetup() {
  static Setup setup;
  return setup;
}

// Timing is paused while the job file is written, so each iteration measures only the wmrender
// process from start to exit. A failed launch or a nonzero exit code ends the benchmark with an
// error.
void RunJob(benchmark::State& state, bool outline) {
  Setup& s = TheSetup();
  const std::string program = PSDLG_BINARY_DIR "/wmrender/wmrender";
  for (auto _ : state) {
    state.PauseTiming();
    s.WriteJob(outline);
    state.ResumeTiming();
    int code = -99;
    if (!platform::shell::RunProgram(program, {s.job}, &code) || code != 0) {
      state.SkipWithError("wmrender failed");
      break;
    }
  }
}

void BM_WatermarkJobOutline(benchmark::State& state) { RunJob(state, true); }
void BM_WatermarkJobText(benchmark::State& state) { RunJob(state, false); }

// Five repetitions of 20 iterations in milliseconds of wall-clock time, because the work runs in a
// child process that this thread's CPU time does not include.
BENCHMARK(BM_WatermarkJobOutline)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5)->Iterations(20);
BENCHMARK(BM_WatermarkJobText)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5)->Iterations(20);

}  // namespace

BENCHMARK_MAIN();
